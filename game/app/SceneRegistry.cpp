#include "app/SceneRegistry.h"

#include "activities/cake/GamePlaySceneCackMake.h"
#include "activities/invitation/GamePlaySceneDrawing.h"
#include "app/SceneOrder.h"
#include "core/Log.h"
#include "frontend/GamePlaySceneSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/Policy.h"
#include "frontend/Splash.h"
#include "scene/Scene.h"

namespace {

struct SceneClass {
    const char* name;
    std::unique_ptr<rt::Scene> (*create)();
};

// Every scene class the game has, by name.
const SceneClass kSceneClasses[] = {
    {"Policy", &Policy::createScene},
    {"Splash", &Splash::createScene},
    {"MainMenu", &MainMenu::createScene},
    {"GamePlaySceneSelection", &GamePlaySceneSelection::createScene},
    {"GamePlaySceneDrawing", &GamePlaySceneDrawing::createScene},
    {"GamePlaySceneCackMake", &GamePlaySceneCackMake::createScene},
};

using Factory = std::unique_ptr<rt::Scene> (*)();

// Classes added at run time; searched first.
std::vector<std::pair<std::string, Factory>>& added() {
    static std::vector<std::pair<std::string, Factory>> classes;
    return classes;
}

Factory find(const std::string& className) {
    for (const auto& [name, create] : added())
        if (name == className) return create;
    for (const SceneClass& c : kSceneClasses)
        if (className == c.name) return c.create;
    return nullptr;
}

} // namespace

namespace sceneRegistry {

std::unique_ptr<rt::Scene> create(const std::string& className) {
    Factory create = find(className);
    return create ? create() : nullptr;
}

void add(const std::string& className, Factory create) {
    added().insert(added().begin(), {className, create});
}

void remove(const std::string& className) {
    std::erase_if(added(), [&](const auto& c) { return c.first == className; });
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
