/*
 * Checks the menu that tells a tap from a drag, and the makers of its picture buttons. A touch
 * activates the item when the finger ends close to where it went down, and the item's pressed
 * picture is shown while it is held. Touches are sent through the dispatcher to a single button at
 * the middle of the window, and a counter in the fixture records the activations.
 */
#include "ShellFixture.h"
#include "engine/scene/Scene.h"
#include "shell/UIUtil.h"
#include "shell/qam_MenuEx.h"

namespace {

// An empty sprite with a given size is enough here, since the buttons are laid out from content
// sizes; no image file is needed.
engine::Sprite* picture(float w, float h) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setContentSize(engine::Size(w, h));
    return sprite;
}

}  // namespace

class MenuExTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        normal_ = picture(100, 80);
        pressed_ = picture(100, 80);
        item_ = UIUtil::sharedUIUtil()->createMenuItemSprite(normal_, pressed_,
                                                             [this](engine::Ref*) { ++taps_; });
        ASSERT_NE(item_, nullptr);
        // Anchored at its centre, the 100 x 80 button covers 310 to 410 across and 600 to 680 up,
        // the range the touch points below are chosen from.
        item_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item_->setPosition(360, 640);
        qam_MenuEx* menu = qam_MenuEx::create();
        menu->addChild(item_);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(menu);
        runScene(scene);
    }

    void touch(engine::Vec2 from, engine::Vec2 to) {
        auto& touches = director().getTouchDispatcher();
        touches.handleTouchBegan(0, from);
        touches.handleTouchMoved(0, to);
        touches.handleTouchEnded(0, to);
    }

    engine::Sprite* normal_ = nullptr;
    engine::Sprite* pressed_ = nullptr;
    engine::MenuItemSprite* item_ = nullptr;
    int taps_ = 0;
};

TEST_F(MenuExTest, ATapOpensTheButtonUnlessTheFingerTravelled20UnitsOrMore) {
    struct Case {
        float dx, dy;
        bool opens;
    };
    // The two axes are judged separately: 19 and -19 are about 26.9 units along the diagonal and
    // still open the button, while 20 on one axis alone does not.
    const Case cases[] =
        {{0, 0, true},    {19, 0, true},      {-19, 0, true},  {0, 19, true},
         {19, -19, true}, {20, 0, false},     {-20, 0, false}, {0, 20, false},
         {0, -20, false}, {19.5f, 20, false}, {35, 10, false}};  // all still on the 100 x 80 button
    const engine::Vec2 start(360, 640);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The counter belongs to the fixture, so it is cleared to count this case alone.
        taps_ = 0;
        touch(start, start + engine::Vec2(c.dx, c.dy));
        EXPECT_EQ(taps_, c.opens ? 1 : 0);
        EXPECT_FALSE(item_->isSelected());
    }
}

TEST_F(MenuExTest, TheTravelCountsFromWhereTheFingerWentDown) {
    // Down near the button's left edge, drag 30 units right: still on the button, but a drag.
    touch(engine::Vec2(315, 640), engine::Vec2(345, 640));
    EXPECT_EQ(taps_, 0);
    // The same starting point with 15 and 5 units of travel is a tap, so being near the edge is
    // not what rejected the first touch.
    touch(engine::Vec2(315, 640), engine::Vec2(330, 645));
    EXPECT_EQ(taps_, 1);
}

TEST_F(MenuExTest, ASecondFingerDoesNotMoveTheStartOfTheHeldTouch) {
    auto& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, engine::Vec2(360, 640));
    touches.handleTouchBegan(1, engine::Vec2(330, 640));  // also on the button
    touches.handleTouchEnded(1, engine::Vec2(330, 640));
    // Had the second finger replaced the start at 360 with 330, this end would be only 5 units
    // away and would count as a tap.
    touches.handleTouchEnded(0, engine::Vec2(335, 640));  // 25 units from where finger 0 went down
    EXPECT_EQ(taps_, 0);
}

TEST_F(MenuExTest, ThePressedLookIsThePressedPictureShrunkInPlaceWhileHeld) {
    // The offset is a twentieth of the picture's size: 100 / 20 is 5 across and 80 / 20 is 4 up,
    // measured from the lower left corner because the anchor is (0, 0). The 40 x 60 picture in the
    // next test gives 2 and 3.
    EXPECT_FLOAT_EQ(pressed_->getScale(), 0.92f);
    EXPECT_FLOAT_EQ(pressed_->getPosition().x, 5.f);
    EXPECT_FLOAT_EQ(pressed_->getPosition().y, 4.f);
    EXPECT_EQ(pressed_->getAnchorPoint(), engine::Vec2(0, 0));

    auto& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, engine::Vec2(360, 640));
    EXPECT_TRUE(pressed_->isVisible());
    EXPECT_FALSE(normal_->isVisible());
    touches.handleTouchEnded(0, engine::Vec2(390, 640));  // a drag: the look is released all the same
    EXPECT_TRUE(normal_->isVisible());
    EXPECT_FALSE(pressed_->isVisible());
    EXPECT_EQ(taps_, 0);
}

TEST_F(MenuExTest, BothButtonMakersBuildTheSameButtonAndTheUtilityKeepsTheVisibleSize) {
    struct Target {
        int hits = 0;
        void onTap(engine::Ref*) { ++hits; }
    } target;
    engine::Sprite* pressed = picture(40, 60);
    // This maker takes an object and a member function in place of a callable, but must give the
    // same layout and reach the target when activated.
    engine::MenuItemSprite* item = UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(
        picture(40, 60), pressed, &target, &Target::onTap);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(pressed->getPosition().x, 2.f);
    EXPECT_FLOAT_EQ(pressed->getPosition().y, 3.f);
    item->activate();
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(UIUtil::sharedUIUtil()->getVisibleSize(), engine::Size(720, 1280));
    // Without a normal picture there is no button, and the caller gets null back.
    EXPECT_EQ(UIUtil::sharedUIUtil()->createMenuItemSprite(nullptr, picture(1, 1), nullptr), nullptr);
}
