#include "tests/support/host_session.h"

#include <gtest/gtest.h>

namespace nbtest {

std::string modulePath(Build build) {
  return std::string(NB_MODULE_DIR) + (build == Build::kR13 ? "/nb_arx13.so" : "/nb_arx14.so");
}

const char* buildName(Build build) {
  return build == Build::kR13 ? "nb_arx13" : "nb_arx14";
}

HostSession::HostSession(Build build, bool load) : build_(build) {
  if (load) loadModule();
}

nbemu::Application* HostSession::loadModule() {
  app_ = session_.applications().load(modulePath(build_));
  EXPECT_NE(app_, nullptr) << session_.transcript().text();
  return app_;
}

nbemu::lisp::Value HostSession::eval(const std::string& text) {
  auto result = session_.lisp().evalText(text, "test");
  EXPECT_TRUE(result.ok) << text << "\n" << session_.transcript().text();
  return result.value;
}

}  // namespace nbtest
