/*
 * Expands integer conversions in a name pattern without printf. formatIntegerName scans the
 * pattern once, copying plain characters and parsing flags, width and type after a '%', and
 * appendPadded writes the value. The text is built in a local string and handed over only on
 * success, so a failure midway leaves no partial name.
 */
#include "data/FormatName.h"

#include <cctype>
#include <cstddef>

namespace {

void appendPadded(std::string& out, int value, bool leftAlign, bool zeroPad, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() >= width) {
        out += digits;
        return;
    }
    std::size_t fill = width - digits.size();
    // Left alignment wins over zero padding, as in printf.
    if (leftAlign) {
        out += digits;
        out.append(fill, ' ');
    } else if (zeroPad) {
        // The sign goes before the zeros: -5 in width 4 becomes "-005", not "00-5".
        std::size_t sign = digits[0] == '-' ? 1 : 0;
        out.append(digits, 0, sign);
        out.append(fill, '0');
        out.append(digits, sign, std::string::npos);
    } else {
        out.append(fill, ' ');
        out += digits;
    }
}

}  // namespace

bool formatIntegerName(const std::string& pattern, const std::vector<int>& values, std::string& out) {
    out.clear();
    std::string result;
    std::size_t next = 0;
    const std::size_t n = pattern.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = pattern[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (++i >= n) return false;
        if (pattern[i] == '%') {
            result += '%';
            continue;
        }
        bool leftAlign = false;
        bool zeroPad = false;
        for (; i < n && (pattern[i] == '-' || pattern[i] == '0'); ++i) {
            (pattern[i] == '-' ? leftAlign : zeroPad) = true;
        }
        // Zeros before the width were already taken as flags, so "%03d" has width 3 and 7 gives
        // "007".
        std::size_t width = 0;
        for (int digits = 0; i < n && std::isdigit(static_cast<unsigned char>(pattern[i])); ++i, ++digits) {
            if (digits == 2) return false;
            width = width * 10 + static_cast<std::size_t>(pattern[i] - '0');
        }
        if (i >= n || (pattern[i] != 'd' && pattern[i] != 'i')) return false;
        if (next >= values.size()) return false;
        appendPadded(result, values[next++], leftAlign, zeroPad, width);
    }
    out = std::move(result);
    return true;
}
