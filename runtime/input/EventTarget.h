// What a listener with scene-graph priority belongs to (the scene graph's nodes are event targets): it hears
// only while its target runs, and the targets' drawing order gives the listeners their order, topmost
// first. The dispatcher knows targets through this alone. Main thread only.
#pragma once

#include "core/WeakRef.h"

#include <functional>

namespace rt {

class EventTarget : public Trackable {
public:
    // Whether the target's listeners hear now: it is part of a running scene.
    virtual bool hearsEvents() const = 0;
    // Calls `visit` on this target and every target below it, in drawing order.
    virtual void forEachInDrawOrder(const std::function<void(const EventTarget&)>& visit) const = 0;
};

} // namespace rt
