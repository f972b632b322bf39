#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

// Where frames are drawn: a window with the best renderer SDL offers (hardware-accelerated when it
// can, the software renderer otherwise), or no window at all: the software renderer on a surface
// in memory (headless runs and tests), or an accelerated renderer drawing into a texture of a
// hidden window (benchmarks). Creation returns null and says why in `error`.
class SdlDisplay {
  public:
    enum class RendererChoice {
        Best,         // accelerated when SDL offers it, else software
        Accelerated,  // accelerated only (OpenGL or OpenGL ES; Mesa's llvmpipe counts)
        Software,
    };

    // `width` x `height` in window coordinates; resizable. Fails when SDL has no real display to put
    // a window on (its `offscreen` or `dummy` video driver, which SDL picks silently without one).
    static std::unique_ptr<SdlDisplay> openWindow(const std::string& title, int width, int height,
                                                  RendererChoice choice, std::string& error);
    // Needs no video driver.
    static std::unique_ptr<SdlDisplay> openHeadless(int width, int height, std::string& error);
    static std::unique_ptr<SdlDisplay> openAcceleratedOffscreen(int width, int height, std::string& error);

    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Null without a visible window.
    SDL_Window* window() const { return presentsToWindow_ ? window_ : nullptr; }
    // SDL's name of the renderer ("software", "opengl", ...).
    std::string rendererName() const;

    // The drawable size in pixels (larger than the window size on high-density screens).
    void outputSize(int& width, int& height) const;
    // A point in window coordinates (mouse events) to output pixels.
    Vec2 windowToOutput(Vec2 point) const;
    // The window size in window coordinates (the output size without a window).
    Size windowSize() const;

    // Shows the frame drawn so far (a window), or finishes drawing it (no window).
    void present();
    // The pixels drawn so far, RGBA32; the caller frees the surface. Null on failure.
    SDL_Surface* readPixels() const;
    // Writes what readPixels gives as a PNG file.
    bool savePng(const std::string& path, std::string& error) const;

  private:
    SdlDisplay() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Texture* target_ = nullptr;   // offscreen accelerated target
    bool presentsToWindow_ = false;
    bool videoStarted_ = false;
};

}  // namespace engine
