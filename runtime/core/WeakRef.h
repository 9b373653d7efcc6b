// Weak references to objects that may be destroyed while something else still names them
// (a host-message handler's target, a network callback into a scene, a closure on a removed node).
// An object derives from Trackable; a WeakRef to it reads as null once the object is gone.
#pragma once

#include <memory>

namespace rt {

class Trackable {
public:
    Trackable() : alive_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : alive_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<char> aliveToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : object_(object), alive_(object ? object->aliveToken() : std::weak_ptr<char>{}) {}

    // The object, or nullptr when it was destroyed (or never set).
    T* get() const { return alive_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool refersTo(const T* object) const { return object_ == object && object && !alive_.expired(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<char> alive_;
};

} // namespace rt
