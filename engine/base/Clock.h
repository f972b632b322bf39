#pragma once

#include <cstdint>

namespace engine {

// Millisecond clock. Engine code never reads the wall clock directly: it asks Clock::current(),
// which tests replace with a ManualClock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t nowMillis() const = 0;

    static Clock& current();
    // Installs a clock (not owned; null restores the system clock). Returns the previous one.
    static Clock* setCurrent(Clock* clock);
};

class SystemClock : public Clock {
  public:
    int64_t nowMillis() const override;
};

class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t start = 0) : now_(start) {}
    int64_t nowMillis() const override { return now_; }
    void advance(int64_t ms) { now_ += ms; }
    void set(int64_t ms) { now_ = ms; }

  private:
    int64_t now_;
};

}  // namespace engine
