#include "scene/Scheduler.h"

#include "scene/Node.h"

#include <algorithm>

namespace rt {

Scheduler& Scheduler::instance() {
    // Never destroyed: nodes destroyed during static teardown still find it.
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

void Scheduler::scheduleUpdate(Node* node) {
    updatables_.push_back({node, node->aliveToken()});
}

void Scheduler::unscheduleUpdate(Node* node) {
    std::erase_if(updatables_, [node](const Updatable& u) { return u.node == node; });
}

void Scheduler::update(double dt) {
    actions_.update(dt);
    // A copy: an update may schedule or unschedule nodes.
    std::vector<Updatable> updatables = updatables_;
    for (const Updatable& u : updatables)
        if (!u.alive.expired() && u.node->isRunning()) u.node->update(static_cast<float>(dt));
}

} // namespace rt
