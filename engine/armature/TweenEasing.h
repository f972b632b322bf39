#pragma once

#include <string>

namespace engine {

// How a keyframe's values move towards the next keyframe's.
enum class TweenEasing {
    Linear,
    Step,  // holds the values until the next keyframe
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
};

// Eased progress for a linear progress t in [0, 1]; 0 at 0 and 1 at 1 for every kind.
float tweenEase(TweenEasing easing, float t);

// The kind named in an armature file ("linear", "step", "quadIn", ... "sineInOut"); false for an
// unknown name.
bool tweenEasingFromName(const std::string& name, TweenEasing& out);

}  // namespace engine
