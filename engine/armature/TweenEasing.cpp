/*
 * Turns linear progress between two keyframes into eased progress, and maps the names used in
 * armature files to the easing kinds. A single table drives the name lookup, while a switch holds
 * one formula for each kind. Nothing here keeps state, so calls are independent of each other and
 * of order.
 */
#include "engine/armature/TweenEasing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;

struct Named {
    const char* name;
    TweenEasing easing;
};

constexpr Named kNames[] = {
    {"linear", TweenEasing::Linear},       {"step", TweenEasing::Step},
    {"quadIn", TweenEasing::QuadIn},       {"quadOut", TweenEasing::QuadOut},
    {"quadInOut", TweenEasing::QuadInOut}, {"cubicIn", TweenEasing::CubicIn},
    {"cubicOut", TweenEasing::CubicOut},   {"cubicInOut", TweenEasing::CubicInOut},
    {"sineIn", TweenEasing::SineIn},       {"sineOut", TweenEasing::SineOut},
    {"sineInOut", TweenEasing::SineInOut},
};

}  // namespace

float tweenEase(TweenEasing easing, float t) {
    switch (easing) {
        case TweenEasing::Linear:
            return t;
        case TweenEasing::Step:
            // Holds 0 until progress reaches 1, then jumps, so t = 0.99 still gives 0.
            return t < 1 ? 0.f : 1.f;
        case TweenEasing::QuadIn:
            return t * t;
        case TweenEasing::QuadOut:
            return t * (2 - t);
        case TweenEasing::QuadInOut:
            // Two half curves that meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75
            // gives 1 - 2 * 0.0625 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TweenEasing::CubicIn:
            return t * t * t;
        case TweenEasing::CubicOut: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case TweenEasing::CubicInOut: {
            const float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case TweenEasing::SineIn:
            return 1 - std::cos(t * kHalfPi);
        case TweenEasing::SineOut:
            return std::sin(t * kHalfPi);
        case TweenEasing::SineInOut:
            return 0.5f * (1 - std::cos(t * kPi));
    }
    return t;
}

// Compares exactly, including case, and leaves `out` untouched for an unknown name, so a caller's
// default survives.
bool tweenEasingFromName(const std::string& name, TweenEasing& out) {
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.easing;
            return true;
        }
    }
    return false;
}

}  // namespace engine
