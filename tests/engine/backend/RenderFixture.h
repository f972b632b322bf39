#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/DesignFit.h"
#include "engine/backend/SdlDisplay.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

// Draws scenes headless with the software renderer (whose pixels are the same on every machine)
// and reads the frame back.
class RenderFixture : public EngineTest {
  protected:
    void TearDown() override;

    // An output of the given pixels for a design area of the given points.
    void open(int outputWidth, int outputHeight, float designWidth, float designHeight,
              engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth);
    // Runs the scene (if new) and draws one frame, then reads it back.
    void draw(engine::Scene* scene);
    // The colour drawn at a design point (the pixel whose area holds it).
    engine::Color4B at(float x, float y) const;
    // The colour of an output pixel.
    engine::Color4B pixel(int x, int y) const;

    // A texture of w x h pixels with its quadrants in four colours: top left red, top right green,
    // bottom left blue, bottom right white (as the picture is seen, top row first).
    static engine::Texture2D* quadrantTexture(int w, int h);
    static engine::Texture2D* solidTexture(int w, int h, engine::Color4B colour);

    std::unique_ptr<engine::SdlDisplay> display_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::DesignFit fit_;
    SDL_Surface* frame_ = nullptr;
};

// Colours compare within a tolerance, for blending and edge rounding.
testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 3);
