/*
 * Computes the easing curves by formula and looks them up by name in a fixed table.
 */
#include "engine/ui/LayoutEasing.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
// The usual overshoot of the back curve (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

struct NamedEasing {
    const char* name;
    LayoutEasing easing;
};
constexpr NamedEasing kNames[] = {
    {"linear", LayoutEasing::Linear},       {"quadIn", LayoutEasing::QuadIn},
    {"quadOut", LayoutEasing::QuadOut},     {"quadInOut", LayoutEasing::QuadInOut},
    {"sineIn", LayoutEasing::SineIn},       {"sineOut", LayoutEasing::SineOut},
    {"sineInOut", LayoutEasing::SineInOut}, {"backOut", LayoutEasing::BackOut},
};
}  // namespace

float applyLayoutEasing(LayoutEasing easing, float t) {
    // Clamping makes both ends exact, free of sine and cosine rounding, and keeps progress outside
    // 0..1 from running past them.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (easing) {
        case LayoutEasing::Linear:
            return t;
        case LayoutEasing::QuadIn:
            return t * t;
        case LayoutEasing::QuadOut:
            return t * (2 - t);
        case LayoutEasing::QuadInOut:
            // Two half parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case LayoutEasing::SineIn:
            return 1 - std::cos(t * kHalfPi);
        case LayoutEasing::SineOut:
            return std::sin(t * kHalfPi);
        case LayoutEasing::SineInOut:
            return 0.5f * (1 - std::cos(t * kPi));
        case LayoutEasing::BackOut: {
            // u runs from -1 to 0. At t = 0.5, u is -0.5 and the result is about 1.088, already
            // past the end value.
            const float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
    }
    return t;
}

// The match is exact, case included; an unknown name leaves `out` as it was.
bool layoutEasingFromName(const std::string& name, LayoutEasing& out) {
    for (const NamedEasing& entry : kNames) {
        if (name == entry.name) {
            out = entry.easing;
            return true;
        }
    }
    return false;
}

}  // namespace engine
