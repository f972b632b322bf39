#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Surface;

namespace engine {

// A decoded picture. The pixels stay in memory as an RGBA32 surface (rows top to bottom) so that a
// renderer backend can upload them once and keep its own handle here; the texture never draws
// itself. One point of content is one pixel.
class Texture2D : public Ref {
  public:
    // Takes ownership of the surface and converts it to RGBA32 when it is in another format.
    // Returns an auto-released texture, or null (the surface is freed) for a null, empty or
    // unconvertible surface; the caller reports it, knowing where the pixels came from.
    static Texture2D* createWithSurface(SDL_Surface* surface);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The pixels, RGBA32. Owned by the texture; valid for its lifetime.
    SDL_Surface* getSurface() const { return surface_; }

    // Where the picture came from (full path, or the key given to TextureCache::addSurface).
    const std::string& getSource() const { return source_; }
    void setSource(std::string source) { source_ = std::move(source); }

    // The backend's uploaded copy. The backend owns it; the texture only calls the hook once when it
    // dies or when the backend asks for the handle to be dropped, whichever comes first. The slot is
    // a cache beside the pixels, so a renderer given a const texture may fill it.
    using ReleaseHook = std::function<void(void* handle)>;
    // Replaces any previous handle (whose hook runs first).
    void setBackendHandle(void* handle, ReleaseHook release) const;
    void* getBackendHandle() const { return backendHandle_; }
    // Runs the hook for the current handle and forgets it.
    void releaseBackendHandle() const;

  protected:
    Texture2D() = default;
    ~Texture2D() override;

  private:
    bool initWithSurface(SDL_Surface* surface);

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string source_;
    mutable void* backendHandle_ = nullptr;
    mutable ReleaseHook releaseHook_;
};

}  // namespace engine
