/*
 * Draws small scenes with SdlRenderer and compares single pixels, or whole frames, with the
 * colours that geometry and blending predict. Most tests use a 200x200 output for a 200x200 design
 * area, so one point is one pixel and the probe positions can be worked out by hand. The
 * renderer's counters show what pixels cannot: uploads, culled nodes and batches. Several tests
 * let a texture or the renderer die at an awkward moment, so the order of reference drops, pool
 * drains and draws in them matters. The atlas tests at the end repeat this with pictures packed
 * into one texture.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/backend/SdlTextureAtlas.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "support/LogCapture.h"

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Scene;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
// Also what a pixel shows where nothing was drawn, so probes use it for "nothing here".
constexpr Color4B kBlack(0, 0, 0, 255);

// Limits its subtree to a world rectangle, as scrolling views do.
class ClipNode : public engine::Node {
  public:
    static ClipNode* create(const Rect& clip) {
        auto* node = new ClipNode(clip);
        return engine::createAutoreleased(node, node->init());
    }
    // The clip is pushed before the subtree and popped after it, so siblings visited later are not
    // limited. clip_ is passed on without parentWorld, so it stays in world coordinates when the
    // node or a parent moves.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld) override {
        renderer.pushClip(clip_);
        Node::visit(renderer, parentWorld);
        renderer.popClip();
    }

  private:
    explicit ClipNode(const Rect& clip) : clip_(clip) {}
    Rect clip_;
};

struct Probe {
    Vec2 point;
    Color4B colour;
};

class SdlRendererTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Equal output and design sizes give one pixel per point. The letterbox tests derive from
        // RenderFixture itself because they open other sizes.
        open(200, 200, 200, 200);
    }

    Sprite* quadrantSprite(Vec2 position) {
        Sprite* sprite = Sprite::createWithTexture(quadrantTexture(40, 40));
        sprite->setPosition(position);
        return sprite;
    }

    void expectProbes(const std::vector<Probe>& probes, const std::string& what) {
        for (const Probe& probe : probes) {
            // Alpha is compared too, and the default tolerance of 3 absorbs rounding. A failure
            // names the case and the point, and the remaining probes still run.
            EXPECT_TRUE(near(at(probe.point.x, probe.point.y), probe.colour))
                << what << " at (" << probe.point.x << ", " << probe.point.y << ")";
        }
    }
};

TEST_F(SdlRendererTest, SpritesFollowTheirPlacement) {
    struct Case {
        const char* name;
        std::function<void(Sprite*)> place;
        std::vector<Probe> probes;
    };
    // The 40x40 sprite spans 80 to 120 in both directions, so (78, 100) and (100, 122) lie just
    // outside. Turned by 45 degrees its half diagonal is about 28.3, which holds (100, 124) but
    // not (118, 118), where the offsets add up to 36. Scaled by 2 x 0.5 it spans 60 to 140 across
    // and 90 to 110 upwards.
    const std::vector<Case> cases = {
        {"upright around the centre anchor",
         [](Sprite*) {},
         {{{90, 110}, kRed},
          {{110, 110}, kGreen},
          {{90, 90}, kBlue},
          {{110, 90}, kWhite},
          {{78, 100}, kBlack},
          {{100, 122}, kBlack}}},
        {"rotated 90 degrees clockwise",
         [](Sprite* s) { s->setRotation(90); },
         {{{110, 110}, kRed}, {{110, 90}, kGreen}, {{90, 110}, kBlue}, {{90, 90}, kWhite}}},
        {"rotated 45 degrees: a diamond",
         [](Sprite* s) { s->setRotation(45); },
         {{{100, 124}, kRed},
          {{124, 100}, kGreen},
          {{76, 100}, kBlue},
          {{100, 76}, kWhite},
          {{118, 118}, kBlack},
          {{82, 82}, kBlack}}},
        {"anchor at the bottom left corner",
         [](Sprite* s) {
             // The position now names the bottom left corner, so the picture covers 10 to 50 on
             // both axes instead of being centred on its position.
             s->setAnchorPoint(Vec2(0, 0));
             s->setPosition(10, 10);
         },
         {{{12, 12}, kBlue}, {{48, 48}, kGreen}, {{8, 8}, kBlack}, {{52, 30}, kBlack}}},
        {"scaled 2 x 0.5",
         [](Sprite* s) { s->setScale(2, 0.5f); },
         {{{62, 108}, kRed}, {{138, 92}, kWhite}, {{58, 100}, kBlack}, {{100, 112}, kBlack}}},
        {"flipped in x", [](Sprite* s) { s->setFlipX(true); }, {{{90, 110}, kGreen}, {{110, 110}, kRed}}},
        {"flipped in y", [](Sprite* s) { s->setFlipY(true); }, {{{90, 110}, kBlue}, {{90, 90}, kRed}}},
        {"mirrored by a negative scale",
         [](Sprite* s) { s->setScaleX(-1); },
         {{{90, 110}, kGreen}, {{110, 90}, kBlue}}},
    };
    for (const Case& c : cases) {
        // Each case gets a scene of its own, which makes draw replace the running one, so nothing
        // from the case before can show.
        Scene* scene = Scene::create();
        Sprite* sprite = quadrantSprite(Vec2(100, 100));
        c.place(sprite);
        scene->addChild(sprite);
        draw(scene);
        expectProbes(c.probes, c.name);
    }
}

TEST_F(SdlRendererTest, UprightAndQuarterTurnedPicturesKeepEveryTexel) {
    // Each texel its own colour, so a texel lost, doubled or misplaced shows.
    SDL_Surface* gradient = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            Uint8* p = static_cast<Uint8*>(gradient->pixels) + y * gradient->pitch + x * 4;
            // Red counts columns and green counts rows, both in steps of 20 from 20 to 200. The
            // exact comparison further down can therefore tell which texel landed on a pixel.
            p[0] = static_cast<Uint8>(20 + x * 20);
            p[1] = static_cast<Uint8>(20 + y * 20);
            p[2] = 0;
            p[3] = 255;
        }
    }
    // The reference is held here because eight scenes in turn use the texture, and it must outlive
    // each of them.
    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithSurface(gradient));
    for (float rotation : {0.f, 90.f, 180.f, 270.f}) {
        for (bool flip : {false, true}) {
            Scene* scene = Scene::create();
            Sprite* sprite = Sprite::createWithTexture(texture.get());
            sprite->setPosition(100, 100);
            sprite->setRotation(rotation);
            sprite->setFlipX(flip);
            scene->addChild(sprite);
            draw(scene);
            int wrong = 0;
            for (int py = 90; py < 110; ++py) {
                for (int px = 90; px < 110; ++px) {
                    // Works backwards from the centre of each pixel to the point of the sprite it
                    // shows. Rows run downwards and points upwards, hence 200 - py - 0.5. For the
                    // unturned sprite, pixel (95, 95) gives (0.5, 9.5), which is texel (0, 0) in
                    // the top row.
                    const Vec2 local = sprite->convertToNodeSpace(Vec2(px + 0.5f, 200 - py - 0.5f));
                    // The scanned square of 20 pixels is wider than the 10 pixel sprite, so the
                    // pixels around it have no texel to compare with.
                    if (local.x <= 0 || local.y <= 0 || local.x >= 10 || local.y >= 10) continue;
                    int tx = static_cast<int>(local.x), ty = 9 - static_cast<int>(local.y);
                    // A flip mirrors the picture but not the node's coordinates, so the conversion
                    // above does not know about it and the column is turned round here.
                    if (flip) tx = 9 - tx;
                    const Color4B expected(static_cast<uint8_t>(20 + tx * 20),
                                           static_cast<uint8_t>(20 + ty * 20), 0, 255);
                    if (!(pixel(px, py) == expected)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "rotation " << rotation << (flip ? ", flipped" : "");
        }
    }
}

TEST_F(SdlRendererTest, OpacityTintAndCascadingBlendOverWhatIsBelow) {
    Scene* scene = Scene::create();
    scene->addChild(engine::LayerColor::create(kGreen, 200, 100));  // the lower half

    // White at opacity 128 over black gives 255 * 128 / 255 = 128 in each colour channel, while
    // the frame itself stays opaque.
    Sprite* faded = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    faded->setPosition(30, 150);
    faded->setOpacity(128);
    scene->addChild(faded);

    Sprite* tinted = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    tinted->setPosition(70, 150);
    tinted->setColor(Color3B(255, 0, 0));
    scene->addChild(tinted);

    engine::Node* cascading = engine::Node::create();
    // The two parents differ only in the cascade switch. With it the child is drawn at 128 like
    // the faded sprite, without it the parent's opacity does not reach the child, which stays
    // fully white.
    cascading->setOpacity(128);
    cascading->setCascadeOpacityEnabled(true);
    Sprite* child = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    child->setPosition(110, 150);
    cascading->addChild(child);
    scene->addChild(cascading);

    engine::Node* plain = engine::Node::create();
    plain->setOpacity(128);
    Sprite* unaffected = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    unaffected->setPosition(150, 150);
    plain->addChild(unaffected);
    scene->addChild(plain);

    // Half-transparent red over the green half.
    scene->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 128), 50, 50));
    draw(scene);

    EXPECT_TRUE(near(at(30, 150), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(near(at(70, 150), kRed));
    EXPECT_TRUE(near(at(110, 150), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(near(at(150, 150), kWhite));
    // Red at 128 over green leaves 255 * 127 / 255 = 127 of the green. The point (75, 25) lies
    // beyond the 50 point square and must still be plain green.
    EXPECT_TRUE(near(at(25, 25), Color4B(128, 127, 0, 255)));
    EXPECT_TRUE(near(at(75, 25), kGreen));
}

TEST_F(SdlRendererTest, ZOrderDecidesWhatIsOnTop) {
    Scene* scene = Scene::create();
    // Added first but higher: drawn last.
    scene->addChild(engine::LayerColor::create(kRed, 100, 100), 1);
    scene->addChild(engine::LayerColor::create(kBlue, 150, 150), 0);
    // A child with a negative z-order goes below its parent.
    Sprite* parent = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    parent->setPosition(170, 170);
    Sprite* below = Sprite::createWithTexture(solidTexture(40, 40, kGreen));
    // A child's position counts from the parent's bottom left corner. The parent spans 160 to 180,
    // so (10, 10) is its centre and the child spans 150 to 190, which leaves a green rim visible
    // at (185, 185).
    below->setPosition(10, 10);  // centred on the parent
    parent->addChild(below, -1);
    scene->addChild(parent, 2);
    draw(scene);

    // Both layers cover (50, 50), so z-order alone decides there, against the order of adding. The
    // point (120, 120) is covered by blue only.
    EXPECT_TRUE(near(at(50, 50), kRed));
    EXPECT_TRUE(near(at(120, 120), kBlue));
    EXPECT_TRUE(near(at(170, 170), kWhite));
    EXPECT_TRUE(near(at(185, 185), kGreen));
}

TEST_F(SdlRendererTest, ClipsNestAndIntersect) {
    testing_support::LogCapture logs;
    Scene* scene = Scene::create();
    ClipNode* outer = ClipNode::create(Rect(50, 50, 100, 100));
    outer->addChild(engine::LayerColor::create(kWhite, 200, 200));
    // Cut by the outer clip of 50 to 150, this one leaves 50 to 75. So (60, 60) is red and (80,
    // 80) shows the outer white, while (40, 60) stays black although the inner rectangle alone
    // would contain it.
    ClipNode* inner = ClipNode::create(Rect(0, 0, 75, 75));
    inner->addChild(engine::LayerColor::create(kRed, 200, 200));
    outer->addChild(inner);
    ClipNode* disjoint = ClipNode::create(Rect(160, 0, 40, 40));
    disjoint->addChild(engine::LayerColor::create(kGreen, 200, 200));
    outer->addChild(disjoint);  // lies outside the outer clip: draws nothing at all
    scene->addChild(outer);
    scene->addChild(engine::LayerColor::create(kBlue, 20, 20));  // after the clips: unclipped
    draw(scene);

    EXPECT_TRUE(near(at(60, 60), kRed));
    EXPECT_TRUE(near(at(80, 80), kWhite));
    EXPECT_TRUE(near(at(140, 140), kWhite));
    EXPECT_TRUE(near(at(40, 60), kBlack));
    EXPECT_TRUE(near(at(160, 100), kBlack));
    EXPECT_TRUE(near(at(180, 20), kBlack));
    EXPECT_TRUE(near(at(10, 10), kBlue));
    // Balanced clips, even with an empty intersection, must not make the renderer log anything.
    // The same capture goes on to count the message about the stray pops below.
    EXPECT_EQ(logs.count("SdlRenderer"), 0);

    // A stray pop is reported once and changes nothing.
    renderer_->beginFrame();
    renderer_->popClip();
    renderer_->popClip();
    renderer_->endFrame();
    EXPECT_EQ(logs.count("popClip without a matching pushClip"), 1);
    // Drawing the same scene again shows that the extra pops left the clip stack usable for the
    // next frame.
    draw(scene);
    EXPECT_TRUE(near(at(60, 60), kRed));
}

TEST_F(SdlRendererTest, CanShowOnlyWhatOverlapsTheViewAndTheClip) {
    using engine::AffineTransform;
    const Rect square(0, 0, 10, 10);
    // The question depends on the current view and clips, so it is asked inside a frame and the
    // pushes below are matched before endFrame.
    renderer_->beginFrame();
    EXPECT_TRUE(renderer_->canShow(square, AffineTransform::translation(190, 190)));
    EXPECT_TRUE(renderer_->canShow(square, AffineTransform::translation(195, 100)));  // across the edge
    // A square from 200 to 210 only touches the edge of the 0 to 200 view, and touching does not
    // count as overlap. The one at -10, ending at 0, is the same case on the other side.
    EXPECT_FALSE(renderer_->canShow(square, AffineTransform::translation(200, 100)));
    EXPECT_FALSE(renderer_->canShow(square, AffineTransform::translation(-10, -10)));
    // Turned half round about its corner, it reaches back into view.
    EXPECT_TRUE(renderer_->canShow(
        square, AffineTransform::translation(205, 100).concat(AffineTransform::rotationDegrees(180))));
    // The square at 45 reaches to 55 and overlaps the clip by 5, which is enough. The one at 100
    // is inside the view but outside the clip, so the clip has to be considered as well.
    renderer_->pushClip(Rect(0, 0, 50, 50));
    EXPECT_TRUE(renderer_->canShow(square, AffineTransform::translation(45, 45)));
    EXPECT_FALSE(renderer_->canShow(square, AffineTransform::translation(100, 100)));
    renderer_->pushClip(Rect(150, 150, 10, 10));  // disjoint: an empty clip shows nothing
    EXPECT_FALSE(renderer_->canShow(square, AffineTransform::translation(150, 150)));
    renderer_->popClip();
    renderer_->popClip();
    renderer_->endFrame();
}

TEST_F(SdlRendererTest, AtlasLabelsCutTheirGlyphsFromTheCharacterMap) {
    SDL_Surface* map = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_RGBA32);
    // The cell of a character is its distance from the first one: '3' - '0' is 3, the white cell
    // from 30 to 40.
    const Color4B cells[4] = {kRed, kGreen, kBlue, kWhite};  // '0' to '3'
    for (int i = 0; i < 4; ++i) {
        SDL_Rect rect{i * 10, 0, 10, 10};
        SDL_FillRect(map, &rect, SDL_MapRGBA(map->format, cells[i].r, cells[i].g, cells[i].b, cells[i].a));
    }
    ASSERT_NE(engine::TextureCache::getInstance().addSurface("digits", map), nullptr);
    // The key must be the one the map was just stored under. The glyphs of "31x2" start at x 50,
    // 60, 70 and 80, so each probe is the middle of its cell. The 'x' draws nothing but still
    // takes up its width, otherwise the blue '2' would appear at 75.
    engine::LabelAtlas* label = engine::LabelAtlas::create("31x2", "digits", 10, 10, '0');
    ASSERT_NE(label, nullptr);
    label->setPosition(50, 50);
    Scene* scene = Scene::create();
    scene->addChild(label);
    draw(scene);

    EXPECT_TRUE(near(at(55, 55), kWhite));
    EXPECT_TRUE(near(at(65, 55), kGreen));
    EXPECT_TRUE(near(at(75, 55), kBlack));  // 'x' has no cell
    EXPECT_TRUE(near(at(85, 55), kBlue));
    EXPECT_TRUE(near(at(55, 62), kBlack));
}

TEST_F(SdlRendererTest, TextLabelsDrawTintedGlyphsInsideTheirBox) {
    engine::LabelTTF* label = engine::LabelTTF::create("HH", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 100);
    label->setColor(Color3B(255, 0, 0));
    Scene* scene = Scene::create();
    scene->addChild(label);
    draw(scene);

    const Rect box = label->getBoundingBox();
    int red = 0, strayOutside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The half points aim at pixel centres. Here y = 0 becomes y 0.5 and so row 199, the
            // last one in the frame, where a plain 0 would fall outside.
            Color4B c = at(x + 0.5f, y + 0.5f);
            bool inside = box.containsPoint(Vec2(x + 0.5f, y + 0.5f));
            // Smoothed glyph edges mix with the black below, so only strong red is counted as ink.
            // Outside the box the test is stricter: any pixel that is not exactly black fails.
            if (inside && c.r > 200 && c.g < 40 && c.b < 40) ++red;
            if (!inside && !(c == kBlack)) ++strayOutside;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(strayOutside, 0);
}

TEST_F(SdlRendererTest, TexturesUploadOnceAndHiddenOrOutsideNodesAreNotDrawn) {
    engine::Texture2D* shared = quadrantTexture(40, 40);
    Scene* scene = Scene::create();
    Sprite* a = Sprite::createWithTexture(shared);
    a->setPosition(50, 50);
    Sprite* b = Sprite::createWithTexture(shared);
    b->setPosition(150, 150);
    Sprite* outside = Sprite::createWithTexture(shared);
    // The 40 point sprite spans 240 to 280 here, beyond the view that ends at 200. At x 215
    // further down it spans 195 to 235 and shows a strip of 5 points.
    outside->setPosition(260, 100);  // just past the right edge
    Sprite* hidden = Sprite::createWithTexture(shared);
    hidden->setPosition(100, 100);
    hidden->setVisible(false);
    Sprite* transparent = Sprite::createWithTexture(shared);
    transparent->setPosition(100, 100);
    transparent->setOpacity(0);
    for (Sprite* s : {a, b, outside, hidden, transparent}) scene->addChild(s);

    for (int frame = 0; frame < 3; ++frame) draw(scene);
    // The upload counter runs on over all frames, so it is 1 after three draws and five sprites on
    // one texture. The drawn and culled counters hold the last frame only: a and b are drawn.
    EXPECT_EQ(renderer_->stats().uploads, 1u);
    EXPECT_EQ(renderer_->stats().drawn, 2u);
    // The transparent one; the outside one is not even handed over (canShow tells the walk).
    EXPECT_EQ(renderer_->stats().culled, 1u);
    EXPECT_TRUE(near(at(100, 100), kBlack));

    // Moving into view draws it, with the copy already uploaded.
    outside->setPosition(215, 100);
    draw(scene);
    EXPECT_EQ(renderer_->stats().drawn, 3u);
    EXPECT_EQ(renderer_->stats().uploads, 1u);

    // A texture prepared ahead is uploaded then, once, and its first draw uploads nothing.
    engine::Texture2D* ahead = quadrantTexture(20, 20);
    // Asking twice shows that a texture which already has its copy is not uploaded again. The
    // total goes from 1 to 2 here and must still be 2 after the draw.
    renderer_->prepare(ahead);
    renderer_->prepare(ahead);
    EXPECT_EQ(renderer_->stats().uploads, 2u);
    Sprite* later = Sprite::createWithTexture(ahead);
    later->setPosition(200, 40);
    scene->addChild(later);
    draw(scene);
    EXPECT_EQ(renderer_->stats().drawn, 4u);
    EXPECT_EQ(renderer_->stats().uploads, 2u);
    // The sprite spans 190 to 210 across and 30 to 50 upwards, so this point lies in its top left
    // quarter, the red one.
    EXPECT_TRUE(near(at(195, 45), kRed));
}

TEST_F(SdlRendererTest, UploadedCopiesLiveNoLongerThanTheirTextureOrTheRenderer) {
    Scene* scene = Scene::create();
    Sprite* sprite = quadrantSprite(Vec2(100, 100));
    scene->addChild(sprite);
    draw(scene);
    // An extra reference keeps the texture alive past its sprite, so the moment of its death can
    // be chosen below.
    engine::RefPtr<engine::Texture2D> kept(sprite->getTexture());
    ASSERT_NE(kept->getBackendHandle(), nullptr);

    // The texture dies first: its copy goes with it, and the renderer forgets it.
    sprite->removeFromParent();
    // Added to the scene before the pool is drained, so the scene's reference keeps the new sprite
    // alive. Dropping kept and draining the pool then release what still held the old texture.
    scene->addChild(quadrantSprite(Vec2(100, 100)));
    kept.reset();
    engine::AutoreleasePool::shared().drain();
    draw(scene);
    EXPECT_TRUE(near(at(90, 110), kRed));

    // The renderer dies first: the texture's slot is emptied and a new renderer uploads afresh.
    engine::Texture2D* live = static_cast<Sprite*>(scene->getChildren().back())->getTexture();
    ASSERT_NE(live->getBackendHandle(), nullptr);
    // The director must let go of the renderer before it is replaced, since it was given a plain
    // pointer that would otherwise outlive its object.
    director().setRenderer(nullptr);
    renderer_ = std::make_unique<engine::SdlRenderer>(display_->renderer());
    EXPECT_EQ(live->getBackendHandle(), nullptr);
    // A new renderer knows neither viewport nor scale, so both are set again before it draws. Its
    // counters start from zero as well, which makes the upload count 1 although the texture had
    // been uploaded before.
    renderer_->setViewport(fit_.viewport(), fit_.pixelsPerPoint());
    director().setRenderer(renderer_.get());
    draw(scene);
    EXPECT_EQ(renderer_->stats().uploads, 1u);
    EXPECT_TRUE(near(at(110, 90), kWhite));
}

// Draws a turned texture and lets it die at once, while its quad may still wait in a batch.
class DyingTextureNode : public engine::Node {
  public:
    static DyingTextureNode* create(engine::Texture2D* texture) {
        auto* node = new DyingTextureNode(texture);
        return engine::createAutoreleased(node, node->init());
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override {
        // The texture is given up after the first draw, so a later frame finds none and draws
        // nothing.
        if (!texture_) return;
        // The turn by 30 degrees matters: turned pictures go through geometry and can be batched,
        // so the quad may still be undrawn when the reference is dropped on the next statement.
        renderer.drawTexture(texture_.get(), Rect(0, 0, 40, 40), engine::Size(40, 40),
                             world.concat(engine::AffineTransform::rotationDegrees(30)), kWhite, false,
                             false);
        texture_.reset();
    }

  private:
    explicit DyingTextureNode(engine::Texture2D* texture) : texture_(texture) {}
    engine::RefPtr<engine::Texture2D> texture_;
};

TEST_F(SdlRendererTest, ATextureThatDiesMidFrameIsDrawnBeforeItsCopyGoes) {
    // The scene needs a reference of its own, because the pool is drained before the director runs
    // the scene and would otherwise destroy it.
    engine::RefPtr<Scene> scene(Scene::create());
    DyingTextureNode* node = DyingTextureNode::create(quadrantTexture(40, 40));
    node->setPosition(80, 80);
    scene->addChild(node);
    engine::AutoreleasePool::shared().drain();  // the node holds the texture's only reference now
    draw(scene.get());
    EXPECT_EQ(renderer_->stats().drawn, 1u);
    // The quarter that lands on this point is not important. Any of the four colours proves that
    // the quad was drawn with its texels, while black would mean that it was lost.
    EXPECT_TRUE(near(at(100, 95), kRed) || near(at(100, 95), kGreen) || near(at(100, 95), kBlue) ||
                near(at(100, 95), kWhite));
}

class SdlRendererLetterboxTest : public RenderFixture {};

TEST_F(SdlRendererLetterboxTest, TheDesignAreaIsFittedAndBarsStayBlack) {
    struct Case {
        int outputW, outputH;
        engine::ResolutionPolicy policy;
        std::vector<std::pair<int, int>> bars;  // output pixels outside the design area
        std::pair<int, int> centre;             // output pixel of the design point (100, 100)
    };
    // At 400x200 the scale is 200 / 200 = 1 and the area starts at x 100, so design point (100,
    // 100) is pixel (200, 100). At 200x400 under fixed width the area fills the output from the
    // bottom up, which puts the same point at row 400 - 100 = 300.
    const std::vector<Case> cases = {
        // Wider than the design under fixed width: bars left and right.
        {400, 200, engine::ResolutionPolicy::FixedWidth, {{50, 100}, {350, 100}}, {200, 100}},
        // Taller than the design under fixed height: bars above and below.
        {200, 400, engine::ResolutionPolicy::FixedHeight, {{100, 50}, {100, 350}}, {100, 200}},
        // Taller under fixed width: no bars, the window shows more of the scene above.
        {200, 400, engine::ResolutionPolicy::FixedWidth, {}, {100, 300}},
        // Scaled up two times, same shape.
        {400, 400, engine::ResolutionPolicy::FixedHeight, {}, {200, 200}},
    };
    for (const Case& c : cases) {
        // The display has a fixed size, so each case needs a new one. Closing first and setting up
        // after keeps the pairs balanced with the SetUp before and the TearDown after the test
        // body.
        TearDown();
        SetUp();
        open(c.outputW, c.outputH, 200, 200, c.policy);
        Scene* scene = Scene::create();
        scene->addChild(engine::LayerColor::create(kGreen));
        Sprite* marker = Sprite::createWithTexture(solidTexture(4, 4, kRed));
        marker->setPosition(100, 100);
        scene->addChild(marker);
        draw(scene);
        const std::string what = std::to_string(c.outputW) + "x" + std::to_string(c.outputH);
        for (auto [x, y] : c.bars)
            EXPECT_TRUE(near(pixel(x, y), kBlack)) << what << " bar at " << x << "," << y;
        EXPECT_TRUE(near(pixel(c.centre.first, c.centre.second), kRed)) << what;
        // The marker is 4 points wide, at most 8 pixels here, so a pixel 20 to the right of and
        // below the middle of the output shows the green layer in every case.
        EXPECT_TRUE(near(pixel(c.outputW / 2 + 20, c.outputH / 2 + 20), kGreen)) << what;
    }
}

}  // namespace

// Atlas tests run on the software renderer too: its geometry path samples the atlas as a GL renderer
// would, and its pixels are pinned.
class SdlRendererAtlasTest : public SdlRendererTest {
  protected:
    // Two pictures alternate, upright and turned, with one too large for the atlas among them.
    Scene* mixedScene() {
        Scene* scene = Scene::create();
        engine::Texture2D* quadrants = quadrantTexture(30, 30);
        engine::Texture2D* solid = solidTexture(24, 24, Color4B(40, 200, 90, 255));
        // The first three sprites are upright in one row, the other three turned by 55, 65 and 75
        // degrees in another. Neighbours use different pictures, so without an atlas no two of
        // them can share a batch.
        for (int i = 0; i < 6; ++i) {
            Sprite* sprite = Sprite::createWithTexture(i % 2 ? solid : quadrants);
            sprite->setPosition(30 + 28 * i, i < 3 ? 60 : 140);
            sprite->setRotation(i < 3 ? 0 : 25 + 10 * i);
            sprite->setFlipX(i == 4);
            scene->addChild(sprite);
        }
        // With 300 pixels it is wider than the 256 an atlas takes, so it keeps a texture of its
        // own and ends the batch before it.
        Sprite* wide = Sprite::createWithTexture(solidTexture(300, 10, Color4B(250, 250, 0, 255)));
        wide->setPosition(100, 100);
        wide->setRotation(5);
        scene->addChild(wide);
        return scene;
    }

    // Copies the frame out as 40000 colours row by row, because the next draw frees the surface it
    // was read from.
    std::vector<Color4B> frame() const {
        std::vector<Color4B> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(pixel(x, y));
        return pixels;
    }
};

TEST_F(SdlRendererAtlasTest, MixedPicturesDrawAsWithTexturesOfTheirOwnInFewerCalls) {
    ASSERT_FALSE(renderer_->atlasEnabled());  // the software renderer's default
    Scene* scene = mixedScene();
    draw(scene);
    // The reference picture, taken before the switch. Both atlas frames are compared with it pixel
    // by pixel.
    const std::vector<Color4B> separate = frame();
    const unsigned separateBatches = renderer_->stats().batches;

    renderer_->setAtlasEnabled(true);
    // Pictures new after the atlas was first read in a frame wait for the next frame to join it.
    std::vector<unsigned> batches;
    std::vector<std::vector<Color4B>> frames;
    // In the first frame only the quadrant picture is in the atlas, so the turned sprites, solid,
    // quadrants, solid, still alternate between textures and take three batches. In the second
    // frame both pictures are there and the three share one.
    for (int i = 0; i < 2; ++i) {
        draw(scene);
        batches.push_back(renderer_->stats().batches);
        frames.push_back(frame());
    }
    EXPECT_EQ(renderer_->stats().uploads, 6u);  // 3 before, 3 again after the switch
    EXPECT_EQ(renderer_->stats().drawn, 7u);
    EXPECT_EQ(separateBatches, 7u);
    EXPECT_EQ(batches[0], 7u);  // the solid picture was new once the atlas had been read
    // Three upright copies, then the three turned ones in one batch, then the large picture's own.
    EXPECT_EQ(batches[1], 5u);

    for (const std::vector<Color4B>& atlas : frames) {
        int differing = 0;
        for (size_t i = 0; i < atlas.size(); ++i) {
            // Edges of turned quads are blended, so their pixels may differ by rounding only.
            if (!near(atlas[i], separate[i], 2)) ++differing;
        }
        EXPECT_EQ(differing, 0);
    }
}

// Draws a turned picture and lets it die at once, then draws a new picture of the same size, which
// takes the dead one's place in the atlas while the first quad may still wait in a batch.
class ReplacingTextureNode : public engine::Node {
  public:
    static ReplacingTextureNode* create(engine::Texture2D* first, engine::Texture2D* second) {
        auto* node = new ReplacingTextureNode(first, second);
        return engine::createAutoreleased(node, node->init());
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override {
        // Moves by dx first and then turns about the moved origin, so both quads have the same
        // shape and lie 80 points apart.
        const auto turned = [&](float dx) {
            return world.concat(engine::AffineTransform::translation(dx, 0))
                .concat(engine::AffineTransform::rotationDegrees(20));
        };
        if (first_) {
            renderer.drawTexture(first_.get(), Rect(0, 0, 30, 30), engine::Size(30, 30), turned(0), kWhite,
                                 false, false);
            // Dropping the last reference frees the picture's place in the atlas while its quad
            // may be waiting. The next call draws a picture of equal size that can move into that
            // place.
            first_.reset();
        }
        renderer.drawTexture(second_.get(), Rect(0, 0, 30, 30), engine::Size(30, 30), turned(80), kWhite,
                             false, false);
    }

  private:
    ReplacingTextureNode(engine::Texture2D* first, engine::Texture2D* second)
        : first_(first), second_(second) {}
    engine::RefPtr<engine::Texture2D> first_;
    engine::RefPtr<engine::Texture2D> second_;
};

TEST_F(SdlRendererAtlasTest, APictureThatDiesMidFrameKeepsItsTexelsUntilDrawn) {
    renderer_->setAtlasEnabled(true);
    engine::RefPtr<Scene> scene(Scene::create());
    ReplacingTextureNode* node =
        ReplacingTextureNode::create(solidTexture(30, 30, kRed), solidTexture(30, 30, kBlue));
    node->setPosition(40, 80);
    scene->addChild(node);
    engine::AutoreleasePool::shared().drain();  // the node holds the first picture's only reference
    draw(scene.get());
    // The two probes lie at the same spot of their quads, 80 points apart. If the second picture
    // had overwritten the first before its batch was drawn, this one would be blue.
    EXPECT_TRUE(near(at(57, 90), kRed));
    EXPECT_TRUE(near(at(137, 90), kBlue));
}

TEST(SdlTextureAtlas, SpaceOfRemovedPicturesIsReused) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The smallest atlas: one picture of the largest size fills it.
        auto atlas = engine::SdlTextureAtlas::create(renderer, 258);
        ASSERT_TRUE(atlas);
        SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* tooLarge = SDL_CreateRGBSurfaceWithFormat(0, 257, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* otherFormat = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);

        engine::SdlTextureAtlas::Slot first, second, rejected;
        ASSERT_TRUE(atlas->add(large, first));
        EXPECT_EQ(first.pixels.x, 1);  // inside its repeated edge
        EXPECT_EQ(first.pixels.y, 1);
        // The large picture leaves no room even for 20x20 pixels. Once it is removed, the same
        // surface fits and gets the same corner, so the space is really given back.
        EXPECT_FALSE(atlas->add(small, second));
        EXPECT_FALSE(atlas->add(tooLarge, rejected));
        EXPECT_FALSE(atlas->add(otherFormat, rejected));
        atlas->remove(first);
        EXPECT_TRUE(atlas->add(small, second));
        EXPECT_EQ(second.pixels.x, 1);

        // The surfaces stay the test's own, whether add took them or not, and are freed here.
        for (SDL_Surface* s : {large, small, tooLarge, otherFormat}) SDL_FreeSurface(s);
    }
    // The block above has ended, so the atlas is gone before the renderer it was created with, and
    // the renderer goes before the surface it draws on.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(SdlRendererTest, AnOpaquePictureBlendsWheneverItIsDrawnTranslucent) {
    Scene* scene = Scene::create();
    scene->addChild(engine::LayerColor::create(kGreen, 200, 200));
    engine::Texture2D* red = solidTexture(40, 40, kRed);
    // Turned, so both go through geometry and would share a batch.
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = Sprite::createWithTexture(red);
        sprite->setPosition(50 + 100 * i, 100);
        sprite->setRotation(30);
        // The texture is opaque, so whether to blend cannot be decided from it alone. If it were,
        // the left sprite would come out solid red and not as 128 red over 127 green. The second
        // sprite shares texture and geometry path, and must stay fully red beside the first.
        sprite->setOpacity(i == 0 ? 128 : 255);
        scene->addChild(sprite);
    }
    draw(scene);
    EXPECT_TRUE(near(at(50, 100), Color4B(128, 127, 0, 255), 4));
    EXPECT_TRUE(near(at(150, 100), kRed));
}
