// Transcripts compared with expected ones kept in files: reals put in one
// written form first, so that only digits the kernel may vary are dropped,
// and a line difference to show when they differ.
#pragma once

#include <string>

namespace nbtest {

// The precision reals are compared to: a real written with more than
// kTranscriptDigits significant digits is rounded to that many, and one
// below kTranscriptZero in size becomes 0.0. Shorter reals stay as written,
// so every character of a normalised transcript counts.
inline constexpr int kTranscriptDigits = 10;
inline constexpr double kTranscriptZero = 1e-9;
std::string normaliseReals(const std::string& text);

// The lines of actual that differ from expected, as "-" (expected only) and
// "+" (actual only) lines with their line numbers; empty when the same.
std::string lineDifference(const std::string& expected, const std::string& actual);

}  // namespace nbtest
