// Runs every node's actions, one step per frame. An action added during a step starts stepping on the
// next frame; actions removed during a step are dropped after it. Actions of a node that is not running
// are paused; those of a destroyed node are dropped.
#pragma once

#include "scene/Action.h"

#include <memory>
#include <vector>

namespace rt {

class Node;

class ActionManager {
public:
    // Starts the action on the target at once (so To-actions take their start values now).
    Action* addAction(std::unique_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    size_t numberOfRunningActions(const Node* target) const;
    size_t size() const { return entries_.size() + pending_.size(); }

    void update(double dt);

private:
    struct Entry {
        Node* target;
        std::weak_ptr<char> alive;
        std::unique_ptr<Action> action;
        bool removed = false;
    };
    template <class Pred> void removeWhere(Pred pred);

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    bool updating_ = false;
};

} // namespace rt
