/*
 * Translates SDL mouse, finger and key events into calls on the native entry and tells the caller
 * whether the event was used. The mouse is followed by one flag and the fingers by a map from
 * SDL's ids to small ones; both are filled on a press, consulted on a move and emptied on a
 * release. A move or release without a recorded press is therefore dropped, which is also what
 * happens to touches still down when forgetTouches runs.
 */
#include "engine/backend/SdlInput.h"

#include "engine/host/NativeEntry.h"

namespace engine {

namespace {
constexpr int kMouseTouch = 0;

std::vector<TouchPoint> touchAt(int id, float x, float y) {
    return {TouchPoint{id, Vec2(x, y)}};
}

bool isBackKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK;
}
}  // namespace

bool SdlInput::handle(const SDL_Event& event) {
    NativeEntry& entry = NativeEntry::getInstance();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            mouseDown_ = true;
            entry.touchesBegan(
                touchAt(kMouseTouch, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            // Plain hovering is no touch: motion counts only while the left button is held.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            entry.touchesMoved(
                touchAt(kMouseTouch, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            // Without a recorded press, such as after forgetTouches, the release must not end a
            // touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return false;
            mouseDown_ = false;
            entry.touchesEnded(
                touchAt(kMouseTouch, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return handleFinger(event.tfinger.fingerId, event.type, event.tfinger.x, event.tfinger.y);
        case SDL_KEYDOWN:
            // Holding a key down sends repeats; only the first press is passed on.
            if (event.key.repeat) return false;
            if (isBackKey(event.key.keysym.scancode)) {
                entry.backKey();
                return true;
            }
            if (event.key.keysym.scancode == SDL_SCANCODE_MENU ||
                event.key.keysym.scancode == SDL_SCANCODE_APPLICATION) {
                entry.menuKey();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Returns the finger's present id or gives it a free one. With ids 1, 2 and 3 down, lifting 2
// makes the next new finger 2 again, while 1 and 3 keep theirs.
int SdlInput::touchIdFor(SDL_FingerID finger) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) return found->second;
    // The smallest id not held by another finger.
    auto held = [this](int id) {
        for (const auto& entry : fingers_)
            if (entry.second == id) return true;
        return false;
    };
    // Starts above the mouse's id, so a finger and the mouse can be down together without
    // clashing.
    int id = kMouseTouch + 1;
    while (held(id)) ++id;
    fingers_[finger] = id;
    return id;
}

bool SdlInput::handleFinger(SDL_FingerID finger, Uint32 type, float x, float y) {
    // Fractions cannot be turned into points without a window size, so finger events are refused
    // until a positive one is set.
    if (!(windowSize_.width > 0) || !(windowSize_.height > 0)) return false;
    const float px = x * windowSize_.width, py = y * windowSize_.height;
    NativeEntry& entry = NativeEntry::getInstance();
    if (type == SDL_FINGERDOWN) {
        entry.touchesBegan(touchAt(touchIdFor(finger), px, py));
        return true;
    }
    auto found = fingers_.find(finger);
    if (found == fingers_.end()) return false;
    if (type == SDL_FINGERMOTION) {
        entry.touchesMoved(touchAt(found->second, px, py));
    } else {
        entry.touchesEnded(touchAt(found->second, px, py));
        // Erased after the end is sent, which frees the id for the next finger.
        fingers_.erase(found);
    }
    return true;
}

void SdlInput::forgetTouches() {
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace engine
