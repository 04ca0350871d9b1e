// Argument checks shared by the built-ins: each failure is a LispError in
// the host's words, "too few arguments" or "bad argument type: <pred>: <value>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "emulator/lisp/value.h"

namespace nbemu::lisp {

constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

void checkArgCount(const std::vector<Value>& args, std::size_t min, std::size_t max);
[[noreturn]] void badArgType(const char* predicate, const Value& v);
[[noreturn]] void badArgValue(const std::string& what);

std::int32_t intArg(const Value& v);           // fixnump
double numberArg(const Value& v);              // numberp
const std::string& stringArg(const Value& v);  // stringp
void listArg(const Value& v);                  // listp
// The elements of a proper list argument; a dotted list or atom: listp.
std::vector<Value> listItems(const Value& v);

// A user function from (params / locals) and its body forms.
Value makeLambda(const std::string& name, const Value& paramList, Value body);

}  // namespace nbemu::lisp
