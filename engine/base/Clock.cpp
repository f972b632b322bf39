/*
 * Holds the process-wide clock pointer, with the system clock standing in while it is null.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

namespace {
SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}
Clock*& installed() {
    static Clock* clock = nullptr;
    return clock;
}
}  // namespace

int64_t SystemClock::nowMillis() const {
    using namespace std::chrono;
    // A steady clock never runs backwards, but its epoch is arbitrary, so only differences between
    // readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Clock& Clock::current() {
    return installed() ? *installed() : systemClock();
}

Clock* Clock::setCurrent(Clock* clock) {
    Clock* previous = installed();
    installed() = clock;
    return previous;
}

}  // namespace engine
