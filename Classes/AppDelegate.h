#pragma once

// The application object: the engine calls it when the library has started, when the
// application goes to the background and comes back, and destroys it at the end of the run,
// which releases the run-wide singletons in a fixed order. The view's frame size must be set on
// the director before the launch handler runs.
class AppDelegate {
  public:
    static constexpr float kDesignWidth = 720.f;
    static constexpr float kDesignHeight = 1280.f;
    // Screens taller than this (height / width) show the full design width; others the full
    // design height, with dark side bars beside the 720-wide playing column.
    static constexpr double kTallScreenRatio = 1.6;

    AppDelegate() = default;
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Lets the native entry points create and launch the application when the renderer's surface
    // first exists; the application then lives until the native entry's shutdown (or destruction).
    static void installInNativeEntry();
    // Destroys the run-wide singletons in the teardown's fixed order, creating none; the
    // destructor runs it, and tests run it to start the next test from nothing.
    static void releaseRunSingletons();

    // Installs, through the seams between folders, what the screens of one need of another's
    // (the rate dialog, the continue after a paid video) and the report of a stored unlock level to
    // analytics. Launch runs it first; so do tests that play the real screens.
    static void installScreens();

    // Starts the game; always true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

  private:
    void fitDesignResolution();
    static void writeFirstRunDefaults();
};
