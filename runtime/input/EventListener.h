// Listeners for touches, keys, acceleration and physics contacts. Create one, set its handlers, and add it
// to the event dispatcher, which shares ownership with whoever else holds it.
#pragma once

#include "core/Geometry.h"
#include "core/WeakRef.h"
#include "input/EventTarget.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {

struct Touch {
    int id = 0;
    Vec2 location; // design space
    Vec2 previous; // the location of the touch's previous event
    Vec2 start;    // where it went down
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }
};

enum class KeyCode { Back, Menu, Other };

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventListener : public Trackable {
public:
    enum class Kind { Touch, Keyboard, Acceleration, Contact };
    explicit EventListener(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    // Scene-graph priority: the node it belongs to (it hears events only while that node is running).
    WeakRef<EventTarget> node_;
    bool hasNode_ = false;
    int fixedPriority_ = 0;
};

// One touch at a time: onTouchBegan claims the touch by returning true; the claiming listener then gets
// its moves and its end. A swallowing listener keeps a claimed touch from listeners after it.
class TouchListener : public EventListener {
public:
    TouchListener() : EventListener(Kind::Touch) {}
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
    // A swallowing listener calling `target`'s onTouchBegan/Moved/Ended/Cancelled (a scene layer's four
    // handlers); `target` must outlive its registration, as a node's own listener does.
    template <class T> static std::shared_ptr<TouchListener> forHandlers(T* target) {
        auto l = create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [target](const Touch& t) { return target->onTouchBegan(t); };
        l->onTouchMoved = [target](const Touch& t) { target->onTouchMoved(t); };
        l->onTouchEnded = [target](const Touch& t) { target->onTouchEnded(t); };
        l->onTouchCancelled = [target](const Touch& t) { target->onTouchCancelled(t); };
        return l;
    }
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class KeyboardListener : public EventListener {
public:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
    static std::shared_ptr<KeyboardListener> create() { return std::make_shared<KeyboardListener>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class AccelerationListener : public EventListener {
public:
    AccelerationListener() : EventListener(Kind::Acceleration) {}
    static std::shared_ptr<AccelerationListener> create() { return std::make_shared<AccelerationListener>(); }
    std::function<void(const Acceleration&)> onAcceleration;
};

struct PhysicsContact {
    EventTarget* a = nullptr;
    EventTarget* b = nullptr;
};

class ContactListener : public EventListener {
public:
    ContactListener() : EventListener(Kind::Contact) {}
    static std::shared_ptr<ContactListener> create() { return std::make_shared<ContactListener>(); }
    std::function<bool(const PhysicsContact&)> onContactBegin;
};

} // namespace rt
