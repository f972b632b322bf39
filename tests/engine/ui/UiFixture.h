/*
 * Common ground for the UI tests: fresh UI singletons for each test, touches given as world
 * points, and a renderer that records calls instead of drawing. Test classes derive from UiTest
 * and must call its SetUp and TearDown from their own. Drawing tests hand a RecordingRenderer to
 * the director, run a frame and then look through its lists, which are in drawing order.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "support/EngineTest.h"

// The engine fixture, with the layout reader and the animation manager dropped around each test,
// and touches sent through the director's dispatcher as the backend sends them.
class UiTest : public EngineTest {
  protected:
    static constexpr const char* kDialog = "ui/Dialog_UI.ExportJson";

    void SetUp() override {
        resetUi();
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The singletons go first, while the engine that their layouts and trees belong to is
        // still up.
        resetUi();
        EngineTest::TearDown();
    }
    static void resetUi() {
        engine::LayoutReader::destroyInstance();
        engine::LayoutAnimationManager::destroyInstance();
    }

    engine::TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    // One finger is one id: began, moved and ended must carry the same id to form a single touch.
    void began(engine::Vec2 p, int id = 0) { touches().handleTouchBegan(id, p); }
    void moved(engine::Vec2 p, int id = 0) { touches().handleTouchMoved(id, p); }
    void ended(engine::Vec2 p, int id = 0) { touches().handleTouchEnded(id, p); }
    void tap(engine::Vec2 p) {
        began(p);
        ended(p);
    }
};

// Keeps what the node tree asked to draw.
struct RecordingRenderer : engine::Renderer {
    struct Picture {
        // Borrowed: a recorded picture can be used only as long as its texture lives.
        const engine::Texture2D* texture;
        engine::Rect source;
        engine::Size size;
        engine::AffineTransform world;
        engine::Color4B tint;
    };
    struct Fill {
        engine::Rect local;
        engine::AffineTransform world;
        engine::Color4B colour;
    };
    std::vector<Picture> pictures;
    std::vector<Fill> fills;
    // Keeps the pushed clips after they are popped. A clipDepth of 0 after a frame shows that
    // pushes and pops were balanced.
    std::vector<engine::Rect> clips;
    int clipDepth = 0;
    int maxClipDepth = 0;

    void drawTexture(const engine::Texture2D* texture, const engine::Rect& source, const engine::Size& size,
                     const engine::AffineTransform& world, engine::Color4B tint, bool, bool) override {
        pictures.push_back({texture, source, size, world, tint});
    }
    void fillRect(const engine::Rect& local, const engine::AffineTransform& world,
                  engine::Color4B colour) override {
        fills.push_back({local, world, colour});
    }
    void pushClip(const engine::Rect& worldRect) override {
        clips.push_back(worldRect);
        // The depth is raised before the comparison, so the maximum includes the clip just pushed.
        maxClipDepth = std::max(maxClipDepth, ++clipDepth);
    }
    void popClip() override { --clipDepth; }
    // Leaves both depth values alone, so an unbalanced push still shows after clearing.
    void clear() {
        pictures.clear();
        fills.clear();
        clips.clear();
    }
    // Draws of one texture, by its source name ending.
    std::vector<Picture> of(const std::string& suffix) const {
        std::vector<Picture> found;
        for (const Picture& p : pictures) {
            const std::string& source = p.texture->getSource();
            // The length test must come first: for a name shorter than the suffix the unsigned
            // subtraction would wrap round.
            if (source.size() >= suffix.size() &&
                source.compare(source.size() - suffix.size(), suffix.size(), suffix) == 0)
                found.push_back(p);
        }
        return found;
    }
};
