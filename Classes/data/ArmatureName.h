#pragma once

#include <cstddef>
#include <string>

// Checks a name pattern of a kind table row: a pattern with a conversion other than an integer
// one (or with more than `conversions` of them) is an error of that row. Logs it, naming the file,
// row and column, and gives the empty text so that nothing is built or registered from it.
std::string checkedNamePattern(const std::string& pattern, int conversions, const char* file, std::size_t row,
                               int column);
