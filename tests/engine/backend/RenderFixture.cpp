/*
 * Builds a headless display, a renderer and a fitted design area for tests, draws scenes on them
 * and keeps the last frame as a surface to look colours up in. A test calls open, then draw, then
 * at or pixel, which read the copy made by the latest draw. The objects depend on each other, so
 * they are taken down in the reverse order of their making.
 */
#include "RenderFixture.h"

#include <cmath>
#include <cstdlib>

#include "engine/host/Shutdown.h"

using engine::Color4B;

void RenderFixture::TearDown() {
    if (frame_) SDL_FreeSurface(frame_);
    // Cleared because a test may call TearDown and SetUp itself to start over, and a second free
    // of the same surface must not follow.
    frame_ = nullptr;
    director().setRenderer(nullptr);
    // The textures go while the renderer that made them still exists.
    engine::shutdown();
    renderer_.reset();
    display_.reset();
    EngineTest::TearDown();
}

void RenderFixture::open(int outputWidth, int outputHeight, float designWidth, float designHeight,
                         engine::ResolutionPolicy policy) {
    // SDL reads this hint when a renderer is created, so it has to come before the display is
    // opened.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::string error;
    display_ = engine::SdlDisplay::openHeadless(outputWidth, outputHeight, error);
    ASSERT_TRUE(display_) << error;
    renderer_ = std::make_unique<engine::SdlRenderer>(display_->renderer());
    director().setDesignResolutionSize(designWidth, designHeight, policy);
    // The design size must already be set, since update takes it from the director, and the
    // viewport can be passed on only after this fit.
    fit_.update(director(), outputWidth, outputHeight);
    renderer_->setViewport(fit_.viewport(), fit_.pixelsPerPoint());
    director().setRenderer(renderer_.get());
}

void RenderFixture::draw(engine::Scene* scene) {
    if (scene && director().getRunningScene() != scene) director().runWithScene(scene);
    // A step of zero seconds draws the scene without moving time on, so repeated draws show the
    // same state.
    director().step(0);
    display_->present();
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = display_->readPixels();
    ASSERT_NE(frame_, nullptr);
}

Color4B RenderFixture::pixel(int x, int y) const {
    // Outside the frame the answer is a colour with alpha 4, which is far from every opaque
    // colour. Its 1, 2, 3 alone would pass for black within the usual tolerance of 3.
    if (!frame_ || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) return Color4B(1, 2, 3, 4);
    const auto* row = static_cast<const Uint8*>(frame_->pixels) + y * frame_->pitch;
    const Uint8* p = row + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Design y runs upwards and rows run downwards, so y is taken from the viewport's bottom edge. In
// a 200x200 output at scale 1, (90, 110) is column 90, row 90. A y of 0 gives row 200, just
// outside the frame.
Color4B RenderFixture::at(float x, float y) const {
    const engine::PixelRect& vp = fit_.viewport();
    const float s = fit_.pixelsPerPoint();
    return pixel(static_cast<int>(std::floor(vp.x + x * s)),
                 static_cast<int>(std::floor(vp.y + vp.h - y * s)));
}

namespace {
SDL_Surface* makeSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

void fill(SDL_Surface* surface, int x, int y, int w, int h, Color4B c) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
}
}  // namespace

engine::Texture2D* RenderFixture::quadrantTexture(int w, int h) {
    SDL_Surface* surface = makeSurface(w, h);
    fill(surface, 0, 0, w / 2, h / 2, Color4B(255, 0, 0, 255));
    // The right and lower parts take the remainder, so odd sizes are covered in full: a width of 5
    // splits into 2 and 3.
    fill(surface, w / 2, 0, w - w / 2, h / 2, Color4B(0, 255, 0, 255));
    fill(surface, 0, h / 2, w / 2, h - h / 2, Color4B(0, 0, 255, 255));
    fill(surface, w / 2, h / 2, w - w / 2, h - h / 2, Color4B(255, 255, 255, 255));
    return engine::Texture2D::createWithSurface(surface);
}

engine::Texture2D* RenderFixture::solidTexture(int w, int h, Color4B colour) {
    SDL_Surface* surface = makeSurface(w, h);
    fill(surface, 0, 0, w, h, colour);
    return engine::Texture2D::createWithSurface(surface);
}

testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance) {
    // A difference equal to the tolerance still passes: with 3, a value of 125 matches 128 and 124
    // does not. Alpha counts like the colour channels.
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return testing::AssertionFailure()
               << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << ") where (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ", " << int(expected.a) << ") was expected";
    }
    return testing::AssertionSuccess();
}
