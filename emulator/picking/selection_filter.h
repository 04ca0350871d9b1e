// Selection filters as ssget takes them: a list of groups an entity must
// match, all of them unless -4 groups say otherwise. -4 holds either a
// logical bracket ("<AND" ... "AND>", "<OR" ... "OR>", "<XOR" two tests
// "XOR>", "<NOT" one test "NOT>") or a relation for the group after it
// ("=" "!=" "/=" "<>" "<" "<=" ">" ">=" "*" "&" "&=", for points one per
// coordinate: ">,>,*"). Strings match as wildcard patterns, case aside.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/db/dxf_group.h"

namespace nbemu {

class SelectionFilter {
 public:
  // Nothing, with why in error, when the brackets do not pair up or an
  // operator is unknown.
  static std::optional<SelectionFilter> make(const std::vector<DxfGroup>& items,
                                             std::string& error);
  bool accepts(const std::vector<DxfGroup>& entity) const;

  struct Node {
    enum class Kind { kAnd, kOr, kXor, kNot, kTest };
    Kind kind = Kind::kAnd;
    std::vector<Node> children;
    DxfGroup test;
    std::string relation = "=";
  };

 private:
  Node root_;
};

}  // namespace nbemu
