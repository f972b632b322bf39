/*
 * Judges an aim by the x share of its length and turns it into a shot velocity.
 */
#include "board/ShotAim.h"

#include <cmath>

bool ShotAim::isInvalid(const engine::Vec2& from, const engine::Vec2& to) {
    const float distance = from.distance(to);
    if (distance <= 0) return true;
    return std::fabs(from.x - to.x) / distance > kFlatLimit || from.y - to.y > 0;
}

bool ShotAim::canFire(const engine::Vec2& from, const engine::Vec2& to) {
    const float distance = from.distance(to);
    if (distance <= 0) return false;
    return std::fabs(from.x - to.x) / distance < kFlatLimit && from.y - to.y < 0;
}

b2Vec2 ShotAim::velocity(const engine::Vec2& from, const engine::Vec2& to, float speed) {
    // The angle points from the touch back to the bubble, hence both minus signs: a touch straight
    // above gives -90 degrees and a velocity of (0, speed).
    const float angle = std::atan2(from.y - to.y, from.x - to.x);
    return b2Vec2(-std::cos(angle) * speed, -std::sin(angle) * speed);
}
