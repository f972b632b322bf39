#pragma once

#include <cstddef>
#include <string>

// The text encoding of the progress store: standard Base64 (RFC 4648, '=' padding).
std::string encryptStr(const unsigned char* bytes, std::size_t length);
std::string encryptStr(const std::string& text);
// Lenient decoding of a stored string: reading stops at the end, at the first '=' or at the first
// character outside the alphabet; a last group of k (1 to 3) characters gives k - 1 bytes.
std::string parseStr(const std::string& text);
