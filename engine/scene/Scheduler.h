#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float dt)>;

// Repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = UINT_MAX;

// Runs callbacks from the director's frame time. Each callback belongs to a target (any
// address, usually a node) and is known by a key unique per target. Every frame runs, in this
// order: the per-frame updates by priority (lower first; equal priorities in the order they were
// scheduled), then the timers in the order they were scheduled.
//
// Scheduling or unscheduling from inside a callback is safe: an unscheduled callback is not
// called again (and is destroyed only after the running pass), one scheduled during a pass first
// runs in the next frame. Scheduling a key that exists replaces it.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target (a second call replaces the first). `paused` applies only
    // when the target has nothing scheduled yet; otherwise the target's current state holds.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback);
    void unscheduleUpdate(void* target);

    // Calls `callback` every `interval` seconds (0: every frame), `repeat` + 1 times in all
    // (kRepeatForever: until unscheduled), the first time after `delay` (0: after `interval`).
    // A timer that falls behind catches up, calling once per interval that passed.
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt handed to callbacks (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

  private:
    struct Entry;
    struct TargetState {
        bool paused = false;
        // The target's entries that still count: live ones, and during a pass the ones killed in
        // it. Unscheduling a target visits only these.
        std::vector<Entry*> entries;
    };
    using EntryList = std::vector<std::unique_ptr<Entry>>;

    TargetState& stateFor(void* target, bool paused);
    void keepPausedState(const void* target, bool& paused) const;
    Entry* findLive(const void* target, const std::string& key, bool update) const;
    void kill(Entry& entry);
    void insert(std::unique_ptr<Entry> entry);
    void purge(std::vector<SchedulerFunc>& graveyard);
    void tickTimer(Entry& entry, float dt);
    // Hands a killed entry's callback to the graveyard and drops the entry from its target.
    void release(Entry& entry, std::vector<SchedulerFunc>& graveyard);
    template <class Pred>
    void killWhere(Pred pred);
    template <class Pred>
    void killForTarget(const void* target, Pred pred);

    // Killed entries stay in these lists, skipped, until the next sweep.
    EntryList updates_;  // sorted by (priority, order)
    EntryList timers_;   // in order of scheduling
    EntryList added_;    // scheduled during a pass, merged after it
    std::unordered_map<const void*, TargetState> targets_;
    uint64_t nextOrder_ = 0;
    float timeScale_ = 1;
    bool updating_ = false;
    bool hasDead_ = false;
    std::size_t shells_ = 0;  // entries released outside a pass, still in the lists
};

}  // namespace engine
