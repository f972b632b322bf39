#pragma once

#include <string>

// Decimal conversions of table and store texts, as the C library's atoi / strtod read them
// (leading blanks and a sign accepted, conversion stops at the first character that does not fit,
// 0 when nothing converts), but with values beyond the target type clamped to its range instead of
// being undefined.
int textToInt(const std::string& text);
float textToFloat(const std::string& text);
// A double narrowed to int / float with clamping (NaN gives 0); used for JSON numbers.
int clampToInt(double value);
float clampToFloat(double value);
