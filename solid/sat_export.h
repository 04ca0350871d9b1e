// The SAT file nb_sat.sat in the install folder (the LISP variable nbkat,
// ending with a separator): its path, and one entity written to it by the
// host's "_.ACISOUT".
#pragma once

#include <cstddef>

#include "host/adsdefs.h"

namespace nb {

// The path buffer: the folder, "nb_sat.sat" and the terminator.
constexpr std::size_t kSatPathSize = 152;
constexpr std::size_t kLongestSatFolder = 141;

enum SatPathResult {
  kSatPathMissing = 0,  // nbkat has no value, or none that is a string
  kSatPathDone = 1,
  kSatPathTooLong = 2,  // the folder holds more than 141 characters
};

// Fills path with the folder followed directly by "nb_sat.sat". The caller
// prints its own message for a failure.
int satFilePath(char (&path)[kSatPathSize]);

// Runs "_.ACISOUT" with the entity, "" and path: 1 when the host wrote the
// file, 0 (with "\nARX: ads_command halted.") when the command did not end
// normally. The entity may be held open for read meanwhile.
int exportSat(const ads_name entity, const char* path);

}  // namespace nb
