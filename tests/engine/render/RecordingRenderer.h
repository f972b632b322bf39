/*
 * Stands in for a real renderer by appending the arguments of each texture draw to a list, in call
 * order. Fills and clips are accepted but leave no trace.
 */
#pragma once

#include <vector>

#include "engine/scene/Renderer.h"

// Keeps every texture draw so a test can check what a node asked for.
struct RecordingRenderer : engine::Renderer {
    // The texture is a borrowed pointer, so it must not be followed once the texture is gone.
    struct Draw {
        const engine::Texture2D* texture;
        engine::Rect source;
        engine::Size size;
        engine::AffineTransform world;
        engine::Color4B tint;
        bool flipX, flipY;
    };
    // Grows over successive visits until the test clears it.
    std::vector<Draw> draws;

    void drawTexture(const engine::Texture2D* texture, const engine::Rect& source, const engine::Size& size,
                     const engine::AffineTransform& world, engine::Color4B tint, bool flipX,
                     bool flipY) override {
        draws.push_back({texture, source, size, world, tint, flipX, flipY});
    }
    void fillRect(const engine::Rect&, const engine::AffineTransform&, engine::Color4B) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
};
