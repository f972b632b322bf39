#include "board/AimPath.h"

#include <cmath>

AimPath::AimPath(const engine::Vec2& from, float angle, float wallX)
    : from_(from), cos_(std::cos(angle)), sin_(std::sin(angle)), wallX_(wallX) {}

engine::Vec2 AimPath::straightAt(float distance) const {
    return engine::Vec2(from_.x + distance * cos_, from_.y + distance * sin_);
}

float AimPath::foldX(float x) const {
    const float left = leftFold();
    const float right = rightFold();
    if (!(right > left) || !std::isfinite(x)) return x;
    const float width = right - left;
    // One mirror at the right and then one at the left cover a line that crosses the column at
    // most twice; a longer, flatter one is first brought back by whole round trips.
    if (x > right + 2 * width || x < left - width) {
        const float period = 2 * width;
        x = left + std::fmod(x - left, period);
        if (x < left) x += period;
    }
    if (x > right) x = 2 * right - x;
    if (x < left) x = 2 * left - x;
    return x;
}
