/*
 * Follows each finger from began to end or cancellation. A began offers the touch to the sorted
 * entries and notes the id in those that claim it; later events go through dispatchFollowUp to the
 * claiming entries only. Both loops run over a snapshot and test the removed flag, so handlers may
 * change the list while being called.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <set>

namespace engine {

struct TouchDispatcher::Entry {
    TouchHandler* handler = nullptr;
    int priority = 0;
    bool swallows = false;
    unsigned order = 0;
    bool removed = false;
    // Ids of the touches this handler accepted and that have not finished yet.
    std::set<int> claimed;
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::sortEntries() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        // Equal priorities fall back on registration order: priorities 0, -128, 0 with orders 0,
        // 1, 2 sort to orders 1, 0, 2.
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
}

void TouchDispatcher::addTargetedDelegate(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    for (auto& e : entries_) {
        if (e->handler == handler) {
            // The entry keeps its order and its claims, so a touch in progress continues.
            e->priority = priority;
            e->swallows = swallowsTouches;
            sortEntries();
            return;
        }
    }
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    e->priority = priority;
    e->swallows = swallowsTouches;
    e->order = nextOrder_++;
    entries_.push_back(std::move(e));
    sortEntries();
}

void TouchDispatcher::removeDelegate(TouchHandler* handler) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    // A dispatch in progress holds the entry and sees the flag.
    (*it)->removed = true;
    // Claims go with the entry: a handler removed and added again in mid-touch hears no more of
    // that touch.
    entries_.erase(it);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}

void TouchDispatcher::setPriority(int priority, TouchHandler* handler) {
    for (auto& e : entries_) {
        if (e->handler == handler) {
            e->priority = priority;
            sortEntries();
            return;
        }
    }
}

bool TouchDispatcher::hasDelegate(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->handler == handler; });
}

std::optional<int> TouchDispatcher::lowestPriorityIn(int low, int high) const {
    // Entries are kept sorted by priority.
    for (const auto& e : entries_) {
        // The first match is the lowest: with priorities -128, 0 and 5, the range -10 to 10 gives
        // 0.
        if (e->priority >= low && e->priority <= high) return e->priority;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::snapshot() const {
    return entries_;
}

void TouchDispatcher::handleTouchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    if (touches_.count(id)) handleTouchCancelled(id, touches_[id]->getLocation());
    RefPtr<Touch> touch(Touch::create(id, location));
    touches_[id] = touch;
    for (auto& e : snapshot()) {
        if (e->removed) continue;
        if (!e->handler->ccTouchBegan(touch.get())) continue;
        // The handler may have removed itself while answering; its claim is then dropped and the
        // touch goes on to the next entry.
        if (e->removed) continue;
        e->claimed.insert(id);
        if (e->swallows) break;
    }
}

void TouchDispatcher::dispatchFollowUp(int id, Vec2 location, Phase phase) {
    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    RefPtr<Touch> touch = found->second;
    // A cancellation in place keeps the last delta: after a move from x 10 to 20, cancelling at 20
    // still reports 10, whereas ending there reports 0.
    if (phase != Phase::Cancelled || location != touch->getLocation()) touch->moveTo(location);
    // Erased before any handler runs, so a nested cancelAllTouches cannot finish this touch twice;
    // the local RefPtr keeps it alive.
    if (phase != Phase::Moved) touches_.erase(found);
    for (auto& e : snapshot()) {
        if (e->removed || !e->claimed.count(id)) continue;
        if (phase != Phase::Moved) e->claimed.erase(id);
        switch (phase) {
            case Phase::Moved:
                e->handler->ccTouchMoved(touch.get());
                break;
            case Phase::Ended:
                e->handler->ccTouchEnded(touch.get());
                break;
            case Phase::Cancelled:
                e->handler->ccTouchCancelled(touch.get());
                break;
        }
        if (e->swallows) break;
    }
}

void TouchDispatcher::handleTouchMoved(int id, Vec2 location) {
    if (enabled_) dispatchFollowUp(id, location, Phase::Moved);
}

void TouchDispatcher::handleTouchEnded(int id, Vec2 location) {
    if (enabled_) dispatchFollowUp(id, location, Phase::Ended);
}

void TouchDispatcher::handleTouchCancelled(int id, Vec2 location) {
    // Unlike moves and ends, this ignores enabled_, so claimed touches can be cancelled while
    // dispatching is off.
    dispatchFollowUp(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    // Cancelling erases from touches_, which would break a loop over it, so ids and locations are
    // copied first.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, touch] : touches_) down.emplace_back(id, touch->getLocation());
    for (auto& [id, location] : down) handleTouchCancelled(id, location);
}

}  // namespace engine
