// Points typed at a prompt as on the host's command line: "x,y,z", or "x,y"
// with z 0. Each coordinate is a decimal number with an optional sign,
// fraction and exponent ("-1.5", "2.", ".5", "1e3"); blanks around the
// numbers are allowed, anything else makes the text no point.
#pragma once

#include <optional>
#include <string>

#include "emulator/lisp/value.h"
#include "host/ge/acge.h"

namespace nbemu {

std::optional<AcGePoint3d> parsePointText(const std::string& text);
// One number typed as a coordinate is ("2", "-1.5e3"), blanks around it allowed.
std::optional<double> parseNumberText(const std::string& text);

// A point as a user would type it back: "1.5,0,-2" (shortest form that
// reads back to the same numbers).
std::string formatPointText(const AcGePoint3d& point);

// A LISP list of two or three numbers of any type as a point (z 0 for two);
// nothing for any other value.
std::optional<AcGePoint3d> pointOfLispList(const lisp::Value& value);

}  // namespace nbemu
