/*
 * Checks which part of a picture a sprite shows, how big it is and what it sends to the renderer.
 * The fixture puts a blank 40 x 30 picture in the texture cache, so sprites can be created by name
 * without a file. Drawing is checked by visiting the node tree with a recording renderer, which
 * captures the final position, tint and flips.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RecordingRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// The fixture passes the new surface straight to the cache and does not free it.
SDL_Surface* picture(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

class SpriteTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance().addSurface("pics/ball.png", picture(40, 30));
    }
    void TearDown() override {
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(SpriteTest, ContentSizeComesFromThePictureOrTheRect) {
    Sprite* whole = Sprite::create("pics/ball.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(40, 30));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The asked rectangle is cut to the 40 x 30 picture. From (30, 20) only 10 x 10 remains, a
    // start of -5 with size 10 leaves 0 to 5, and a rectangle wholly outside ends up empty at the
    // corner (40, 30).
    struct Case {
        Rect asked, shown;
    } cases[] = {
        {Rect(5, 6, 10, 12), Rect(5, 6, 10, 12)},
        {Rect(30, 20, 50, 50), Rect(30, 20, 10, 10)},  // clamped to the picture
        {Rect(-5, -5, 10, 10), Rect(0, 0, 5, 5)},
        {Rect(100, 100, 5, 5), Rect(40, 30, 0, 0)},
    };
    for (const Case& c : cases) {
        Sprite* part = Sprite::createWithTexture(whole->getTexture(), c.asked);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getTextureRect(), c.shown);
        EXPECT_EQ(part->getContentSize(), c.shown.size);
    }
    // Without a texture the size falls back to zero instead of keeping the old 40 x 30.
    whole->setTexture(nullptr);
    EXPECT_EQ(whole->getContentSize(), Size());
}

TEST_F(SpriteTest, MissingPictureGivesNullAndOneLogLine) {
    testing_support::LogCapture log;
    EXPECT_EQ(Sprite::create("pics/none.png"), nullptr);
    EXPECT_EQ(log.count("pics/none.png"), 1);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, DrawsItsRectWithDisplayedColourOpacityAndFlip) {
    auto* parent = engine::Node::create();
    parent->setOpacity(128);
    // Without cascading, the parent's opacity would not reach the sprite's tint checked below.
    parent->setCascadeOpacityEnabled(true);
    // The inner sprite serves only to fetch the cached texture.
    Sprite* sprite =
        Sprite::createWithTexture(Sprite::create("pics/ball.png")->getTexture(), Rect(0, 0, 20, 10));
    sprite->setPosition(100, 200);
    sprite->setColor(engine::Color3B(255, 0, 0));
    sprite->setFlipX(true);
    parent->addChild(sprite);

    RecordingRenderer renderer;
    parent->visit(renderer, engine::AffineTransform::identity());
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& d = renderer.draws[0];
    EXPECT_EQ(d.source, Rect(0, 0, 20, 10));
    EXPECT_EQ(d.size, Size(20, 10));
    // The anchor (0.5, 0.5) moves the origin back by half the size: 100 - 20 / 2 = 90 and 200 - 10
    // / 2 = 195.
    EXPECT_EQ(d.world.apply(Vec2()), Vec2(90, 195)) << "anchored at its centre";
    // The sprite's own opacity is full, so the alpha is the parent's 128. The colour is the
    // sprite's own.
    EXPECT_EQ(d.tint, engine::Color4B(255, 0, 0, 128));
    EXPECT_TRUE(d.flipX);
    EXPECT_FALSE(d.flipY);
}

TEST_F(SpriteTest, EmptySpriteDrawsOnlyItsChildren) {
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    empty->addChild(Sprite::create("pics/ball.png"));
    RecordingRenderer renderer;
    empty->visit(renderer, engine::AffineTransform::identity());
    // The one draw comes from the child. A sprite without a texture adds none but still passes the
    // visit on.
    EXPECT_EQ(renderer.draws.size(), 1u);
}

}  // namespace
