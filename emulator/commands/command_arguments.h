// The typed values of ads_command and ads_cmd as command tokens, by the
// value conventions of ads_buildlist: RTSTR a string ("" is Enter), RTREAL,
// RTANG, RTORINT a real, RTSHORT and RTLONG an integer, RTPOINT and
// RT3DPOINT a point (RTPOINT with z 0), RTENAME an entity name, RTNONE
// Enter; RTNIL is skipped; RTLB with two or three numbers and RTLE is a
// point too.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "emulator/commands/command_token.h"
#include "host/adsdefs.h"

namespace nbemu::commands {

// One value as ads_command reads it from its arguments.
struct TypedValue {
  short type = RTNONE;
  std::string text;
  double real = 0;
  double point[3] = {0, 0, 0};
  std::int32_t integer = 0;
  std::int32_t name[2] = {0, 0};
};

// The tokens of the values (their texts moved into them); nothing, with the
// reason in error, for a value no command can take.
std::optional<std::deque<Token>> tokensOf(std::vector<TypedValue>&& values, std::string& error);

// The values of a result-buffer chain (ads_cmd); nothing, with the reason
// in error, for a node of a type without a command value.
std::optional<std::vector<TypedValue>> valuesOfChain(const resbuf* chain, std::string& error);

}  // namespace nbemu::commands
