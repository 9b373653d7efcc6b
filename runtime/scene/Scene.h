// A scene: the root of what the director runs. Optionally with a physics world that holds one static edge
// box and a contact listener (the game never adds moving bodies).
#pragma once

#include "scene/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

class PhysicsWorld {
public:
    // A static box of edges around `rect` (design space), `thickness` points wide.
    void setEdgeBox(Rect rect, float thickness) {
        edgeBox_ = rect, thickness_ = thickness, hasEdgeBox_ = true;
    }
    bool hasEdgeBox() const { return hasEdgeBox_; }
    Rect getEdgeBox() const { return edgeBox_; }
    float getEdgeThickness() const { return thickness_; }
    void setDebugDrawMask(int mask) { debugMask_ = mask; }
    int getDebugDrawMask() const { return debugMask_; }

private:
    Rect edgeBox_;
    float thickness_ = 0;
    bool hasEdgeBox_ = false;
    int debugMask_ = 0;
};

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    static std::unique_ptr<Scene> createWithPhysics();
    // Runs at the start of every scene's construction, before anything of the scene is made (the player
    // keeps the game's random state there, to build the scene again the same way). Main thread only.
    static void setConstructionHook(std::function<void()> hook);

    PhysicsWorld* getPhysicsWorld() const { return physics_.get(); }
    // Where its nodes' listeners go (menus, buttons): the director's dispatcher, which it sets when it runs
    // the scene; null before.
    EventDispatcher* getEventDispatcher() const { return events_; }
    void setEventDispatcher(EventDispatcher* events) { events_ = events; }
    // The class name of the scene's layer, as the trace reports it.
    const std::string& getClassName() const { return className_; }
    void setClassName(std::string_view name) { className_ = name; }
    // Never reused in a process: tells a scene from one made later at the same address.
    uint64_t serial() const { return serial_; }

private:
    std::unique_ptr<PhysicsWorld> physics_;
    EventDispatcher* events_ = nullptr;
    std::string className_;
    uint64_t serial_;
};

// The dispatcher of the scene `node` is part of; null when it is in none the director runs.
EventDispatcher* eventDispatcherOf(Node* node);

// A full-window node; its position names its bottom-left corner and its anchor is the pivot.
class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
};

} // namespace rt
