/*
 * Sorts SDL events into quitting, background causes and two notifications, and turns the causes
 * into background and foreground calls. Each event sets or clears one cause flag through setCause,
 * which compares the combined state before and after and runs a handler only when that changed.
 */
#include "engine/backend/SdlLifecycle.h"

namespace engine {

void SdlLifecycle::setHandlers(Handler background, Handler foreground) {
    background_ = std::move(background);
    foreground_ = std::move(foreground);
}

// Minimising a window that then loses the focus runs the background handler once, at the first
// flag. Restoring it clears one flag and runs nothing; regaining the focus clears the last and
// runs the foreground handler.
void SdlLifecycle::setCause(bool& cause, bool value) {
    if (cause == value) return;
    const bool wasInBackground = isInBackground();
    cause = value;
    const bool inBackground = isInBackground();
    if (inBackground == wasInBackground) return;
    const Handler& handler = inBackground ? background_ : foreground_;
    // The flag is already stored, so a handler that asks isInBackground gets the new state. An
    // unset handler is skipped.
    if (handler) handler();
}

bool SdlLifecycle::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Nothing here clears the request again; the main loop is expected to poll
            // quitRequested.
            quit_ = true;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            setCause(system_, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            setCause(system_, false);
            return true;
        case SDL_APP_LOWMEMORY:
            if (lowMemory_) lowMemory_();
            return true;
        case SDL_RENDER_DEVICE_RESET:
            if (contextLost_) contextLost_();
            return true;
        case SDL_WINDOWEVENT:
            break;
        default:
            return false;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            setCause(minimised_, true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window may come back maximised, so both events clear the cause.
        case SDL_WINDOWEVENT_MAXIMIZED:
            setCause(minimised_, false);
            return true;
        case SDL_WINDOWEVENT_HIDDEN:
            setCause(hidden_, true);
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            setCause(hidden_, false);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setCause(unfocused_, true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setCause(unfocused_, false);
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            return true;
        default:
            return false;
    }
}

}  // namespace engine
