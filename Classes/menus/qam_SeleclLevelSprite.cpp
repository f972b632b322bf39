/*
 * Makes one row's button for the level map, reading the unlock level, stars and score from
 * UserData once at creation. A later change in those values shows only when the row is created
 * again. The tap callback receives the menu item, whose tag carries the level.
 */
#include "menus/qam_SeleclLevelSprite.h"

#include <cstdio>
#include <string>

#include "data/UserData.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "shell/UIUtil.h"
#include "shell/qam_MenuEx.h"

namespace {

// Distances in the picture's own units, before the item's scale is applied.
constexpr int kStars = 3;
constexpr float kStarSpacing = 87.f;
constexpr float kStarDrop = 25.f;

std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void addLabel(engine::Sprite* picture, const std::string& text, const char* font, int width, int height,
              engine::Vec2 at) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, font, width, height, '0');
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    picture->addChild(label);
}

}  // namespace

// The level counts from 1, and the callback is moved along into the menu item.
qam_SeleclLevelSprite* qam_SeleclLevelSprite::create(int level, engine::MenuCallback onTap) {
    auto* node = new qam_SeleclLevelSprite();
    return engine::createAutoreleased(node, node->init(level, std::move(onTap)));
}

bool qam_SeleclLevelSprite::init(int level, engine::MenuCallback onTap) {
    if (!Node::init()) return false;
    UserData* store = UserData::sharedUserData();
    // The unlock level itself is open; only those above it are locked.
    const bool locked = level > store->GetUnlockLevel();
    const char* file = locked ? kLockedPicture : kOpenPicture;
    engine::Sprite* normal = engine::Sprite::create(file);
    // A node can have only one parent, so the pressed state needs its own sprite and, below, its
    // own stars and labels. Dressing just one would make them vanish during a press.
    engine::Sprite* pressed = engine::Sprite::create(file);
    // A missing picture leaves the row empty (the texture cache has said which).
    if (!normal || !pressed) return true;
    if (!locked) {
        const int stars = store->GetLevelStarNum(level);
        const int score = store->GetLevelScore(level);
        dress(normal, level, stars, score);
        dress(pressed, level, stars, score);
    }
    engine::MenuItemSprite* item =
        UIUtil::sharedUIUtil()->createMenuItemSprite(normal, pressed, std::move(onTap));
    item->setAnchorPoint({0.5f, 0.5f});
    // The row places this node at x 0, so the item moves itself to the middle of the screen.
    item->setPosition(engine::Director::getInstance().getVisibleSize().width * 0.5f, 0);
    item->setTag(kItemTagBase + level);
    item->setScale(kItemScale);
    // A disabled item does not call back, which is what keeps a locked level from starting.
    item->setEnabled(!locked);

    qam_MenuEx* menu = qam_MenuEx::create();
    menu->setTouchPriority(kMenuTouchPriority);
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0.5f, 0.5f});
    menu->addChild(item);
    addChild(menu);
    return true;
}

void qam_SeleclLevelSprite::dress(engine::Sprite* picture, int level, int stars, int score) {
    const engine::Size size = picture->getContentSize();
    // With two stars won, indexes 0 and 1 get the won picture and index 2 the missing one, at 0,
    // 87 and 174 to the right of 60% of the width. A star that cannot be loaded leaves a gap and
    // does not shift the others.
    for (int i = 0; i < kStars; ++i) {
        engine::Sprite* star = engine::Sprite::create(i < stars ? kStarWon : kStarMissing);
        if (!star) continue;
        star->setPosition(size.width * 0.6f + kStarSpacing * i, size.height * 0.5f - kStarDrop);
        picture->addChild(star);
    }
    // The numbers are the size of one character cell in the font picture, whose first cell is '0';
    // they must change together with that picture.
    addLabel(picture, decimal(level), kNumberFont, 31, 56, {size.width * 0.5f, size.height * 0.81f});
    addLabel(picture, decimal(score), kScoreFont, 26, 41, {size.width * 0.4f, size.height * 0.37f});
}
