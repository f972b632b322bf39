#pragma once

#include "engine/base/Geometry.h"
#include "engine/menu/Menu.h"

// A button container that tells a tap from a drag: lifting the finger activates the held button
// only when the finger travelled less than kTapSlop design units in x and in y since it went down,
// so a finger that starts on a level button and drags the map does not open the level.
class qam_MenuEx : public engine::Menu {
  public:
    static constexpr float kTapSlop = 20.f;

    static qam_MenuEx* create();

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

  protected:
    qam_MenuEx() = default;

  private:
    engine::Vec2 touchBegan_;
};
