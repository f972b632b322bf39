/*
 * Carries closures from other threads to the one engine thread, with a mutex guarding the state,
 * the engine thread's id and the waiting list. post either runs a task in place or stores it, and
 * attach schedules a per-frame drain that takes the stored ones. Tasks and log lines run with the
 * mutex released, since either may call back into the queue and std::mutex is not recursive.
 */
#include "engine/host/EngineThreadQueue.h"

#include "engine/base/Log.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// The scheduler target of the drain; any unique address does.
const char kDrainTarget = 0;
// Before the frame's other updates, so a delivered reward is seen by this frame's game logic.
constexpr int kDrainPriority = -1000;

}  // namespace

EngineThreadQueue& EngineThreadQueue::getInstance() {
    // Never destroyed: a static destructor would race with a host thread posting at exit.
    static EngineThreadQueue* queue = new EngineThreadQueue();
    return *queue;
}

void EngineThreadQueue::attach(Scheduler& scheduler) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State::Attached;
        engineThread_ = std::this_thread::get_id();
    }
    scheduler.scheduleUpdate(const_cast<char*>(&kDrainTarget), kDrainPriority, false,
                             [](float) { EngineThreadQueue::getInstance().drain(); });
}

void EngineThreadQueue::detach() {
    // Declared outside the locked block so the dropped closures are destroyed after the unlock; a
    // captured object's destructor may then use the queue without deadlocking.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State::Detached;
        engineThread_ = std::thread::id();
        dropped.swap(pending_);
        hasPending_ = false;
    }
    if (!dropped.empty())
        log("engine thread queue: detached; dropped %zu tasks that were still waiting", dropped.size());
}

void EngineThreadQueue::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Launching;
    engineThread_ = std::thread::id();
    pending_.clear();
    hasPending_ = false;
}

bool EngineThreadQueue::isAttached() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Attached;
}

bool EngineThreadQueue::isEngineThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Attached && engineThread_ == std::this_thread::get_id();
}

bool EngineThreadQueue::post(std::function<void()> task) {
    // Calling an empty std::function would throw, so it is turned away here, without a log line.
    if (!task) return false;
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == State::Detached) {
            refused = true;
        } else if (state_ == State::Launching || engineThread_ != std::this_thread::get_id()) {
            pending_.push_back(std::move(task));
            hasPending_ = true;
            return true;
        }
    }
    if (refused) {
        log("engine thread queue: a task arrived after teardown and was refused");
        return false;
    }
    task();
    return true;
}

void EngineThreadQueue::drain() {
    // Read without the lock: a post that lands just after this check is picked up by a later
    // drain.
    if (!hasPending_) return;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::Attached || engineThread_ != std::this_thread::get_id()) return;
        // Taking the whole list at once means a task another thread posts during the loop waits
        // for the next drain.
        tasks.swap(pending_);
        hasPending_ = false;
    }
    for (auto& task : tasks) task();
}

size_t EngineThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

}  // namespace engine
