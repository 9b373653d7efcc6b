/*
 * Turns a class name into a new scene by looking through three sources in turn: classes added at
 * run time, the fixed table, then the activity registry. Creating a scene, testing for a class and
 * the lookups by scene number all go through the same search, so a class added at run time takes
 * effect in each of them.
 */
#include "app/SceneRegistry.h"

#include "app/ActivityRegistry.h"
#include "catalog/SceneOrder.h"
#include "core/Log.h"
#include "frontend/GamePlaySceneSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/PackLoading.h"
#include "frontend/Policy.h"
#include "frontend/Splash.h"
#include "platform/AssetPacks.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

struct SceneClass {
    const char* name;
    std::unique_ptr<rt::Scene> (*create)();
};

// Every scene class outside the activities, by name; the activities come from their registry.
const SceneClass kSceneClasses[] = {
    {"Policy", &Policy::createScene},
    {"Splash", &Splash::createScene},
    {"MainMenu", &MainMenu::createScene},
    {"GamePlaySceneSelection", &GamePlaySceneSelection::createScene},
};

using Factory = std::unique_ptr<rt::Scene> (*)();

// Classes added at run time; searched first.
std::vector<std::pair<std::string, Factory>>& added() {
    static std::vector<std::pair<std::string, Factory>> classes;
    return classes;
}

// The order decides which class wins when names repeat: an added class hides a built-in one or an
// activity of the same name. Null means that none of the three has the name.
Factory find(std::string_view className) {
    for (const auto& [name, create] : added())
        if (name == className) return create;
    for (const SceneClass& c : kSceneClasses)
        if (className == c.name) return c.create;
    if (const ActivityEntry* activity = activityRegistry::find(className)) return activity->createScene;
    return nullptr;
}

} // namespace

namespace sceneRegistry {

std::unique_ptr<rt::Scene> create(std::string_view className) {
    Factory create = find(className);
    if (!create) return nullptr;
    // An activity's own pictures and sounds may still be on their way (the browser fetches them while the
    // child plays): it is waited for, with its progress on screen.
    if (activityRegistry::find(className) && !rt::AssetPacks::instance().ready(className))
        return PackLoading::createScene(std::string(className));
    return create();
}

void add(std::string_view className, Factory create) {
    // Inserting at the front makes the latest addition win when a name is added twice.
    added().insert(added().begin(), {std::string(className), create});
}

void remove(std::string_view className) {
    // Drops every added entry of that name, so an earlier addition does not come back; built-in
    // classes and activities are untouched.
    std::erase_if(added(), [&](const auto& c) { return c.first == className; });
}

bool has(std::string_view className) {
    return find(className) != nullptr;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const SceneClass& c : kSceneClasses)
        out.emplace_back(c.name);
    for (const ActivityEntry& activity : activityRegistry::entries())
        out.emplace_back(activity.traits->className);
    // A name already listed, because it hides another class or was added twice, is not repeated.
    for (const auto& [name, create] : added())
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

} // namespace sceneRegistry

bool isActivityBuilt(int sceneNumber) {
    // The range is checked first, so activityClass is not asked for a number such as -1 or 10.
    return isSceneNumber(sceneNumber) && sceneRegistry::has(activityClass(sceneNumber));
}

std::unique_ptr<rt::Scene> createActivityScene(int sceneNumber) {
    if (isSceneNumber(sceneNumber)) {
        const std::string_view name = activityClass(sceneNumber);
        if (sceneRegistry::has(name)) return sceneRegistry::create(name);
    }
    rt::log("no activity has scene number %d", sceneNumber);
    return nullptr;
}
