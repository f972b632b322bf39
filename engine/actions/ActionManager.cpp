/*
 * Keeps running actions in a start-ordered list, with one shared state per target for its pause
 * flag and counts. Removal has two stages: kill() marks an entry dead and lowers the live counts,
 * then purge() compacts the list and releases the references. During update() the purge is put off
 * until the pass ends, so indexes and pointers stay good while callbacks add or remove actions.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // A running action (or a part of one) has a target; one action cannot run twice at once.
    if (action->getTarget()) {
        log("ActionManager: the action is already running");
        return;
    }
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    // Entries can hold this pointer because an unordered_map does not move its elements when it
    // rehashes; it is valid until the target is erased.
    TargetState* state = &it->second;
    ++state->live;
    ++state->entries;
    ++live_;
    action->retain();
    target->retain();
    entries_.push_back({action, target, state, false});
    // The entry is stored and counted first, so code run by the start already finds the action in
    // the list.
    action->startWithTarget(target);
}

// Marks only: the entry keeps its place and references until purge(). A second call does nothing,
// so the counts drop once per entry.
void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    hasDead_ = true;
    --e.state->live;
    --live_;
}

template <class Pred>
void ActionManager::removeWhere(Pred pred) {
    // Actions are stopped after the scan, so whatever stop() sets off cannot change entries_ under
    // the loop.
    std::vector<Action*> stopping;
    for (Entry& e : entries_) {
        if (!e.dead && pred(e)) {
            kill(e);
            stopping.push_back(e.action);
        }
    }
    // Entries keep their references until the purge, so these are alive.
    for (Action* action : stopping) action->stop();
    purge();
}

void ActionManager::removeAction(Action* action) {
    removeWhere([&](const Entry& e) { return e.action == action; });
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (!targets_.count(target)) return;
    // Limits the removal to the earliest started match when several actions share the tag.
    bool first = true;
    removeWhere([&](const Entry& e) {
        if (!first || e.target != target || e.action->getTag() != tag) return false;
        first = false;
        return true;
    });
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!targets_.count(target)) return;
    removeWhere([&](const Entry& e) { return e.target == target; });
}

void ActionManager::removeAllActions() {
    removeWhere([](const Entry&) { return true; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!targets_.count(target)) return nullptr;
    for (const Entry& e : entries_) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.live;
}

void ActionManager::pauseTarget(const Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// Moves the living entries forward in order: with A, B, C and B dead, C goes to slot 1 and the
// size becomes 2.
void ActionManager::purge() {
    if (!hasDead_ || updating_) return;
    hasDead_ = false;
    std::vector<Ref*> releasing;
    size_t keep = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.dead) {
            entries_[keep++] = e;
            continue;
        }
        // This count includes dead entries, unlike live, so the state outlasts every entry
        // pointing to it.
        if (--e.state->entries == 0) targets_.erase(e.target);
        releasing.push_back(e.action);
        releasing.push_back(e.target);
    }
    entries_.resize(keep);
    // Releasing may destroy nodes, whose destructors call back in: the list is consistent now.
    for (Ref* object : releasing) object->release();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // New actions are appended and wait for the next frame; stopped ones are only marked.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Tested for each entry in turn, because an earlier action in this pass may have stopped
        // or paused this one.
        if (entries_[i].dead || entries_[i].state->paused) continue;
        Action* action = entries_[i].action;
        action->step(dt);
        // The vector may have grown during the step: index again.
        Entry& e = entries_[i];
        // An action removed during its own step was already stopped by removeWhere(). Its
        // reference lasts until the purge, so the pointer is still usable here.
        if (!e.dead && action->isDone()) {
            kill(e);
            action->stop();
        }
    }
    // Must be cleared before purge(), which returns at once while a pass is running.
    updating_ = false;
    purge();
}

}  // namespace engine
