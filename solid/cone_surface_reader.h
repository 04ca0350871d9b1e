// The cone-surface records of a SAT file (cylinders and cones) as the list
// ("cone_surface" (thirteen reals) ...), one sublist per record in file
// order: the axis point, the axis direction, and the seven values after
// them as the file has them.
#pragma once

#include "host/adsdefs.h"

namespace nb {

// The file is read in lines of at most 1023 characters; a longer line comes
// in pieces, and only a line's first piece can be a record.
constexpr int kSatLineBuffer = 1024;
constexpr int kConeValues = 13;

// The list, owned by the caller; null when the file cannot be opened (no
// message) or a node cannot be made ("\nARX: Out of memory.").
resbuf* readConeSurfaces(const char* path);

// The value of one token: its longest leading decimal number (sign, digits,
// point and fraction, exponent), 0.0 when it does not begin with one.
double leadingNumber(const char* token);

}  // namespace nb
