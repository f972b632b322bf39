#include "engine/backend/SdlInput.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr int kMouseTouch = 0;

bool isBackKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK;
}
}  // namespace

bool SdlInput::handle(const SDL_Event& event) {
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            mouseDown_ = true;
            touches.handleTouchBegan(kMouseTouch, toDesign_(Vec2(static_cast<float>(event.button.x),
                                                                 static_cast<float>(event.button.y))));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            touches.handleTouchMoved(kMouseTouch, toDesign_(Vec2(static_cast<float>(event.motion.x),
                                                                 static_cast<float>(event.motion.y))));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return false;
            mouseDown_ = false;
            touches.handleTouchEnded(kMouseTouch, toDesign_(Vec2(static_cast<float>(event.button.x),
                                                                 static_cast<float>(event.button.y))));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return handleFinger(event.tfinger.fingerId, event.type, event.tfinger.x, event.tfinger.y);
        case SDL_KEYDOWN:
            if (event.key.repeat) return false;
            if (isBackKey(event.key.keysym.scancode)) {
                Director::getInstance().getKeypadDispatcher().dispatchBackClicked();
                return true;
            }
            if (event.key.keysym.scancode == SDL_SCANCODE_MENU ||
                event.key.keysym.scancode == SDL_SCANCODE_APPLICATION) {
                Director::getInstance().getKeypadDispatcher().dispatchMenuClicked();
                return true;
            }
            return false;
        default:
            return false;
    }
}

int SdlInput::touchIdFor(SDL_FingerID finger) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) return found->second;
    // The smallest id not held by another finger.
    auto held = [this](int id) {
        for (const auto& entry : fingers_)
            if (entry.second == id) return true;
        return false;
    };
    int id = kMouseTouch + 1;
    while (held(id)) ++id;
    fingers_[finger] = id;
    return id;
}

bool SdlInput::handleFinger(SDL_FingerID finger, Uint32 type, float x, float y) {
    if (!(windowSize_.width > 0) || !(windowSize_.height > 0)) return false;
    const Vec2 point = toDesign_(Vec2(x * windowSize_.width, y * windowSize_.height));
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    if (type == SDL_FINGERDOWN) {
        touches.handleTouchBegan(touchIdFor(finger), point);
        return true;
    }
    auto found = fingers_.find(finger);
    if (found == fingers_.end()) return false;
    if (type == SDL_FINGERMOTION) {
        touches.handleTouchMoved(found->second, point);
    } else {
        touches.handleTouchEnded(found->second, point);
        fingers_.erase(found);
    }
    return true;
}

void SdlInput::forgetTouches() {
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace engine
