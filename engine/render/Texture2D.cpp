/*
 * Keeps decoded pixels together with an opaque handle that a renderer backend attaches.
 * initWithSurface consumes the surface whether it succeeds or fails, and the destructor lets the
 * handle go before it frees the pixels.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>

namespace engine {

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    auto* texture = new Texture2D();
    return createAutoreleased(texture, texture->initWithSurface(surface));
}

bool Texture2D::initWithSurface(SDL_Surface* surface) {
    if (!surface) return false;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return false;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // Conversion makes a new surface, so the original is freed whether or not it worked.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) return false;
        surface = converted;
    }
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    return true;
}

Texture2D::~Texture2D() {
    releaseBackendHandle();
    SDL_FreeSurface(surface_);
}

void Texture2D::setBackendHandle(void* handle, ReleaseHook release) const {
    releaseBackendHandle();
    backendHandle_ = handle;
    releaseHook_ = std::move(release);
}

void Texture2D::releaseBackendHandle() const {
    void* handle = backendHandle_;
    ReleaseHook hook = std::move(releaseHook_);
    // Cleared before the hook runs, so a hook that calls back in here finds no handle to release
    // again.
    backendHandle_ = nullptr;
    releaseHook_ = nullptr;
    if (handle && hook) hook(handle);
}

}  // namespace engine
