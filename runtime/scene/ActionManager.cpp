/*
 * Starts actions on nodes and advances them once per update(). A new action is started at once but
 * waits in pending_, which update() moves into entries_ before stepping. Removal sets a flag on
 * the entry, and flagged entries are erased when no walk is in progress. The manager owns the
 * actions, so the pointer from addAction() is good only until its entry is erased.
 */
#include "scene/ActionManager.h"

#include "scene/Node.h"

#include <algorithm>

namespace rt {

Action* ActionManager::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || !target) return nullptr;
    Action* raw = action.get();
    raw->startWithTarget(target);
    pending_.push_back({target, target->aliveToken(), std::move(action)});
    return raw;
}

template <class Pred> void ActionManager::removeWhere(Pred pred) {
    for (Entry& e : entries_)
        if (!e.removed && pred(e)) e.removed = true;
    for (Entry& e : pending_)
        if (!e.removed && pred(e)) e.removed = true;
    // During a step, erasing could destroy the action whose step() is still running and shift
    // entries under the loop's index, so entries are just flagged and update() erases them.
    if (!updating_) {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        std::erase_if(pending_, [](const Entry& e) { return e.removed; });
    }
}

void ActionManager::removeAction(Action* action) {
    removeWhere([action](const Entry& e) { return e.action.get() == action; });
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    removeWhere([target](const Entry& e) { return e.target == target; });
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    removeWhere([&](const Entry& e) { return e.target == target && e.action->getTag() == tag; });
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    auto count = [target](const std::vector<Entry>& list) {
        return std::count_if(list.begin(), list.end(),
                             [target](const Entry& e) { return !e.removed && e.target == target; });
    };
    return static_cast<size_t>(count(entries_) + count(pending_));
}

void ActionManager::update(double dt) {
    if (!pending_.empty()) {
        std::erase_if(pending_, [](const Entry& e) { return e.removed; });
        std::move(pending_.begin(), pending_.end(), std::back_inserter(entries_));
        pending_.clear();
    }
    updating_ = true;
    // Index loop: new actions land in pending_, so entries_ does not grow while we walk it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed) continue;
        // Checked before e.target is used, since an expired token means the pointer dangles.
        if (e.alive.expired()) {
            e.removed = true;
            continue;
        }
        if (!e.target->isRunning()) continue;
        e.action->step(dt);
        // The step may have removed this very action; it is then dropped without stop(), which is
        // called here only for actions that finish.
        if (!e.removed && e.action->isDone()) {
            e.action->stop();
            e.removed = true;
        }
    }
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

} // namespace rt
