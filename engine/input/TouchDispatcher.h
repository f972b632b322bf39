#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchHandler.h"

namespace engine {

// Routes touches to single-touch handlers, lowest priority value first; handlers of equal
// priority in the order they were added. A touch goes to each handler in turn until one that
// swallows claims it. Handlers are not owned: a handler must remove itself before it dies
// (Layer does so on exit). Adding or removing handlers from inside a handler is safe: a removed
// handler gets nothing more, one added during a dispatch takes part from the next event on.
class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a handler that is already registered only updates its priority and swallowing.
    void addTargetedDelegate(TouchHandler* handler, int priority, bool swallowsTouches);
    void removeDelegate(TouchHandler* handler);
    void removeAllDelegates();
    void setPriority(int priority, TouchHandler* handler);
    bool hasDelegate(const TouchHandler* handler) const;
    // The lowest priority of a registered handler within [low, high], if any: a layer that must be
    // asked before everything of its kind already up picks its own priority below this one.
    std::optional<int> lowestPriorityIn(int low, int high) const;

    // Entry points for the backend, locations in design points. A began for an id that is still
    // down cancels the old touch first; moves and ends of unknown ids are ignored.
    void handleTouchBegan(int id, Vec2 location);
    void handleTouchMoved(int id, Vec2 location);
    void handleTouchEnded(int id, Vec2 location);
    void handleTouchCancelled(int id, Vec2 location);
    // Cancels every touch that is down (the application went to the background).
    void cancelAllTouches();

    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

  private:
    struct Entry;
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchFollowUp(int id, Vec2 location, Phase phase);
    std::vector<std::shared_ptr<Entry>> snapshot() const;
    void sortEntries();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::map<int, RefPtr<Touch>> touches_;
    unsigned nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
