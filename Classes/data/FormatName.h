#pragma once

#include <string>
#include <vector>

// Fills a name pattern from the data files ("Centro/ball%d/ball%d.ExportJson") with integers.
// Such patterns are data, so they are never handed to printf: this accepts only integer
// conversions ("%d" or "%i", with optional '-' / '0' flags and a width of up to two digits) and
// "%%", taking one value per conversion in order. Returns false, leaving `out` empty, for any
// other conversion, a pattern ending in '%', or more conversions than values; extra values are
// ignored, as printf ignores them.
bool formatIntegerName(const std::string& pattern, const std::vector<int>& values, std::string& out);
