// What the next user-input call accepts, as initget sets it: control bits
// and keywords. A keyword is typed whole or abbreviated: by its capital
// letters ("LType": LT, LTY, LTYP, LTYPE) or by a given abbreviation
// ("LTYPE,LT"). Keywords after a "_" are the global names of the ones
// before, in order: the call answers with the global name, and a global name
// typed with a leading "_" is taken too.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nbemu {

// The control bits.
enum InputBit : int {
  kInputNoNull = 1,       // Enter alone is refused
  kInputNoZero = 2,       // 0 is refused
  kInputNoNegative = 4,   // negative numbers are refused
  kInputNoLimits = 8,     // points outside the limits are taken (always so here)
  kInputDashed = 32,      // dashed rubber bands (nothing to draw headless)
  kInputFlat = 64,        // a distance between two points ignores Z
  kInputArbitrary = 128,  // any text is taken, as a keyword
};

struct InputKeyword {
  std::string name;        // as written, without ",abbreviation"
  std::string global;      // what the call answers: the global name, or name
  std::string shortest;    // upper case: the least that may be typed
  bool prefixForm = true;  // any longer prefix of name is taken too
};

class InputRules {
 public:
  InputRules() = default;
  // Reads an initget keyword list (blank separated); never fails: a token
  // that makes no keyword ("," alone) is skipped.
  InputRules(int bits, const std::string& keywordList);

  int bits() const { return bits_; }
  bool has(InputBit bit) const { return (bits_ & bit) != 0; }
  bool hasKeywords() const { return !keywords_.empty(); }
  const std::vector<InputKeyword>& keywords() const { return keywords_; }

  // The keyword typed (case-insensitive), as the call answers it.
  std::optional<std::string> match(const std::string& typed) const;

 private:
  int bits_ = 0;
  std::vector<InputKeyword> keywords_;
  std::vector<InputKeyword> globals_;  // typed with a leading "_"
};

}  // namespace nbemu
