#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Scheduler;

// Hands work that arrives on another thread (a host callback) to the engine's thread. Once
// attached, a task posted on the engine thread runs at once; one posted from any other thread
// waits for the next frame of the attached scheduler, which drains the queue in order.
// Before any attach there is no known engine thread, and tasks run at once on the caller's thread.
class EngineThreadQueue {
  public:
    static EngineThreadQueue& getInstance();

    // Makes the calling thread the engine thread and drains the queue on every frame of the
    // scheduler (call it again for a new scheduler).
    void attach(Scheduler& scheduler);
    // Forgets the engine thread and drops what is waiting (tests start afresh with it).
    void reset();
    bool isAttached() const;
    bool isEngineThread() const;

    void post(std::function<void()> task);
    // Runs the waiting tasks; tasks they post from the engine thread run at once.
    void drain();
    size_t pendingCount() const;

    EngineThreadQueue(const EngineThreadQueue&) = delete;
    EngineThreadQueue& operator=(const EngineThreadQueue&) = delete;

  private:
    EngineThreadQueue() = default;

    mutable std::mutex mutex_;
    bool attached_ = false;
    std::thread::id engineThread_;
    std::vector<std::function<void()>> pending_;
    // Lets a frame with nothing waiting skip the lock.
    std::atomic<bool> hasPending_{false};
};

}  // namespace engine
