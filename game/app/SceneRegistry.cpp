#include "app/SceneRegistry.h"

#include "activities/cake/GamePlaySceneCackMake.h"
#include "activities/invitation/GamePlaySceneDrawing.h"
#include "app/SceneOrder.h"
#include "core/Log.h"
#include "frontend/AssetDemo.h"
#include "frontend/Policy.h"
#include "scene/Scene.h"

namespace {

struct SceneClass {
    const char* name;
    std::unique_ptr<rt::Scene> (*create)();
};

// Every scene class the game has, by name.
const SceneClass kSceneClasses[] = {
    {"Policy", &Policy::createScene},
    {"AssetDemo", &AssetDemo::createScene},
    {"GamePlaySceneDrawing", &GamePlaySceneDrawing::createScene},
    {"GamePlaySceneCackMake", &GamePlaySceneCackMake::createScene},
};

const SceneClass* find(const std::string& className) {
    for (const SceneClass& c : kSceneClasses)
        if (className == c.name) return &c;
    return nullptr;
}

} // namespace

namespace sceneRegistry {

std::unique_ptr<rt::Scene> create(const std::string& className) {
    const SceneClass* c = find(className);
    return c ? c->create() : nullptr;
}

bool has(const std::string& className) {
    return find(className) != nullptr;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const SceneClass& c : kSceneClasses)
        out.emplace_back(c.name);
    return out;
}

} // namespace sceneRegistry

bool isActivityBuilt(int sceneNumber) {
    return isSceneNumber(sceneNumber) && sceneRegistry::has(std::string(kActivityClasses[sceneNumber]));
}

std::unique_ptr<rt::Scene> createActivityScene(int sceneNumber) {
    if (isSceneNumber(sceneNumber)) {
        std::string name(kActivityClasses[sceneNumber]);
        if (sceneRegistry::has(name)) return sceneRegistry::create(name);
    }
    rt::log("activity %d is not built yet", sceneNumber);
    return nullptr;
}
