/*
 * Animates a button's scale in answer to touches: released maps touch events to scaleTo, which
 * replaces the button's earlier press action, found by its tag.
 */
#include "shell/ButtonPress.h"

#include "engine/actions/Actions.h"

namespace button_press {

namespace {

// Tag of the press action of a button, so a new press replaces the old one.
constexpr int kPressActionTag = 0x50524553;

}  // namespace

void scaleTo(engine::Node* button, float scale, float seconds, engine::FiniteTimeAction* then) {
    if (!button) return;
    button->stopActionByTag(kPressActionTag);
    engine::FiniteTimeAction* scaling = engine::ScaleTo::create(seconds, scale);
    // The tag goes on the whole sequence, so a press that interrupts it also cancels `then`, which
    // in that case never runs.
    engine::Action* press = then ? static_cast<engine::Action*>(engine::Sequence::create(scaling, then))
                                 : static_cast<engine::Action*>(scaling);
    press->setTag(kPressActionTag);
    button->runAction(press);
}

bool released(engine::Widget* button, engine::TouchEventType type, float pressed, float seconds, float rest) {
    switch (type) {
        case engine::TouchEventType::Began:
            scaleTo(button, pressed, seconds);
            return false;
        case engine::TouchEventType::Cancelled:
            scaleTo(button, rest, seconds);
            return false;
        case engine::TouchEventType::Moved:
            return false;
        // No scaling here: the button stays pressed until the caller springs it back with scaleTo.
        case engine::TouchEventType::Ended:
            return true;
    }
    return false;
}

}  // namespace button_press
