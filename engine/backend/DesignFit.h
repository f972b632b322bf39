#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"

namespace engine {

// A rectangle of output pixels, origin top left, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const PixelRect& o) const { return !(*this == o); }
    bool isEmpty() const { return w <= 0 || h <= 0; }
};

// Places the design area in the drawable output. Under its policy the design area normally fills
// the whole output (the free side shows more of the scene). When the output's shape is such that
// the policy would cut the design area itself (a fixed-width design in a window wider than the
// design's shape, a fixed-height one in a taller window), the area is letterboxed instead: the
// largest part of the output of the design's shape, centred, with bars beside it.
class DesignFit {
  public:
    static PixelRect fit(int outputWidth, int outputHeight, const Size& design, ResolutionPolicy policy);

    // Refits to the output and the director's design resolution; gives the director the fitted
    // frame size when it differs. An empty output (a minimised window) keeps the last fit.
    // Returns true when the fit changed.
    bool update(Director& director, int outputWidth, int outputHeight);

    const PixelRect& viewport() const { return viewport_; }
    // Output pixels per design point.
    float pixelsPerPoint() const { return scale_; }
    // An output pixel (origin top left) to a design point of the scene (origin bottom left).
    Vec2 outputToDesign(Vec2 pixel) const;

  private:
    PixelRect viewport_;
    float scale_ = 1;
};

}  // namespace engine
