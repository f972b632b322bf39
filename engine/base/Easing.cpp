/*
 * Turns linear progress into eased progress with one formula per curve, and finds curves by name
 * in a small table. ease settles both ends before its switch, so the formulas only see t strictly
 * between 0 and 1.
 */
#include "engine/base/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
// The usual overshoot of the back curve (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

struct Named {
    const char* name;
    Easing easing;
};

constexpr Named kNames[] = {
    {"linear", Easing::Linear},       {"step", Easing::Step},
    {"quadIn", Easing::QuadIn},       {"quadOut", Easing::QuadOut},
    {"quadInOut", Easing::QuadInOut}, {"cubicIn", Easing::CubicIn},
    {"cubicOut", Easing::CubicOut},   {"cubicInOut", Easing::CubicInOut},
    {"sineIn", Easing::SineIn},       {"sineOut", Easing::SineOut},
    {"sineInOut", Easing::SineInOut}, {"backOut", Easing::BackOut},
};

}  // namespace

float ease(Easing easing, float t) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::Step:
            // The jump to 1 comes from the t >= 1 test above.
            return 0;
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return t * (2 - t);
        case Easing::QuadInOut:
            // The halves meet at t = 0.5: 2 * 0.25 and 1 - 2 * 0.25 are both 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Easing::CubicInOut: {
            const float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Easing::SineIn:
            return 1 - std::cos(t * kHalfPi);
        case Easing::SineOut:
            return std::sin(t * kHalfPi);
        case Easing::SineInOut:
            return 0.5f * (1 - std::cos(t * kPi));
        case Easing::BackOut: {
            const float u = t - 1;
            // u runs from -1 to 0. At t = 0.5 this is 0.25 * (-1.35 + 1.70) + 1, about 1.09,
            // already past the target.
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
    }
    return t;
}

bool easingFromName(const std::string& name, Easing& out) {
    // The match is case-sensitive, and out stays untouched when nothing matches.
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.easing;
            return true;
        }
    }
    return false;
}

}  // namespace engine
