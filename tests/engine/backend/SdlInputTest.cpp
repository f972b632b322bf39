/*
 * Feeds hand-made SDL events to the input and lifecycle translators and checks what comes out.
 * Input tests run against a recording application: SdlInput turns events into touches and keys,
 * the native entry maps their window coordinates to points, and an InputRecorder in the director's
 * dispatchers notes the result. Lifecycle tests need no engine, since SdlLifecycle reports through
 * the handlers it is given.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputRecorder.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlLifecycle.h"
#include "engine/host/NativeEntry.h"
#include "support/EngineTest.h"
#include "support/RecordingApplication.h"

using engine::SdlInput;
using engine::SdlLifecycle;
using engine::Vec2;
using Events = std::vector<std::string>;

namespace {

// The event is zeroed first, so fields that a test does not set have a known value. The other
// makers below do the same.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, and not in pixels like the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

// Input goes through the native entry of a running application, as in the runner.
class SdlInputTest : public EngineTest {
  protected:
    // The application starts last, with the mapping and the factory already in place. The mapping
    // turns window point (20, 40) into (20 / 2, 100 - 40 / 2) = (10, 80).
    void SetUp() override {
        EngineTest::SetUp();
        engine::NativeEntry& entry = engine::NativeEntry::getInstance();
        // Window coordinates are halved and turned upright, as for a 2x window over a 100 x 100 area.
        entry.setPointMapping([](Vec2 p) { return Vec2(p.x / 2, 100 - p.y / 2); });
        entry.setApplicationFactory(RecordingApplication::factory(lifecycle_));
        entry.surfaceCreated(720, 1280);
    }

    std::vector<std::string> lifecycle_;
    SdlInput input_;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZero) {
    InputRecorder recorder;
    input_.handle(mouseMotion(10, 10));  // no button held: nothing
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 40));
    input_.handle(mouseMotion(40, 60));
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
    input_.handle(mouseMotion(0, 0, SDL_TOUCH_MOUSEID));  // made from a finger by SDL
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 60, 80));
    // The button is already up, so this second release must add no second "ended".
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 60, 80));
    EXPECT_EQ(recorder.events, (Events{"began 0 10,80", "moved 0 20,70", "ended 0 30,60"}));
}

TEST_F(SdlInputTest, FingersAreTouchesWithSmallIdsOfTheirOwn) {
    InputRecorder recorder;
    // A fraction cannot become a position without the window size. The ignored finger takes no id
    // either, as the next one gets 1.
    input_.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));  // no window size known yet: ignored
    input_.setWindowSize(engine::Size(200, 200));
    // This finger id does not fit in 32 bits, yet the touch gets the smallest free id from 1 up,
    // with 0 left to the mouse. In a 200x200 window, 0.1 is pixel 20, which maps to (10, 90).
    input_.handle(finger(SDL_FINGERDOWN, 9000000001LL, 0.1f, 0.1f));
    input_.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    input_.handle(finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f));
    input_.handle(finger(SDL_FINGERUP, 9000000001LL, 0.1f, 0.2f));
    input_.handle(finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f));  // takes the freed id
    input_.handle(finger(SDL_FINGERUP, 77, 0.f, 0.f));     // never went down
    // Five of the seven events show. The finger that comes after the release of touch 1 is touch 1
    // again, while touch 2 keeps its number throughout.
    EXPECT_EQ(recorder.events,
              (Events{"began 1 10,90", "began 2 50,50", "moved 2 60,50", "ended 1 10,80", "began 1 100,0"}));
}

TEST_F(SdlInputTest, BackAndMenuKeys) {
    InputRecorder recorder;
    // The first three keys mean back, the fourth menu, and the letter A must do nothing. With the
    // repeated Escape below left out, three "back" lines remain.
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_AC_BACK,
                              SDL_SCANCODE_MENU, SDL_SCANCODE_A}) {
        input_.handle(key(code));
    }
    input_.handle(key(SDL_SCANCODE_ESCAPE, true));  // auto-repeat
    EXPECT_EQ(recorder.events, (Events{"back", "back", "back", "menu"}));
}

TEST(SdlLifecycle, BackgroundAndForegroundOnceEachWhateverTheCauses) {
    SdlLifecycle lifecycle;
    std::vector<std::string> calls;
    // The handlers hold a reference to calls, so they may run only while this test's locals exist.
    lifecycle.setHandlers([&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); });

    // Lost focus, a hidden or minimised window and an explicit request are separate causes. The
    // first one to hold reports background, and foreground waits until none is left. Here
    // minimising adds nothing to the lost focus, and restoring is not enough until focus returns.
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));  // still without focus
    EXPECT_TRUE(lifecycle.isInBackground());
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    lifecycle.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    lifecycle.setRequestedBackground(true);
    // Asking again for the state already requested must not call the handler again.
    lifecycle.setRequestedBackground(true);
    lifecycle.setRequestedBackground(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "background", "foreground",
                                               "background", "foreground"}));

    EXPECT_FALSE(lifecycle.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(lifecycle.handle(quit));
    EXPECT_TRUE(lifecycle.quitRequested());
}

TEST(SdlLifecycle, LowMemoryAndALostRendererHaveHandlersOfTheirOwn) {
    SdlLifecycle lifecycle;
    std::vector<std::string> calls;
    lifecycle.setHandlers([&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); });
    lifecycle.setLowMemoryHandler([&] { calls.push_back("low memory"); });
    lifecycle.setContextLostHandler([&] { calls.push_back("context lost"); });
    // Three events give two calls: reset render targets do not mean that the textures are lost, so
    // only the device reset counts as a lost context.
    for (Uint32 type : {SDL_APP_LOWMEMORY, SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SDL_Event event{};
        event.type = type;
        lifecycle.handle(event);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"low memory", "context lost"}));
    EXPECT_FALSE(lifecycle.isInBackground());
}

}  // namespace
