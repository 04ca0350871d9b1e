// A fresh emulated host for one test, with a module loaded as the host loads
// it, and the ways a test drives it: LISP evaluated by text, the transcript.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"

namespace nbtest {

enum class Build { kR14, kR13 };

std::string modulePath(Build build);
const char* buildName(Build build);

// For tests run once with each build:
// INSTANTIATE_TEST_SUITE_P(BothBuilds, T, nbtest::bothBuilds(), nbtest::BuildParamName());
inline auto bothBuilds() {
  return testing::Values(Build::kR14, Build::kR13);
}
struct BuildParamName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& param) const {
    return buildName(param.param);
  }
};

class HostSession {
 public:
  // Loads the module unless load is false (for tests that arrange faults or
  // the registry first, then call loadModule()).
  explicit HostSession(Build build = Build::kR14, bool load = true);

  nbemu::Application* loadModule();
  nbemu::Session& session() { return session_; }
  nbemu::Application* app() { return app_; }
  Build build() const { return build_; }

  // Evaluates text; the test fails if it raises a LISP error.
  nbemu::lisp::Value eval(const std::string& text);
  // The value of text as prin1 prints it.
  std::string prin1(const std::string& text) { return nbemu::lisp::prin1(eval(text)); }

  const std::string& printed() { return session_.transcript().text(); }
  void clearPrinted() { session_.transcript().clear(); }

 private:
  nbemu::Session session_;
  Build build_;
  nbemu::Application* app_ = nullptr;
};

}  // namespace nbtest
