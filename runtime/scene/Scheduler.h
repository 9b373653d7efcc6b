// The clock of the scene graph: the actions started on nodes and the nodes' per-frame updates, for every
// scene of the process, in the order they were started. Nodes start and stop their own here; the director
// steps it once a frame. Like the node graveyard, one for the process, never destroyed. Main thread only.
#pragma once

#include "scene/ActionManager.h"

#include <memory>
#include <vector>

namespace rt {

class Node;

class Scheduler {
public:
    static Scheduler& instance();

    ActionManager& actions() { return actions_; }
    // update(dt) of the node, every frame while it runs, from the next step on.
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);

    // One frame: every action of a running node, then the update of every scheduled running node.
    void update(double dt);

private:
    Scheduler() = default;

    ActionManager actions_;
    struct Updatable {
        Node* node;
        std::weak_ptr<char> alive;
    };
    std::vector<Updatable> updatables_;
};

} // namespace rt
