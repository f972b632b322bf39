#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps the running actions, in the order they were started. A running action is retained, and
// it retains its target. Finished actions are stopped and dropped. Starting or stopping actions
// from inside an action (a callback) is safe: a stopped action is not stepped again, one started
// during a pass is first stepped in the next frame.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // `paused` applies only when the target has no running action yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();

    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const { return live_; }

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct TargetState {
        bool paused = false;
        size_t live = 0;
        size_t entries = 0;
    };
    struct Entry {
        Action* action;
        Node* target;
        TargetState* state;
        bool dead;
    };

    template <class Pred>
    void removeWhere(Pred pred);
    void kill(Entry& entry);
    void purge();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, TargetState> targets_;
    size_t live_ = 0;
    bool updating_ = false;
    bool hasDead_ = false;
};

}  // namespace engine
