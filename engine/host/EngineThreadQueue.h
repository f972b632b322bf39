#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Scheduler;

// Hands work that arrives on another thread (a host callback) to the engine's thread, so game code
// only ever runs there.
//
// - Before the first attach no engine thread is known: every task waits, whichever thread posts it.
// - Attached: a task posted on the engine thread runs at once; one posted from any other thread waits.
//   Waiting tasks run in order at the start of the next frame of the attached scheduler.
// - Detached (teardown, which detaches before it releases anything): the tasks still waiting are
//   dropped with one log line, and later posts are refused (logged) until the next attach.
//
// Every member may be called from any thread.
class EngineThreadQueue {
  public:
    // The queue outlives every other object, so a host thread may still post during the exit.
    static EngineThreadQueue& getInstance();

    // Makes the calling thread the engine thread and drains the queue on every frame of the
    // scheduler (call it again for a new scheduler). Tasks waiting from before run at the next frame.
    void attach(Scheduler& scheduler);
    // Forgets the engine thread, drops what is waiting and refuses work until the next attach.
    void detach();
    // Back to the state of a fresh process: not attached, nothing waiting (tests start afresh).
    void reset();
    bool isAttached() const;
    bool isEngineThread() const;

    // False when the queue is detached and the task was refused.
    bool post(std::function<void()> task);
    // Runs the waiting tasks when called on the engine thread; tasks they post run at once.
    void drain();
    size_t pendingCount() const;

    EngineThreadQueue(const EngineThreadQueue&) = delete;
    EngineThreadQueue& operator=(const EngineThreadQueue&) = delete;

  private:
    enum class State { Launching, Attached, Detached };

    EngineThreadQueue() = default;

    mutable std::mutex mutex_;
    State state_ = State::Launching;
    std::thread::id engineThread_;
    std::vector<std::function<void()>> pending_;
    // Lets a frame with nothing waiting skip the lock.
    std::atomic<bool> hasPending_{false};
};

}  // namespace engine
