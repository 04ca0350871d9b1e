// A small SAT reader of the tests' own: the header, the records by place,
// their tokens and pointers, and the numbers of the analytic surfaces and
// curves, to hold against the kernel's model.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nbtest {

struct SatRecord {
  std::string type;
  std::vector<std::string> tokens;  // after the type and the attribute pointer
  std::string attribute;            // the attribute pointer as written
  std::string line;                 // the first line of the record's text
};

struct SatText {
  std::vector<std::string> header;  // the three header lines
  std::vector<SatRecord> records;
  bool ended = false;  // End-of-ACIS-data seen

  // The record a pointer token names; -1 for $-1, nothing when it is none.
  static std::optional<int> pointerIndex(const std::string& token);
  // The reals at the front of a record's tokens, from index first on,
  // skipping I tokens, up to count of them.
  static std::vector<double> reals(const SatRecord& record, std::size_t first, std::size_t count);
  std::vector<const SatRecord*> ofType(const std::string& type) const;
};

std::optional<SatText> parseSat(const std::string& text, std::string& error);
std::string readFile(const std::string& path);

}  // namespace nbtest
