// One answer handed to a host command: what ads_command, ads_cmd and the
// LISP command function pass, or what a user types when the command asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/ge/acge.h"

namespace nbemu::commands {

struct Token {
  enum class Kind { Text, Number, Point, Entity, Enter, Escape };
  Kind kind = Kind::Enter;
  std::string text;                    // Text
  double number = 0;                   // Number
  AcGePoint3d point;                   // Point, in the current UCS
  std::array<std::int32_t, 2> name{};  // Entity: an entity name

  static Token ofText(std::string text);  // "" is Enter
  static Token ofNumber(double value);
  static Token ofPoint(const AcGePoint3d& point);
  static Token ofEntity(std::int32_t handle, std::int32_t tag);
  static Token enter() { return Token{}; }
  static Token escape();
};

// The token as the command line would show it typed: a word, a number, a
// point "x,y,z", an entity name "<Entity name: 2a1>", "" for Enter.
std::string echoText(const Token& token);

}  // namespace nbemu::commands
