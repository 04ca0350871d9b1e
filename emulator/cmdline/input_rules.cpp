#include "emulator/cmdline/input_rules.h"

#include <cctype>
#include <sstream>

namespace nbemu {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// One written keyword: "LType", "LTYPE,LT", "eXit", "yes".
std::optional<InputKeyword> readKeyword(const std::string& token) {
  InputKeyword k;
  const std::size_t comma = token.find(',');
  if (comma != std::string::npos) {
    k.name = token.substr(0, comma);
    k.shortest = upper(token.substr(comma + 1));
    if (k.name.empty()) return std::nullopt;
    if (k.shortest.empty()) k.shortest = upper(k.name);
    k.prefixForm = startsWith(upper(k.name), k.shortest);
  } else {
    k.name = token;
    if (k.name.empty()) return std::nullopt;
    // The capital letters: a leading run allows every longer prefix; capitals
    // inside the word ("eXit") are an abbreviation of their own.
    std::size_t run = 0;
    while (run < token.size() && (std::isupper(static_cast<unsigned char>(token[run])) ||
                                  std::isdigit(static_cast<unsigned char>(token[run]))))
      ++run;
    std::string capitals;
    bool capitalAfterRun = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
      if (!std::isupper(static_cast<unsigned char>(token[i]))) continue;
      capitals += token[i];
      if (i >= run) capitalAfterRun = true;
    }
    if (capitals.empty() && run == 0) {
      k.shortest = upper(token);  // no capitals: the whole word
    } else if (run > 0 && !capitalAfterRun) {
      k.shortest = upper(token.substr(0, run));
    } else {
      k.shortest = capitals;
      k.prefixForm = false;
    }
  }
  k.global = k.name;
  return k;
}

bool typedMatches(const InputKeyword& k, const std::string& typedUpper) {
  const std::string name = upper(k.name);
  if (typedUpper == name) return true;
  if (k.prefixForm)
    return typedUpper.size() >= k.shortest.size() && startsWith(name, typedUpper) &&
           startsWith(typedUpper, k.shortest);
  return typedUpper == k.shortest;
}

}  // namespace

InputRules::InputRules(int bits, const std::string& keywordList) : bits_(bits) {
  std::istringstream in(keywordList);
  std::string token;
  bool global = false;
  std::vector<InputKeyword> globals;
  while (in >> token) {
    if (token[0] == '_') {
      global = true;
      token.erase(0, 1);
    }
    std::optional<InputKeyword> k = readKeyword(token);
    if (!k) continue;
    (global ? globals : keywords_).push_back(*k);
  }
  // The nth global name belongs to the nth local keyword; globals beyond the
  // locals are typed only with "_".
  for (std::size_t i = 0; i < keywords_.size() && i < globals.size(); ++i)
    keywords_[i].global = globals[i].name;
  globals_ = globals;
  if (keywords_.empty()) keywords_ = globals;  // "_Yes No": global names alone
}

std::optional<std::string> InputRules::match(const std::string& typed) const {
  if (typed.empty()) return std::nullopt;
  if (typed[0] == '_') {
    const std::string rest = upper(typed.substr(1));
    for (const InputKeyword& k : globals_)
      if (typedMatches(k, rest)) return k.name;
    for (const InputKeyword& k : keywords_)
      if (typedMatches(k, rest)) return k.global;
    return std::nullopt;
  }
  const std::string t = upper(typed);
  // A keyword typed whole wins over another one it abbreviates.
  for (const InputKeyword& k : keywords_)
    if (t == upper(k.name)) return k.global;
  for (const InputKeyword& k : keywords_)
    if (typedMatches(k, t)) return k.global;
  return std::nullopt;
}

}  // namespace nbemu
