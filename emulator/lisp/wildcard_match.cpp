#include "emulator/lisp/wildcard_match.h"

#include <cctype>
#include <vector>

namespace nbemu::lisp {

namespace {

// One element of an alternative: a literal, a class or a run.
struct Element {
  enum class Kind { kLiteral, kDigit, kLetter, kOther, kAny, kRun, kSet };
  Kind kind = Kind::kLiteral;
  char literal = 0;
  bool negated = false;  // kSet: [~...]
  std::string members;   // kSet: single characters
  std::vector<std::pair<char, char>> ranges;

  bool accepts(char c) const {
    const auto u = static_cast<unsigned char>(c);
    switch (kind) {
      case Kind::kLiteral:
        return c == literal;
      case Kind::kDigit:
        return std::isdigit(u) != 0;
      case Kind::kLetter:
        return std::isalpha(u) != 0;
      case Kind::kOther:
        return std::isalnum(u) == 0;
      case Kind::kAny:
      case Kind::kRun:
        return true;
      case Kind::kSet: {
        bool in = members.find(c) != std::string::npos;
        for (const auto& r : ranges)
          if (c >= r.first && c <= r.second) in = true;
        return in != negated;
      }
    }
    return false;
  }
};

struct Alternative {
  bool negated = false;
  std::vector<Element> elements;
};

// Splits pattern at unescaped commas outside brackets and reads each part.
std::vector<Alternative> readPattern(const std::string& pattern) {
  std::vector<Alternative> alternatives(1);
  bool atStart = true;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    Alternative& alt = alternatives.back();
    Element e;
    if (c == ',') {
      alternatives.emplace_back();
      atStart = true;
      continue;
    }
    if (c == '~' && atStart) {
      alt.negated = !alt.negated;
      continue;
    }
    atStart = false;
    switch (c) {
      case '`':
        e.literal = i + 1 < pattern.size() ? pattern[++i] : '`';
        break;
      case '#':
        e.kind = Element::Kind::kDigit;
        break;
      case '@':
        e.kind = Element::Kind::kLetter;
        break;
      case '.':
        e.kind = Element::Kind::kOther;
        break;
      case '?':
        e.kind = Element::Kind::kAny;
        break;
      case '*':
        e.kind = Element::Kind::kRun;
        break;
      case '[': {
        std::size_t j = i + 1;
        e.kind = Element::Kind::kSet;
        if (j < pattern.size() && pattern[j] == '~') {
          e.negated = true;
          ++j;
        }
        // A "]" right after the opening stands for itself.
        std::size_t first = j;
        for (; j < pattern.size() && (pattern[j] != ']' || j == first); ++j) {
          char m = pattern[j];
          if (m == '`' && j + 1 < pattern.size()) m = pattern[++j];
          if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
            e.ranges.emplace_back(m, pattern[j + 2]);
            j += 2;
          } else {
            e.members += m;
          }
        }
        if (j >= pattern.size()) {  // no closing bracket: a literal "["
          e = Element();
          e.literal = '[';
          break;
        }
        i = j;
        break;
      }
      default:
        e.literal = c;
    }
    alt.elements.push_back(e);
  }
  return alternatives;
}

// Matches text against elements; a run absorbs any number of characters.
// Linear in both lengths for each run, never exponential.
bool matches(const std::string& text, const std::vector<Element>& elements) {
  std::size_t t = 0, p = 0;
  std::size_t runP = std::string::npos, runT = 0;
  while (t < text.size()) {
    if (p < elements.size() && elements[p].kind == Element::Kind::kRun) {
      runP = p++;
      runT = t;
    } else if (p < elements.size() && elements[p].accepts(text[t])) {
      ++p;
      ++t;
    } else if (runP != std::string::npos) {
      p = runP + 1;
      t = ++runT;
    } else {
      return false;
    }
  }
  while (p < elements.size() && elements[p].kind == Element::Kind::kRun) ++p;
  return p == elements.size();
}

}  // namespace

bool wildcardMatch(const std::string& text, const std::string& pattern) {
  for (const Alternative& alt : readPattern(pattern))
    if (matches(text, alt.elements) != alt.negated) return true;
  return false;
}

}  // namespace nbemu::lisp
