// Delivers input to listeners in priority order: fixed priorities below zero first (lowest first), then
// listeners that belong to nodes, topmost node first (the reverse of drawing order), then fixed priorities
// above zero. Listeners may be added or removed, and nodes destroyed, from inside any handler.
// Main thread only.
#pragma once

#include "input/EventListener.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

class EventDispatcher {
public:
    enum class TouchPhase { Down, Move, Up, Cancel };

    // The listener hears events only while `node` is running; it is dropped when the node is destroyed.
    void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, EventTarget* node);
    // `priority` must not be 0 (that band belongs to node listeners).
    void addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority);
    void removeEventListener(const std::shared_ptr<EventListener>& listener);
    void removeEventListenersForTarget(const EventTarget* node);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // Input from the platform, in design space. Nothing is delivered while `setInputBlocked(true)`
    // (scene transitions).
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchAcceleration(const Acceleration& acc);
    // Returns whether every contact listener accepted the contact.
    bool dispatchContactBegin(const PhysicsContact& contact);
    void setInputBlocked(bool blocked) { blocked_ = blocked; }
    bool isInputBlocked() const { return blocked_; }

    // The node the scene-graph order is computed from (the running scene); set by the director.
    void setSceneRoot(EventTarget* root) { root_ = root; }

private:
    void add(std::shared_ptr<EventListener> listener);
    // The live listeners of one kind in delivery order (a snapshot: handlers may change the lists).
    std::vector<std::shared_ptr<EventListener>> ordered(EventListener::Kind kind);
    static bool hears(const EventListener& l);

    std::vector<std::shared_ptr<EventListener>> listeners_;
    EventTarget* root_ = nullptr;
    bool blocked_ = false;
    struct ActiveTouch {
        int id;
        Vec2 start, previous;
    };
    std::vector<ActiveTouch> touches_;
};

} // namespace rt
