// The host's system variables: a table of names with their type, initial
// value, range and whether a program may set them. Most keep their own
// value; those the host works from (the pick aperture, the current UCS, the
// drawing's file, the clock) are bound to where that state lives.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/lisp/value.h"

namespace nbemu {

class SystemVariables {
 public:
  enum class Type { Short, Real, String, Point2d, Point3d };
  enum class SetResult { Ok, Unknown, ReadOnly, Rejected };

  struct Definition {
    const char* name = "";  // upper case
    Type type = Type::Short;
    bool readOnly = false;
    int min = 0;  // Short only: the range accepted
    int max = 0;
  };

  SystemVariables();  // every variable of the table at its initial value

  // The value, nullopt for a name the host does not have (any case).
  std::optional<lisp::Value> get(const std::string& name) const;
  // A value of the variable's type (a Real also takes an integer, a point
  // two or three numbers) within its range; read-only ones refuse.
  SetResult set(const std::string& name, const lisp::Value& value);
  // As set, for the host itself: read-only ones too.
  SetResult setByHost(const std::string& name, const lisp::Value& value);

  // A variable whose value lives elsewhere: get asks getter, set hands the
  // checked value to setter (none for read-only ones).
  void bind(const std::string& name, std::function<lisp::Value()> getter,
            std::function<void(const lisp::Value&)> setter = nullptr);

  // The names of the table, for completion and listings.
  std::vector<std::string> names() const;

  // Shorthands for the host's own reads of integer variables.
  int shortValue(const std::string& name) const;

 private:
  struct Entry {
    Definition definition;
    lisp::Value value;
    std::function<lisp::Value()> getter;
    std::function<void(const lisp::Value&)> setter;
  };
  SetResult store(const std::string& name, const lisp::Value& value, bool byHost);

  // Names in any case find their upper-case key with no copy made; on the
  // upper-case keys themselves this is the plain order.
  struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::map<std::string, Entry, NameLess> entries_;
};

}  // namespace nbemu
