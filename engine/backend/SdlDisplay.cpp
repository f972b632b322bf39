/*
 * Three factories build one display object, and the other methods then work on whichever handles
 * it holds. Each factory checks the size, creates the empty object and fills in its handles step
 * by step, so an early return destroys the object and the destructor releases just what was made.
 * Afterwards the set handles decide the behaviour: a target texture, an in-memory surface, or else
 * the window's own renderer output. Frames are drawn through the renderer, finished by present,
 * and can be read back as pixels or saved as PNG.
 */
#include "engine/backend/SdlDisplay.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// SDL counts these starts, so each success must be matched by one SDL_QuitSubSystem. The callers
// note that debt in videoStarted_ for the destructor.
bool startVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// Shrinks a window that would not fit the screen's usable area, keeping its shape.
void fitToScreen(int& width, int& height) {
    SDL_Rect usable;
    // Leaves the size as asked when the bounds of display 0 are unknown or empty, rather than
    // scaling by a meaningless factor.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leaves room for the window's frame.
    const double room = 0.92;
    // The tighter side decides, and 1.0 keeps small windows from growing. A 1080 x 1920 request on
    // a 1920 x 1080 area gives min(1, 1.64, 0.5175) = 0.5175, so the window opens at 558 x 993.
    // The divisions rely on validSize having refused zero sizes.
    const double scale = std::min({1.0, room * usable.w / width, room * usable.h / height});
    if (scale >= 1.0) return;
    // Truncation could take the short side of a very long, thin window to 0, so each side keeps at
    // least one pixel.
    const int fittedW = std::max(1, static_cast<int>(width * scale));
    const int fittedH = std::max(1, static_cast<int>(height * scale));
    log("SdlDisplay: a %d x %d window does not fit the screen; opening it at %d x %d", width, height, fittedW,
        fittedH);
    width = fittedW;
    height = fittedH;
}

// SDL's video drivers that draw nowhere a person can see.
bool driverHasNoDisplay(const char* driver) {
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool validSize(int width, int height, std::string& error) {
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) return true;
    error = "the size must be between 1 x 1 and 16384 x 16384 pixels";
    return false;
}
}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::openWindow(const std::string& title, int width, int height,
                                                   RendererChoice choice, std::string& error) {
    // Must come first: fitToScreen divides by both sides.
    if (!validSize(width, height, error)) return nullptr;
    // Batching is only on by default when no render driver was asked for; we never touch the
    // graphics state behind SDL's back, so it is always safe.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    if (!startVideo(error)) return nullptr;
    // Set right after the start succeeds, so that each later return, failed or not, has the
    // destructor stop the subsystem again.
    display->videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name does not count as "no display", so inside this branch the name can be
    // joined to the message.
    if (driverHasNoDisplay(driver)) {
        error = std::string("there is no display: SDL chose its '") + driver + "' video driver";
        return nullptr;
    }
    fitToScreen(width, height);
    display->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!display->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Best tries accelerated and then software, Accelerated stops after the first attempt, and
    // Software goes straight to the second.
    if (choice != RendererChoice::Software) {
        display->renderer_ =
            SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!display->renderer_ && choice != RendererChoice::Accelerated)
        display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!display->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Set last: from here on window() hands out the window, and present and windowSize use it.
    display->presentsToWindow_ = true;
    return display;
}

std::unique_ptr<SdlDisplay> SdlDisplay::openHeadless(int width, int height, std::string& error) {
    if (!validSize(width, height, error)) return nullptr;
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    // The renderer draws straight into this surface's memory, so the surface has to outlive the
    // renderer.
    display->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!display->surface_) {
        error = SDL_GetError();
        return nullptr;
    }
    display->renderer_ = SDL_CreateSoftwareRenderer(display->surface_);
    if (!display->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    return display;
}

std::unique_ptr<SdlDisplay> SdlDisplay::openAcceleratedOffscreen(int width, int height, std::string& error) {
    if (!validSize(width, height, error)) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    if (!startVideo(error)) return nullptr;
    display->videoStarted_ = true;
    // The hidden window exists to give the accelerated renderer something to attach to; the
    // drawing goes to the texture created below.
    display->window_ = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!display->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    display->renderer_ =
        SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!display->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    display->target_ = SDL_CreateTexture(display->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                         width, height);
    // The texture stays bound as the render target, so later drawing and readPixels both work on
    // it without binding it again.
    if (!display->target_ || SDL_SetRenderTarget(display->renderer_, display->target_) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return display;
}

// Releases in reverse order of dependence: the texture belongs to the renderer, the renderer draws
// on the window or surface, and the window needs the video subsystem, which therefore goes last.
SdlDisplay::~SdlDisplay() {
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlDisplay::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

void SdlDisplay::outputSize(int& width, int& height) const {
    // Zeroed first, so a size that no query fills in reads as 0 x 0, which readPixels treats as
    // failure.
    width = height = 0;
    if (target_) {
        SDL_QueryTexture(target_, nullptr, nullptr, &width, &height);
    } else if (surface_) {
        width = surface_->w;
        height = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
}

Size SdlDisplay::windowSize() const {
    // Window points and output pixels are the same thing here, which makes windowToOutput a scale
    // by 1.
    if (!presentsToWindow_) {
        int w, h;
        outputSize(w, h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

Vec2 SdlDisplay::windowToOutput(Vec2 point) const {
    Size window = windowSize();
    int w, h;
    outputSize(w, h);
    // Written as a negation so that NaN is caught along with zero and negative sizes; the point is
    // then returned unscaled instead of being divided. With an 800 x 600 window and a 1600 x 1200
    // output, (100, 50) becomes (200, 100).
    if (!(window.width > 0) || !(window.height > 0)) return point;
    return {point.x * static_cast<float>(w) / window.width, point.y * static_cast<float>(h) / window.height};
}

void SdlDisplay::present() {
    if (presentsToWindow_) {
        SDL_RenderPresent(renderer_);
    } else {
        // There is nothing to show, but SDL may still hold queued drawing commands; flushing
        // carries them out.
        SDL_RenderFlush(renderer_);
    }
}

SDL_Surface* SdlDisplay::readPixels() const {
    int w, h;
    outputSize(w, h);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels) return nullptr;
    // On failure the surface is freed here, so the caller owns a surface only when the result is
    // not null.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) !=
        0) {
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    return pixels;
}

bool SdlDisplay::savePng(const std::string& path, std::string& error) const {
    SDL_Surface* pixels = readPixels();
    if (!pixels) {
        error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    bool saved = IMG_SavePNG(pixels, path.c_str()) == 0;
    // The message is fetched before the surface is freed, while the failed save is still the
    // latest error.
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(pixels);
    return saved;
}

}  // namespace engine
