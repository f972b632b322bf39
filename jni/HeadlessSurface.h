#pragma once

#include <memory>

#include "engine/backend/DesignFit.h"
#include "engine/backend/SdlDisplay.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/host/NativeEntry.h"

// The drawing of the library built for the desktop: each graphics context the platform reports
// is a software renderer on a surface in memory of the surface's size, so the library runs whole
// without a display. What it draws is never shown; frames are drawn all the same.
class HeadlessSurface {
  public:
    // Installs itself as the native entry's surface listener and point mapping.
    void install(engine::NativeEntry& entry);
    // Fits the design area to the surface before a frame (the application picks its design
    // resolution at launch).
    void beforeFrame();

  private:
    void onSurface(engine::NativeEntry::SurfaceEvent event, int width, int height);
    void open(int width, int height);
    void close();

    std::unique_ptr<engine::SdlDisplay> display_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::DesignFit fit_;
};
