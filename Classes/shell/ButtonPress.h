#pragma once

#include "engine/ui/Widget.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// The press feedback of the buttons of dialogs, panels and menu screens.
namespace button_press {

// Scales a pressed or released button in `seconds`, replacing the press action it was running.
// `then` (may be null) runs once the scale is reached.
void scaleTo(engine::Node* button, float scale, float seconds, engine::FiniteTimeAction* then = nullptr);

// Follows a touch of a layout button: it begins pressed to `pressed`, a cancelled touch lets it
// back to `rest`, moves change nothing. True when the touch ended on the button; the caller then
// springs it back and acts, each in its own order (some check their busy state first).
bool released(engine::Widget* button, engine::TouchEventType type, float pressed, float seconds,
              float rest = 1.f);

}  // namespace button_press
