#pragma once

#include <SDL.h>

#include <string>

#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"

// Engine fixture (it starts and ends with empty armature and texture caches) with a way to make
// pictures that need no file.
class ArmatureFixture : public EngineTest {
  protected:
    static void addPicture(const std::string& key, int w, int h) {
        engine::TextureCache::getInstance().addSurface(
            key, SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    }
};
