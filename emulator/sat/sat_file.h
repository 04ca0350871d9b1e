// Writing a whole file so that it either stands complete or not at all: the
// text goes to a new file beside the target, which then replaces the target
// in one rename. A failure leaves an older file of that name as it was.
#pragma once

#include <string>

namespace nbemu::sat {

// True when written; else why not, in error. failPartWay: the writing
// breaks off after part of the text (a full disk, for the tests).
bool replaceFile(const std::string& path, const std::string& text, std::string& error,
                 bool failPartWay = false);

}  // namespace nbemu::sat
