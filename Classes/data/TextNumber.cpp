/*
 * Converts text and doubles to int or float, clamping to the target's range before narrowing.
 */
#include "data/TextNumber.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

int textToInt(const std::string& text) {
    // strtol saturates at the limits of long, which may be wider than int, so the int range is
    // tested separately.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float textToFloat(const std::string& text) {
    return clampToFloat(std::strtod(text.c_str(), nullptr));
}

int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    // The range is tested before the cast, since casting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float clampToFloat(double value) {
    if (std::isnan(value)) return 0.f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}
