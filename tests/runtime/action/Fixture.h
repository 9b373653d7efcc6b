// A running scene to hang nodes on, and a frame stepper.
#pragma once

#include "director/Director.h"
#include "scene/Scene.h"

#include <memory>

// Resets the shared director on entry and exit, so no scene or frame count carries over between
// tests.
class RunningScene {
public:
    RunningScene() {
        director.reset();
        director.setAnimationInterval(1.0 / 30);
        director.runWithScene(rt::Scene::create());
        // Enters the scene, so nodes added by a test join a running one.
        director.mainLoop();
    }
    ~RunningScene() { director.reset(); }
    rt::Scene* scene() const { return director.getRunningScene(); }
    // The scene takes ownership; the returned pointer is only borrowed.
    template <class T = rt::Node> T* add(std::unique_ptr<T> node = std::make_unique<T>()) {
        return scene()->addChild(std::move(node));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director.mainLoop();
    }
    int64_t frame() const { return director.getFrameCount(); }

    rt::Director& director = rt::Director::instance();
};
