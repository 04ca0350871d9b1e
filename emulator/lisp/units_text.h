// Lengths and angles as the host writes and reads them in its unit modes:
// lengths 1 scientific, 2 decimal, 3 engineering (feet and decimal inches),
// 4 architectural (feet and fractional inches), 5 fractional; angles 0
// degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's
// bearings. Zeros follow the host's default: zero feet and exactly zero
// inches are left out.
#pragma once

#include <optional>
#include <string>

namespace nbemu::lisp {

// False for a mode or precision out of range (mode 1-5, precision 0-15
// for lengths; 0-4 and 0-8 for angles).
bool lengthModeValid(int mode);
bool angleModeValid(int mode);

std::string formatLength(double value, int mode, int precision);
std::string formatAngle(double radians, int mode, int precision);

// The number a text stands for in the mode, nullopt when it is not one.
std::optional<double> parseLength(const std::string& text, int mode);
std::optional<double> parseAngle(const std::string& text, int mode);

}  // namespace nbemu::lisp
