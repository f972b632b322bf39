/*
 * Measures how much CPU time each frame takes and writes the results as text rows. The caller
 * brackets the whole frame and the director's step, while TimedRenderer, given to the director in
 * place of the real renderer, brackets the drawing inside that step. The marks are readings of the
 * calling thread's own clock, so both ends of a bracket must be taken on the same thread. A start
 * mark of 0 means that no bracket is open.
 */
#include "FrameTimes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/backend/SdlRenderer.h"

double FrameTimes::threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FrameTimes::beginFrame(unsigned long frame) {
    row_ = Row();
    row_.frame = frame;
    frameStart_ = threadCpuMs();
    stepStart_ = 0;
    drawStart_ = 0;
    leftOutStart_ = 0;
    leftOut_ = 0;
}

void FrameTimes::beginStep() {
    stepStart_ = threadCpuMs();
}

void FrameTimes::endStep() {
    // The drawing ran inside the step, so its time comes out again: a step of 5 ms with 3 ms of
    // drawing leaves an update of 2 ms. endDraw must have run before this.
    if (stepStart_ > 0) row_.update += threadCpuMs() - stepStart_ - row_.draw;
    stepStart_ = 0;
}

void FrameTimes::beginDraw() {
    drawStart_ = threadCpuMs();
}

void FrameTimes::endDraw(unsigned drawn, unsigned culled) {
    if (drawStart_ > 0) row_.draw += threadCpuMs() - drawStart_;
    drawStart_ = 0;
    row_.drawn += drawn;
    row_.culled += culled;
}

void FrameTimes::beginLeftOut() {
    leftOutStart_ = threadCpuMs();
}

void FrameTimes::endLeftOut() {
    if (leftOutStart_ > 0) leftOut_ += threadCpuMs() - leftOutStart_;
    leftOutStart_ = 0;
}

void FrameTimes::endFrame() {
    row_.total = threadCpuMs() - frameStart_ - leftOut_;
    rows_.push_back(row_);
}

bool FrameTimes::write(const std::string& path, std::string& error) const {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    std::fputs("# frame update_ms draw_ms total_ms drawn culled\n", file);
    for (const Row& row : rows_) {
        std::fprintf(file, "%lu %.4f %.4f %.4f %u %u\n", row.frame, row.update, row.draw, row.total,
                     row.drawn, row.culled);
    }
    // A failed fprintf leaves the stream's error flag set, while a full disk may show only when
    // fclose flushes the buffer. fclose stands first in the condition below, so the file is closed
    // in either case.
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void TimedRenderer::beginFrame() {
    times_.beginDraw();
    renderer_.beginFrame();
}

void TimedRenderer::endFrame() {
    renderer_.endFrame();
    // The renderer finishes first, so the time of its own endFrame counts as drawing.
    times_.endDraw(renderer_.stats().drawn, renderer_.stats().culled);
}

int TimedRenderer::maxTextureSide() const {
    return renderer_.maxTextureSide();
}

void TimedRenderer::drawTexture(const engine::Texture2D* texture, const engine::Rect& sourcePixels,
                                const engine::Size& size, const engine::AffineTransform& world,
                                engine::Color4B tint, bool flipX, bool flipY) {
    renderer_.drawTexture(texture, sourcePixels, size, world, tint, flipX, flipY);
}

void TimedRenderer::fillRect(const engine::Rect& local, const engine::AffineTransform& world,
                             engine::Color4B colour) {
    renderer_.fillRect(local, world, colour);
}

bool TimedRenderer::canShow(const engine::Rect& local, const engine::AffineTransform& world) const {
    return renderer_.canShow(local, world);
}

void TimedRenderer::prepare(engine::Texture2D* texture) {
    renderer_.prepare(texture);
}

void TimedRenderer::pushClip(const engine::Rect& worldRect) {
    renderer_.pushClip(worldRect);
}

void TimedRenderer::popClip() {
    renderer_.popClip();
}
