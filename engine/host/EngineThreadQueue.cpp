#include "engine/host/EngineThreadQueue.h"

#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// The scheduler target of the drain; any unique address does.
const char kDrainTarget = 0;
// Before the frame's other updates, so a delivered reward is seen by this frame's game logic.
constexpr int kDrainPriority = -1000;

}  // namespace

EngineThreadQueue& EngineThreadQueue::getInstance() {
    static EngineThreadQueue queue;
    return queue;
}

void EngineThreadQueue::attach(Scheduler& scheduler) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        attached_ = true;
        engineThread_ = std::this_thread::get_id();
    }
    scheduler.scheduleUpdate(const_cast<char*>(&kDrainTarget), kDrainPriority, false,
                             [](float) { EngineThreadQueue::getInstance().drain(); });
}

void EngineThreadQueue::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    attached_ = false;
    engineThread_ = std::thread::id();
    pending_.clear();
    hasPending_ = false;
}

bool EngineThreadQueue::isAttached() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return attached_;
}

bool EngineThreadQueue::isEngineThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return attached_ && engineThread_ == std::this_thread::get_id();
}

void EngineThreadQueue::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (attached_ && engineThread_ != std::this_thread::get_id()) {
            pending_.push_back(std::move(task));
            hasPending_ = true;
            return;
        }
    }
    task();
}

void EngineThreadQueue::drain() {
    if (!hasPending_) return;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
