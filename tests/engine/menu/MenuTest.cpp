/*
 * Tests menus by sending touches through the director's dispatcher, so that a tap takes the whole
 * path: the priority order among layers, the claim when the finger lands on an item, the highlight
 * while it stays there and the activation on release. The fixture builds a scene and one item at a
 * known place, and item callbacks count into a shared counter. Helper layers count the touches
 * offered to them, which shows what a menu swallows or lets through, and a menu subclass makes its
 * own decision on release. The image tests at the end need no touches.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/input/Touch.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::Vec2;

// A layer below or above the menu that counts the touches it is offered.
struct Catcher : engine::Layer {
    static Catcher* create(int priority, bool swallows) {
        auto* layer = new Catcher();
        layer->init();
        layer->setTouchPriority(priority);
        layer->setSwallowsTouches(swallows);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Claims whatever it is offered, so whether a touch travels on to later layers depends only on
    // the swallow setting.
    bool ccTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Tells taps from drags the way a scrolling list needs: a finger that travelled 20 points or more
// since it went down activates nothing, wherever it is lifted.
struct TapMenu : Menu {
    static TapMenu* create() {
        auto* menu = new TapMenu();
        return engine::createAutoreleased(menu, menu->init());
    }
    bool ccTouchBegan(engine::Touch* touch) override {
        // Noted before the base class handles the touch. The base class's answer must be returned,
        // because it decides whether the menu claims the touch and hears its end.
        start = touch->getLocation();
        return Menu::ccTouchBegan(touch);
    }
    void ccTouchEnded(engine::Touch* touch) override {
        // Has to be read before finishTouch, which clears the selection.
        heldAtEnd = getSelectedItem();
        const Vec2 travel = touch->getLocation() - start;
        // Takes the place of the base class's release handling. finishTouch ends the touch in both
        // cases and activates the held item only when told true. Each axis is compared on its own
        // and 20 is already too far: 19 along one axis is a tap, and so is (19, 19), although that
        // is about 27 points in a straight line.
        finishTouch(std::fabs(travel.x) < 20 && std::fabs(travel.y) < 20);
    }
    Vec2 start;
    MenuItem* heldAtEnd = nullptr;
};

class MenuTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        runScene(scene_);
    }
    void TearDown() override {
        // Drops the cached textures so that keys added by one test are not found by the next.
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    // A 100 x 100 item centred at (200, 300) in world space, in a menu placed at (50, 0).
    MenuItem* addItem(Menu* menu) {
        MenuItem* item = MenuItem::create([this](engine::Ref*) { ++activations_; });
        item->setContentSize(engine::Size(100, 100));
        // 150 plus the menu's 50 gives the centre at 200, so in world space the item covers 150 to
        // 250 in x and 250 to 350 in y.
        item->setPosition(150, 300);
        menu->setPosition(50, 0);
        menu->addChild(item);
        // A menu that already has a parent is left where it is, so the helper can add further
        // items to the same menu.
        if (!menu->getParent()) scene_->addChild(menu);
        return item;
    }
    void began(Vec2 at) { director().getTouchDispatcher().handleTouchBegan(0, at); }
    void moved(Vec2 at) { director().getTouchDispatcher().handleTouchMoved(0, at); }
    void ended(Vec2 at) { director().getTouchDispatcher().handleTouchEnded(0, at); }
    void tap(Vec2 at) {
        began(at);
        ended(at);
    }

    engine::Scene* scene_ = nullptr;
    int activations_ = 0;
};

TEST_F(MenuTest, TapActivatesAndReleaseOutsideDoesNot) {
    Menu* menu = Menu::create();
    EXPECT_EQ(menu->getTouchPriority(), Menu::kDefaultTouchPriority);
    MenuItem* item = addItem(menu);

    began(Vec2(245, 345));  // inside, near a corner
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), item);
    ended(Vec2(245, 345));
    EXPECT_EQ(activations_, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);

    began(Vec2(200, 300));
    // The menu keeps the touch when the finger leaves the item and only drops the highlight. That
    // is why a release out here activates nothing, while coming back, as in the next block,
    // selects the item again.
    moved(Vec2(400, 300));
    EXPECT_FALSE(item->isSelected()) << "the finger left the item";
    ended(Vec2(400, 300));
    EXPECT_EQ(activations_, 1);

    began(Vec2(200, 300));
    moved(Vec2(400, 300));
    moved(Vec2(210, 310));
    EXPECT_TRUE(item->isSelected()) << "and came back";
    ended(Vec2(210, 310));
    EXPECT_EQ(activations_, 2);

    began(Vec2(200, 300));
    // A cancel clears the highlight like a release but never activates, even though the finger is
    // still on the item.
    director().getTouchDispatcher().handleTouchCancelled(0, Vec2(200, 300));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activations_, 2);

    // In the menu's own coordinates the item spans 100 to 200, so a hit test that forgot the
    // menu's offset would accept 140.
    tap(Vec2(140, 300));  // beside the item: the menu's own offset counts
    EXPECT_EQ(activations_, 2);
}

TEST_F(MenuTest, DisabledOrHiddenItemsIgnoreTapsAndLetThemThrough) {
    // At priority 0 this layer is asked after the menu, so it counts exactly the touches that the
    // menu did not claim.
    Catcher* below = Catcher::create(0, true);
    scene_->addChild(below);
    Menu* menu = Menu::create();
    MenuItem* item = addItem(menu);

    // Three ways to be out of action, one tap each: the item disabled, the menu hidden, the menu
    // disabled. Each tap must fall through, which gives the count of three.
    item->setEnabled(false);
    tap(Vec2(200, 300));
    item->setEnabled(true);
    menu->setVisible(false);
    tap(Vec2(200, 300));
    menu->setVisible(true);
    menu->setEnabled(false);
    tap(Vec2(200, 300));
    EXPECT_EQ(activations_, 0);
    EXPECT_EQ(below->began, 3);

    menu->setEnabled(true);
    tap(Vec2(200, 300));
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(below->began, 3) << "the menu swallows the touch it claims";
}

TEST_F(MenuTest, SwallowingLayerAtHigherPriorityBlocksTheMenu) {
    Menu* menu = Menu::create();
    addItem(menu);
    // -200 comes before the menu's default priority. This layer claims the touch without
    // swallowing it, so both get it.
    Catcher* watcher = Catcher::create(-200, false);
    scene_->addChild(watcher);
    tap(Vec2(200, 300));
    EXPECT_EQ(watcher->began, 1);
    EXPECT_EQ(activations_, 1) << "a layer that does not swallow lets the menu have the touch";

    // Comes before both the watcher and the menu, and swallows, so the touch ends here.
    Catcher* dialog = Catcher::create(-1260, true);
    scene_->addChild(dialog);
    tap(Vec2(200, 300));
    EXPECT_EQ(dialog->began, 1);
    EXPECT_EQ(activations_, 1);
}

TEST_F(MenuTest, SubclassSeesTheHeldItemAndDecidesOnRelease) {
    TapMenu* menu = TapMenu::create();
    MenuItem* item = addItem(menu);
    // All offsets stay within the item, which reaches 50 points from its centre. The item is
    // therefore still held at the end of each case, and the travelled distance alone decides about
    // activation.
    struct Case {
        float dx, dy;
        int activations;
    } cases[] = {{19, 0, 1}, {0, -19, 1}, {20, 0, 0}, {0, 20, 0}, {-25, 25, 0}};
    for (const Case& c : cases) {
        activations_ = 0;
        menu->heldAtEnd = nullptr;
        began(Vec2(200, 300));
        moved(Vec2(200 + c.dx, 300 + c.dy));
        ended(Vec2(200 + c.dx, 300 + c.dy));
        EXPECT_EQ(menu->heldAtEnd, item) << c.dx << ',' << c.dy;
        EXPECT_EQ(activations_, c.activations) << c.dx << ',' << c.dy;
        EXPECT_FALSE(item->isSelected());
        EXPECT_FALSE(menu->isTrackingTouch());
    }
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenu) {
    Menu* menu = Menu::create();
    MenuItem* item = addItem(menu);
    item->setCallback([menu, this](engine::Ref* sender) {
        EXPECT_EQ(sender, menu->getChildren().front());
        ++activations_;
        // Must stay the last statement: removing the menu destroys the item and with it this
        // callback and its captures.
        menu->removeFromParent();
    });
    runFrames(1);  // only the scene holds the menu now: removing it destroys it mid-dispatch
    tap(Vec2(200, 300));
    runFrames(1);
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    tap(Vec2(200, 300));
    EXPECT_EQ(activations_, 1);
}

TEST_F(MenuTest, MenuTakenOffScreenMidTouchForgetsItAndWorksWhenBack) {
    Menu* menu = Menu::create();
    MenuItem* item = addItem(menu);
    // Keeps the menu alive once the scene lets go of it, so that it can be examined and added
    // again.
    engine::RefPtr<Menu> keep(menu);
    began(Vec2(200, 300));
    // Leaving the scene has to drop the highlight and the held touch by itself, because the
    // release that follows no longer reaches the menu.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(menu->isTrackingTouch());
    ended(Vec2(200, 300));
    EXPECT_EQ(activations_, 0);

    scene_->addChild(menu);
    tap(Vec2(200, 300));
    EXPECT_EQ(activations_, 1);
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    auto& cache = engine::TextureCache::getInstance();
    cache.addSurface("btn/normal.png", SDL_CreateRGBSurfaceWithFormat(0, 80, 40, 32, SDL_PIXELFORMAT_RGBA32));
    cache.addSurface("btn/pressed.png",
                     SDL_CreateRGBSurfaceWithFormat(0, 80, 40, 32, SDL_PIXELFORMAT_RGBA32));
    auto* normal = engine::Sprite::create("btn/normal.png");
    auto* pressed = engine::Sprite::create("btn/pressed.png");
    pressed->setScale(0.92f);
    // create moves the anchor of the pressed image to its corner but leaves position and scale
    // alone, so an image can be inset within the item's 80 x 40, which come from the normal image.
    pressed->setPosition(4, 2);
    auto* disabled = engine::Sprite::create("btn/normal.png");
    auto* item = engine::MenuItemSprite::create(normal, pressed, disabled, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(80, 40));
    EXPECT_EQ(pressed->getAnchorPoint(), Vec2());
    EXPECT_EQ(pressed->getPosition(), Vec2(4, 2)) << "the caller's inset is kept";

    // The order is normal, pressed, disabled. Exactly one of the three may be visible in each
    // state, so showing one image has to hide the others.
    auto shown = [&] {
        return std::make_tuple(normal->isVisible(), pressed->isVisible(), disabled->isVisible());
    };
    EXPECT_EQ(shown(), std::make_tuple(true, false, false));
    item->selected();
    EXPECT_EQ(shown(), std::make_tuple(false, true, false));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), std::make_tuple(false, false, true));

    // The normal image is required: both a null sprite and a file that cannot be found make create
    // return null, even when a pressed image is there.
    EXPECT_EQ(engine::MenuItemSprite::create(nullptr, pressed, nullptr), nullptr);
    EXPECT_EQ(engine::MenuItemImage::create("btn/none.png", "btn/pressed.png", nullptr), nullptr);
    auto* image = engine::MenuItemImage::create("btn/normal.png", "", nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSelectedImage(), nullptr);
    image->selected();
    EXPECT_TRUE(image->getNormalImage()->isVisible()) << "no selected image: the normal one stays";
}

}  // namespace
