#pragma once

#include <string>

namespace engine {

// The easing curves of layout animation keys.
enum class LayoutEasing { Linear, QuadIn, QuadOut, QuadInOut, SineIn, SineOut, SineInOut, BackOut };

// Maps progress t in 0..1 through the curve (0 -> 0, 1 -> 1; BackOut overshoots in between).
float applyLayoutEasing(LayoutEasing easing, float t);
// The easing named in a layout file ("linear", "quadIn", ...); false for an unknown name.
bool layoutEasingFromName(const std::string& name, LayoutEasing& out);

}  // namespace engine
