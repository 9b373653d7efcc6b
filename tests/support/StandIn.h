// Stand-ins for scene classes: an activity that is only a name, registered under a class name while the
// stand-in lives, or a registered activity hidden (a null factory), so that tests of the ways into the
// activities hold whichever activities exist.
#pragma once

#include "app/SceneRegistry.h"
#include "core/Trace.h"
#include "scene/Scene.h"

#include <memory>
#include <string>

// An activity that is only a name: the hub can pick it.
template <const char* Name> std::unique_ptr<rt::Scene> standInScene() {
    auto scene = rt::Scene::create();
    scene->setClassName(Name);
    rt::trace().emit("scene", {{"name", std::string(Name)}, {"phase", std::string("built")}});
    return scene;
}

// Registers `create` under an activity's class name while it lives; a null `create` makes the class
// unknown to the registry for that time.
class StandInActivity {
public:
    StandInActivity(const std::string& name, std::unique_ptr<rt::Scene> (*create)()) : name_(name) {
        sceneRegistry::add(name, create);
    }
    ~StandInActivity() { sceneRegistry::remove(name_); }
    StandInActivity(const StandInActivity&) = delete;
    StandInActivity& operator=(const StandInActivity&) = delete;

private:
    std::string name_;
};
