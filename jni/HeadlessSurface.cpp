/*
 * Answers the native entry's surface events by keeping a software renderer in memory and lending
 * it to the director. A created or resized surface goes through open, which closes the old one
 * first; the end of a run only closes. beforeFrame has to run ahead of a frame, because it updates
 * the fit that the point mapping reads too.
 */
#include "HeadlessSurface.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

void HeadlessSurface::install(engine::NativeEntry& entry) {
    entry.setSurfaceListener([this](engine::NativeEntry::SurfaceEvent event, int width, int height) {
        onSurface(event, width, height);
    });
    entry.setPointMapping([this](engine::Vec2 pixel) { return fit_.outputToDesign(pixel); });
}

void HeadlessSurface::onSurface(engine::NativeEntry::SurfaceEvent event, int width, int height) {
    using Event = engine::NativeEntry::SurfaceEvent;
    switch (event) {
        case Event::ContextCreated:
            open(width, height);
            break;
        case Event::Resized:
            // A memory surface has one size: draw on a new one, uploading the pictures again.
            engine::TextureCache::getInstance().releaseBackendHandles();
            open(width, height);
            break;
        case Event::RunEnded:
            close();
            break;
    }
}

void HeadlessSurface::open(int width, int height) {
    close();
    std::string error;
    display_ = engine::SdlDisplay::openHeadless(width, height, error);
    if (!display_) {
        engine::log("surface: cannot draw %d x %d pixels in memory (%s); frames are not drawn", width, height,
                    error.c_str());
        return;
    }
    renderer_ = std::make_unique<engine::SdlRenderer>(display_->renderer());
    fit_ = engine::DesignFit();
    engine::Director::getInstance().setRenderer(renderer_.get());
}

void HeadlessSurface::close() {
    // The director holds a plain pointer, so it is cleared before the renderer dies; the renderer
    // goes before the display it was built on.
    if (engine::Director* director = engine::Director::existingInstance()) director->setRenderer(nullptr);
    renderer_.reset();
    display_.reset();
}

void HeadlessSurface::beforeFrame() {
    // open sets both pointers or neither, so this check covers renderer_ too.
    if (!display_) return;
    int width = 0, height = 0;
    display_->outputSize(width, height);
    if (fit_.update(engine::Director::getInstance(), width, height))
        renderer_->setViewport(fit_.viewport(), fit_.pixelsPerPoint());
}
