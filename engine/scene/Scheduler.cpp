#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Accumulated float frame times land a hair short of round intervals (6 x 1/60 vs 0.1).
constexpr double kTimeEpsilon = 1e-5;
// Dead entries left in the lists outside a pass are swept once they outnumber the live ones and
// this many.
constexpr std::size_t kShellsBeforeSweep = 64;
}  // namespace

struct Scheduler::Entry {
    void* target = nullptr;
    std::string key;
    SchedulerFunc callback;
    TargetState* state = nullptr;
    bool isUpdate = false;
    int priority = 0;
    uint64_t order = 0;
    double interval = 0;
    unsigned repeat = kRepeatForever;
    double delay = 0;
    double elapsed = 0;
    unsigned executed = 0;
    bool waitingDelay = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Callbacks may hold objects whose destruction calls back in here: empty the lists first.
    EntryList updates, timers, added;
    updates.swap(updates_);
    timers.swap(timers_);
    added.swap(added_);
    targets_.clear();
}

Scheduler::TargetState& Scheduler::stateFor(void* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    return it->second;
}

void Scheduler::keepPausedState(const void* target, bool& paused) const {
    // Replacing a target's last callback must not forget that the target is paused.
    auto it = targets_.find(target);
    if (it != targets_.end()) paused = it->second.paused;
}

Scheduler::Entry* Scheduler::findLive(const void* target, const std::string& key, bool update) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries) {
        if (!e->dead && e->isUpdate == update && (update || e->key == key)) return e;
    }
    return nullptr;
}

void Scheduler::kill(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    hasDead_ = true;
}

void Scheduler::insert(std::unique_ptr<Entry> entry) {
    if (updating_) {
        added_.push_back(std::move(entry));
        return;
    }
    if (!entry->isUpdate) {
        timers_.push_back(std::move(entry));
        return;
    }
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry,
                               [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                                   return a->priority != b->priority ? a->priority < b->priority
                                                                     : a->order < b->order;
                               });
    updates_.insert(at, std::move(entry));
}

void Scheduler::release(Entry& entry, std::vector<SchedulerFunc>& graveyard) {
    if (!entry.state) return;
    graveyard.push_back(std::move(entry.callback));
    std::vector<Entry*>& entries = entry.state->entries;
    entries.erase(std::find(entries.begin(), entries.end(), &entry));
    if (entries.empty()) targets_.erase(entry.target);
    entry.state = nullptr;
}

void Scheduler::purge(std::vector<SchedulerFunc>& graveyard) {
    if (!hasDead_ || updating_) return;
    hasDead_ = false;
    shells_ = 0;
    auto sweep = [&](EntryList& list) {
        auto keep = list.begin();
        for (auto& e : list) {
            if (!e->dead) {
                *keep++ = std::move(e);
                continue;
            }
            release(*e, graveyard);
        }
        list.erase(keep, list.end());
    };
    sweep(updates_);
    sweep(timers_);
    sweep(added_);
}

template <class Pred>
void Scheduler::killWhere(Pred pred) {
    std::vector<SchedulerFunc> graveyard;
    for (EntryList* list : {&updates_, &timers_, &added_}) {
        for (auto& e : *list) {
            if (!e->dead && pred(*e)) kill(*e);
        }
    }
    purge(graveyard);
    // The graveyard's callbacks die here, once the lists are consistent again.
}

template <class Pred>
void Scheduler::killForTarget(const void* target, Pred pred) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<Entry*>& entries = it->second.entries;
    std::vector<SchedulerFunc> graveyard;
    // Backwards, so that releasing an entry leaves the ones still to visit in place; the last
    // release may drop the target's state, after which nothing is left to visit.
    for (std::size_t i = entries.size(); i-- > 0;) {
        Entry& e = *entries[i];
        if (e.dead || !pred(e)) continue;
        kill(e);
        // Outside a pass the target is done with the entry at once; its dead shell is swept from
        // the lists later (by the next frame, or once shells pile up), without visiting every
        // entry now.
        if (updating_) continue;
        release(e, graveyard);
        ++shells_;
    }
    if (shells_ > kShellsBeforeSweep && 2 * shells_ > updates_.size() + timers_.size() + added_.size())
        purge(graveyard);
    // The graveyard's callbacks die here, once the target's state is consistent again.
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback) {
    if (!callback) return;
    keepPausedState(target, paused);
    unscheduleUpdate(target);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->callback = std::move(callback);
    e->isUpdate = true;
    e->priority = priority;
    e->order = nextOrder_++;
    e->state = &stateFor(target, paused);
    e->state->entries.push_back(e.get());
    insert(std::move(e));
}

void Scheduler::unscheduleUpdate(void* target) {
    killForTarget(target, [](const Entry& e) { return e.isUpdate; });
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    keepPausedState(target, paused);
    unschedule(key, target);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = key;
    e->callback = std::move(callback);
    e->order = nextOrder_++;
    e->interval = std::isfinite(interval) && interval > 0 ? interval : 0;
    e->repeat = repeat;
    e->delay = std::isfinite(delay) && delay > 0 ? delay : 0;
    e->waitingDelay = e->delay > 0;
    e->state = &stateFor(target, paused);
    e->state->entries.push_back(e.get());
    insert(std::move(e));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    killForTarget(target, [&](const Entry& e) { return !e.isUpdate && e.key == key; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    killForTarget(target, [](const Entry&) { return true; });
}

void Scheduler::unscheduleAll() {
    killWhere([](const Entry&) { return true; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findLive(target, key, false) != nullptr;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return findLive(target, {}, true) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::tickTimer(Entry& e, float dt) {
    auto fire = [&](float value) {
        e.callback(value);
        ++e.executed;
        if (e.repeat != kRepeatForever && e.executed > e.repeat) kill(e);
    };
    e.elapsed += dt;
    bool fired = false;
    if (e.waitingDelay) {
        if (e.elapsed + kTimeEpsilon < e.delay) return;
        e.elapsed -= e.delay;
        e.waitingDelay = false;
        fire(static_cast<float>(e.delay));
        fired = true;
    }
    if (e.interval <= 0) {
        if (!fired && !e.dead) fire(dt);
        e.elapsed = 0;
        return;
    }
    while (!e.dead && !e.state->paused && e.elapsed + kTimeEpsilon >= e.interval) {
        e.elapsed -= e.interval;
        fire(static_cast<float>(e.interval));
    }
}

void Scheduler::update(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt *= timeScale_;
    updating_ = true;
    // Entries are never erased during the pass (only marked), so indices stay valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Entry& e = *updates_[i];
        if (!e.dead && !e.state->paused) e.callback(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Entry& e = *timers_[i];
        if (!e.dead && !e.state->paused) tickTimer(e, dt);
    }
    updating_ = false;
    EntryList added;
    added.swap(added_);
    for (auto& e : added) insert(std::move(e));
    std::vector<SchedulerFunc> graveyard;
    purge(graveyard);
}

}  // namespace engine
