/*
 * Routes touches, keys, acceleration and contacts to the registered listeners. Each dispatch call
 * walks a sorted snapshot from ordered() and asks hears() again before calling a handler, because
 * an earlier handler may have removed or disabled a listener. Touches carry state between calls:
 * touches_ keeps where each one started and was last seen, and a listener's claimed_ holds the ids
 * it accepted, so a Down has to come before the Move, Up or Cancel of the same id.
 */
#include "input/EventDispatcher.h"

#include "core/Trace.h"

#include <algorithm>
#include <unordered_map>

namespace rt {

namespace {

const char* phaseName(EventDispatcher::TouchPhase p) {
    switch (p) {
    case EventDispatcher::TouchPhase::Down:
        return "down";
    case EventDispatcher::TouchPhase::Move:
        return "move";
    case EventDispatcher::TouchPhase::Up:
        return "up";
    case EventDispatcher::TouchPhase::Cancel:
        return "cancel";
    }
    return "";
}

} // namespace

// Adding a registered listener again leaves one entry, but both callers have already stored the
// new node or priority, which the next ordered() sorts by.
void EventDispatcher::add(std::shared_ptr<EventListener> listener) {
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener,
                                                             EventTarget* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listener->hasNode_ = true;
    listener->fixedPriority_ = 0;
    add(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener,
                                                        int priority) {
    if (!listener) return;
    listener->hasNode_ = false;
    // Zero is stored as 1, which puts the listener after the node listeners, level with those
    // given 1.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    add(std::move(listener));
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& listener) {
    if (!listener) return;
    // A dispatch in progress may still hold this listener in its snapshot; the cleared flag makes
    // hears() skip it there.
    listener->registered_ = false;
    std::erase(listeners_, listener);
}

void EventDispatcher::removeEventListenersForTarget(const EventTarget* node) {
    std::erase_if(listeners_, [node](const auto& l) {
        bool match = l->hasNode_ && l->node_.refersTo(node);
        if (match) l->registered_ = false;
        return match;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_)
        l->registered_ = false;
    listeners_.clear();
}

size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

bool EventDispatcher::hears(const EventListener& l) {
    if (!l.registered_ || !l.enabled_) return false;
    if (!l.hasNode_) return true;
    EventTarget* node = l.node_.get();
    return node && node->hearsEvents();
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) {
    // Listeners of destroyed nodes can never hear again: forget them.
    std::erase_if(listeners_, [](const auto& l) {
        bool gone = l->hasNode_ && !l->node_;
        if (gone) l->registered_ = false;
        return gone;
    });

    std::vector<std::shared_ptr<EventListener>> list;
    for (const auto& l : listeners_)
        if (l->kind() == kind && hears(*l)) list.push_back(l);
    // Numbers rise in drawing order, so a larger one is nearer the top; without a root_ the map
    // stays empty.
    std::unordered_map<const EventTarget*, int> drawOrder;
    int next = 0;
    if (root_) root_->forEachInDrawOrder([&](const EventTarget& t) { drawOrder[&t] = next++; });
    // Priorities 5, -1 and -3 with nodes drawn at 2 and 7 give -3, -1, node 7, node 2, 5. Ties
    // keep their order of registration, thanks to the stable sort.
    auto band = [](const EventListener& l) { return l.hasNode_ ? 1 : (l.fixedPriority_ < 0 ? 0 : 2); };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (band(*a) != band(*b)) return band(*a) < band(*b);
        if (a->hasNode_) {
            auto ia = drawOrder.find(a->node_.get()), ib = drawOrder.find(b->node_.get());
            // A node outside the root's tree counts as -1 and so comes after every node in it.
            int oa = ia == drawOrder.end() ? -1 : ia->second, ob = ib == drawOrder.end() ? -1 : ib->second;
            return oa > ob;
        }
        return a->fixedPriority_ < b->fixedPriority_;
    });
    return list;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (blocked_) return;
    trace().emit("touch", {{"phase", std::string(phaseName(phase))},
                           {"x", static_cast<double>(location.x)},
                           {"y", static_cast<double>(location.y)}});
    auto active =
        std::find_if(touches_.begin(), touches_.end(), [id](const ActiveTouch& t) { return t.id == id; });
    Touch touch{id, location, location, location};
    if (phase == TouchPhase::Down) {
        // An old entry can remain when the touch's Up came while input was blocked; the new Down
        // replaces it.
        if (active != touches_.end()) touches_.erase(active);
        touches_.push_back({id, location, location});
    } else {
        if (active == touches_.end()) return; // a move or end without a down
        touch.start = active->start;
        // Read before the next line overwrites it: down at x 10, then moves to 15 and 18, give
        // deltas of 5 and 3.
        touch.previous = active->previous;
        active->previous = location;
        if (phase == TouchPhase::Up || phase == TouchPhase::Cancel) touches_.erase(active);
    }

    for (const auto& base : ordered(EventListener::Kind::Touch)) {
        auto* l = static_cast<TouchListener*>(base.get());
        if (!hears(*l)) continue; // removed or disabled by an earlier handler
        auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        if (phase == TouchPhase::Down) {
            if (claim != l->claimed_.end()) l->claimed_.erase(claim);
            if (l->onTouchBegan && l->onTouchBegan(touch)) {
                l->claimed_.push_back(id);
                // Later listeners never see this Down, so they gain no claim on the touch.
                if (l->swallow_) break;
            }
            continue;
        }
        if (claim == l->claimed_.end()) continue;
        if (phase == TouchPhase::Move) {
            if (l->onTouchMoved) l->onTouchMoved(touch);
        } else {
            // The claim goes before the handler runs, since game code could change claimed_ and
            // invalidate the iterator.
            l->claimed_.erase(claim);
            auto& handler = phase == TouchPhase::Up ? l->onTouchEnded : l->onTouchCancelled;
            if (handler) handler(touch);
        }
        if (l->swallow_) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (blocked_) return;
    // Traced on release only, so a press and its release leave one event.
    if (!pressed) trace().emit("key", {{"name", std::string(key == KeyCode::Back ? "back" : "other")}});
    for (const auto& base : ordered(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<KeyboardListener*>(base.get());
        if (!hears(*l)) continue;
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key);
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    if (blocked_) return;
    for (const auto& base : ordered(EventListener::Kind::Acceleration)) {
        auto* l = static_cast<AccelerationListener*>(base.get());
        if (hears(*l) && l->onAcceleration) l->onAcceleration(acc);
    }
}

bool EventDispatcher::dispatchContactBegin(const PhysicsContact& contact) {
    bool accepted = true;
    for (const auto& base : ordered(EventListener::Kind::Contact)) {
        auto* l = static_cast<ContactListener*>(base.get());
        // The handler stands left of && so that it runs even after another listener refused; with
        // no listeners the contact is accepted.
        if (hears(*l) && l->onContactBegin) accepted = l->onContactBegin(contact) && accepted;
    }
    return accepted;
}

} // namespace rt
