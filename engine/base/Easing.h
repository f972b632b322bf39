#pragma once

#include <string>

namespace engine {

// The easing curves of keyframed animation (armatures, layout animations).
enum class Easing {
    Linear,
    Step,  // holds the values until the next key
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackOut,  // overshoots a little before settling
};

// Eased progress for a linear progress t, clamped to 0..1; 0 at 0 and 1 at 1 for every curve.
float ease(Easing easing, float t);

// The curve named in a data file ("linear", "step", "quadIn", ... "sineInOut", "backOut"); false
// for an unknown name.
bool easingFromName(const std::string& name, Easing& out);

}  // namespace engine
