#include "tests/emulator/sat/sat_text.h"

#include <fstream>
#include <sstream>

namespace nbtest {

std::optional<int> SatText::pointerIndex(const std::string& token) {
  if (token.size() < 2 || token[0] != '$') return std::nullopt;
  try {
    std::size_t used = 0;
    int index = std::stoi(token.substr(1), &used);
    if (used != token.size() - 1) return std::nullopt;
    return index;
  } catch (...) {
    return std::nullopt;
  }
}

std::vector<double> SatText::reals(const SatRecord& record, std::size_t first, std::size_t count) {
  std::vector<double> values;
  for (std::size_t i = first; i < record.tokens.size() && values.size() < count; ++i) {
    if (record.tokens[i] == "I") continue;
    values.push_back(std::stod(record.tokens[i]));
  }
  return values;
}

std::vector<const SatRecord*> SatText::ofType(const std::string& type) const {
  std::vector<const SatRecord*> found;
  for (const SatRecord& r : records)
    if (r.type == type) found.push_back(&r);
  return found;
}

std::optional<SatText> parseSat(const std::string& text, std::string& error) {
  SatText sat;
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < 3; ++i) {
    if (!std::getline(in, line)) {
      error = "short header";
      return std::nullopt;
    }
    sat.header.push_back(line);
  }
  std::string pending;
  std::string firstLine;
  while (std::getline(in, line)) {
    if (line == "End-of-ACIS-data") {
      sat.ended = true;
      break;
    }
    if (pending.empty()) firstLine = line;
    pending += line + " ";
    std::size_t hash;
    while ((hash = pending.find('#')) != std::string::npos) {
      std::istringstream tokens(pending.substr(0, hash));
      SatRecord record;
      record.line = firstLine;
      tokens >> record.type >> record.attribute;
      for (std::string t; tokens >> t;) record.tokens.push_back(t);
      if (record.type.empty()) {
        error = "an empty record";
        return std::nullopt;
      }
      sat.records.push_back(std::move(record));
      pending = pending.substr(hash + 1);
      if (pending.find_first_not_of(' ') == std::string::npos) pending.clear();
    }
  }
  if (!pending.empty()) {
    error = "a record without its closing #";
    return std::nullopt;
  }
  return sat;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace nbtest
