#include "shell/qam_MenuEx.h"

#include <cmath>

#include "engine/input/Touch.h"

qam_MenuEx* qam_MenuEx::create() {
    auto* menu = new qam_MenuEx();
    return engine::createAutoreleased(menu, menu->init());
}

bool qam_MenuEx::ccTouchBegan(engine::Touch* touch) {
    // Only the touch the menu follows may set the start: a second finger must not move it.
    if (!Menu::ccTouchBegan(touch)) return false;
    touchBegan_ = touch->getLocation();
    return true;
}

void qam_MenuEx::ccTouchEnded(engine::Touch* touch) {
    const engine::Vec2 travel = touch->getLocation() - touchBegan_;
    finishTouch(std::fabs(travel.x) < kTapSlop && std::fabs(travel.y) < kTapSlop);
}
