#pragma once

#include <functional>

namespace engine {

// What the platform's native entry points do once the renderer's surface exists. The first call
// sets the frame size from the surface, makes the renderer's thread the engine thread and creates
// the application object; a later call (the graphics context was lost and made again) reloads
// what lived in it and posts "event_come_to_foreground". The application is never created twice.
class NativeEntry {
  public:
    // Creates the application object and runs its launch; false when that failed.
    using ApplicationFactory = std::function<bool()>;
    // Uploads again what the lost graphics context held (textures).
    using ContextReloader = std::function<void()>;

    static constexpr const char* kComeToForeground = "event_come_to_foreground";

    static NativeEntry& getInstance();
    static void destroyInstance();

    void setApplicationFactory(ApplicationFactory factory) { factory_ = std::move(factory); }
    void setContextReloader(ContextReloader reloader) { reloader_ = std::move(reloader); }

    // The surface is ready; its size is in pixels.
    void rendererInit(int width, int height);
    bool isInitialised() const { return initialised_; }
    bool hasApplication() const { return hasApplication_; }

    NativeEntry(const NativeEntry&) = delete;
    NativeEntry& operator=(const NativeEntry&) = delete;

  private:
    NativeEntry() = default;
    void firstInit(int width, int height);
    void reinit();

    ApplicationFactory factory_;
    ContextReloader reloader_;
    bool initialised_ = false;
    bool hasApplication_ = false;
};

}  // namespace engine
