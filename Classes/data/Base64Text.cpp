/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. encryptStr
 * walks the input in steps of three and pads the last group, while parseStr collects alphabet
 * indexes and hands each group of four to emitGroup. No key is involved: the same bytes always
 * give the same text.
 */
#include "data/Base64Text.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int indexOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Joins four 6-bit indexes into three bytes and appends the first `bytes` of them. For "TWFu" the
// indexes 19, 22, 5, 46 give 77, 97, 110, which is "Man".
void emitGroup(const int (&idx)[4], std::size_t bytes, std::string& out) {
    const unsigned char b[3] = {
        static_cast<unsigned char>((idx[0] << 2) + (idx[1] >> 4)),
        static_cast<unsigned char>(((idx[1] & 15) << 4) + (idx[2] >> 2)),
        static_cast<unsigned char>(((idx[2] & 3) << 6) + idx[3]),
    };
    out.append(reinterpret_cast<const char*>(b), bytes);
}

}  // namespace

std::string encryptStr(const unsigned char* bytes, std::size_t length) {
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        const std::size_t left = length - i;
        const unsigned b0 = bytes[i];
        // Bytes past the end count as 0, so the last real character has its unused low bits clear.
        const unsigned b1 = left > 1 ? bytes[i + 1] : 0;
        const unsigned b2 = left > 2 ? bytes[i + 2] : 0;
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        out += left > 2 ? kAlphabet[b2 & 63] : '=';
    }
    return out;
}

std::string encryptStr(const std::string& text) {
    return encryptStr(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string parseStr(const std::string& text) {
    std::string out;
    int group[4] = {0, 0, 0, 0};
    std::size_t filled = 0;
    for (char c : text) {
        const int idx = indexOf(c);
        if (idx < 0) break;  // also stops at '='
        group[filled++] = idx;
        if (filled == 4) {
            emitGroup(group, 3, out);
            filled = 0;
        }
    }
    if (filled > 0) {
        // Indexes left from the previous group are cleared first. A single leftover character
        // gives no byte, as 6 bits cannot fill one.
        for (std::size_t k = filled; k < 4; ++k) group[k] = 0;
        emitGroup(group, filled - 1, out);
    }
    return out;
}
