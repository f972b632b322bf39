/*
 * Tests a row's name pattern by a trial fill, using the same formatter that builds the numbered
 * names.
 */
#include "data/ArmatureName.h"

#include <vector>

#include "data/FormatName.h"
#include "engine/base/Log.h"

std::string checkedNamePattern(const std::string& pattern, int conversions, const char* file, std::size_t row,
                               int column) {
    std::string filled;
    // Only success matters; the filled text is dropped. Fewer conversions also pass, because extra
    // values are ignored.
    if (formatIntegerName(pattern, std::vector<int>(static_cast<std::size_t>(conversions), 1), filled)) {
        return pattern;
    }
    engine::log(
        "%s: row %zu column %d: name pattern \"%s\" may hold only integer conversions, at most %d; "
        "the name is left empty",
        file, row, column, pattern.c_str(), conversions);
    return {};
}
