#pragma once

#include <string>
#include <vector>

#include "engine/scene/Renderer.h"

namespace engine {
class SdlRenderer;
}

// What each frame costs on the engine thread, in CPU time (--frame-times): the update (the
// director's frame without its drawing: actions, scheduler, the game's own frame), the scene walk
// with its draw submission, and the whole frame (with the input before it and the present after
// it; screenshots and the autoplay player's choices left out). Row 0 is the launch,
// which with --level also builds the level. Rows are kept in memory and written at the end, so the
// recording costs no file work during the run.
class FrameTimes {
  public:
    // The calling thread's CPU time in milliseconds.
    static double threadCpuMs();

    // Room for that many rows, so that recording a frame allocates nothing.
    void reserve(unsigned long frames) { rows_.reserve(frames + 1); }
    void beginFrame(unsigned long frame);
    // Around the director's frame, which draws inside it.
    void beginStep();
    void endStep();
    void beginDraw();
    // `drawn` and `culled` are the renderer's quad counts of the frame.
    void endDraw(unsigned drawn, unsigned culled);
    void endFrame();
    // Around work of the frame that stands in for the person playing (the autoplay player's
    // choice of touches): left out of the frame's total.
    void beginLeftOut();
    void endLeftOut();

    // A header line, then one line per frame: frame, update, draw and total milliseconds, quads drawn
    // and culled. False with the reason in `error` when the file cannot be written.
    bool write(const std::string& path, std::string& error) const;

  private:
    struct Row {
        unsigned long frame = 0;
        double update = 0;
        double draw = 0;
        double total = 0;
        unsigned drawn = 0;
        unsigned culled = 0;
    };

    std::vector<Row> rows_;
    Row row_;
    double frameStart_ = 0;
    double stepStart_ = 0;
    double drawStart_ = 0;
    double leftOutStart_ = 0;
    double leftOut_ = 0;
};

// Passes everything to the SDL renderer and tells the frame times when a frame's drawing begins and
// ends (the director brackets its scene walk with beginFrame and endFrame).
class TimedRenderer : public engine::Renderer {
  public:
    TimedRenderer(engine::SdlRenderer& renderer, FrameTimes& times) : renderer_(renderer), times_(times) {}

    void beginFrame() override;
    void endFrame() override;
    int maxTextureSide() const override;
    void drawTexture(const engine::Texture2D* texture, const engine::Rect& sourcePixels,
                     const engine::Size& size, const engine::AffineTransform& world, engine::Color4B tint,
                     bool flipX, bool flipY) override;
    void fillRect(const engine::Rect& local, const engine::AffineTransform& world,
                  engine::Color4B colour) override;
    bool canShow(const engine::Rect& local, const engine::AffineTransform& world) const override;
    void prepare(engine::Texture2D* texture) override;
    void pushClip(const engine::Rect& worldRect) override;
    void popClip() override;

  private:
    engine::SdlRenderer& renderer_;
    FrameTimes& times_;
};
