#pragma once

#include "engine/menu/MenuItem.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// One level button of the level map: the locked picture for a level beyond the unlock level, else
// the open picture with the level number, its best score and its stars. The button is the only
// item of a tap-or-drag menu, tagged kItemTagBase + level; tapping an open level calls `onTap`
// with the item. Nothing is kept after creation.
class qam_SeleclLevelSprite : public engine::Node {
  public:
    static constexpr int kItemTagBase = 6000;
    static constexpr int kMenuTouchPriority = 20;
    static constexpr float kItemScale = 0.9f;
    static constexpr const char* kLockedPicture = "UI/UI/qam_level/level_lock.png";
    static constexpr const char* kOpenPicture = "UI/UI/qam_level/level_unlock.png";
    static constexpr const char* kStarWon = "UI/UI/qam_level/level_star1.png";
    static constexpr const char* kStarMissing = "UI/UI/qam_level/level_star2.png";
    static constexpr const char* kNumberFont = "UI/UI/font/font-level&AD-number-buy coins.png";
    static constexpr const char* kScoreFont = "UI/UI/font/font-level-scores.png";

    static qam_SeleclLevelSprite* create(int level, engine::MenuCallback onTap);
    template <class T>
    static qam_SeleclLevelSprite* create(int level, T* target, void (T::*selector)(engine::Ref*)) {
        return create(level, engine::menuCallback(target, selector));
    }
    using engine::Node::init;
    virtual bool init(int level, engine::MenuCallback onTap);

  protected:
    qam_SeleclLevelSprite() = default;

  private:
    // Stars, number and score over one picture of an open level.
    static void dress(engine::Sprite* picture, int level, int stars, int score);
};
