// The forms of short texts that are evaluated again and again (a call typed
// at the command line, a line a program sends), kept so that each is read
// once. What runs is a fresh copy of them, as a new reading would make:
// quoted lists and strings are new objects each time (eq tells them apart),
// only numbers and symbols, which eq compares by value, are shared.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "emulator/lisp/value.h"

namespace nbemu::lisp {

class FormCache {
 public:
  // Whether the text is worth keeping: short, and with no string (the
  // lines that hold one, answers and prompts, seldom come twice).
  static bool worthKeeping(const std::string& text);

  // The forms read before from text of source; null when there are none.
  // Shared, so that they outlive the cache starting over while they run.
  std::shared_ptr<const std::vector<Value>> find(const std::string& text, int source) const;
  void keep(const std::string& text, int source, std::vector<Value> forms);

 private:
  struct Entry {
    int source = -1;
    std::shared_ptr<const std::vector<Value>> forms;
  };
  std::unordered_map<std::string, Entry> entries_;
};

// A form as a new reading of its text would give it: new conses (with their
// source places) and strings, the same numbers and symbols.
Value freshCopy(const Value& form);

}  // namespace nbemu::lisp
