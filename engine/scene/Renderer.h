#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// What the node tree draws through. Coordinates given to a renderer are design points in the
// scene's space (origin bottom left, y up); the backend maps them to pixels. The director calls
// beginFrame, visits the running scene, then endFrame. A headless run installs no renderer.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}

    // The longest side, in pixels, of a texture the renderer can hold; 0 when it sets no limit.
    // Pictures larger than this are refused before they are decoded.
    virtual int maxTextureSide() const { return 0; }

    // Draws the texels `sourcePixels` of the texture (pixel rectangle, origin top left as in the
    // picture) stretched over the local rectangle (0, 0, size), placed by `world`. `tint` multiplies
    // the texels (alpha included). Flips mirror the picture inside that rectangle.
    virtual void drawTexture(const Texture2D* texture, const Rect& sourcePixels, const Size& size,
                             const AffineTransform& world, Color4B tint, bool flipX, bool flipY) = 0;
    // False only when nothing drawn inside the local rectangle, placed by `world`, could be seen:
    // it lies wholly outside the area drawn to (the clip included). A subtree that fits inside
    // such a rectangle need not be walked.
    virtual bool canShow(const Rect& local, const AffineTransform& world) const {
        (void)local;
        (void)world;
        return true;
    }
    // Makes the texture ready to draw now (a renderer that keeps its own copy uploads it), so that
    // its first draw does no more than draw.
    virtual void prepare(Texture2D* texture) { (void)texture; }
    // Fills a local rectangle placed by `world`.
    virtual void fillRect(const Rect& local, const AffineTransform& world, Color4B colour) = 0;

    // Clipping nests: everything drawn until the matching popClip is limited to the intersection of
    // the pushed world-space rectangles.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
