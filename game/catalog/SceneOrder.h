// The play order of the activities, the rows of the activity table, and its two numberings: the scene
// number (0.., the row's place, used by the selection hub and the next buttons) and the activity number
// (scene number + 1, used by the level-up popup). And how a scene reaches another by its class name.
#pragma once

#include "catalog/ActivityTable.h"

#include <iterator>
#include <memory>
#include <string_view>

namespace rt {
class Scene;
}

inline constexpr int kSceneCount = static_cast<int>(std::size(kActivityTable));

// The selection hub, where the home buttons lead and the last activity's next button.
inline constexpr std::string_view kHubClass = "GamePlaySceneSelection";

constexpr int activityNumberOf(int sceneNumber) {
    return sceneNumber + 1;
}
constexpr int sceneNumberOf(int activityNumber) {
    return activityNumber - 1;
}
constexpr bool isSceneNumber(int n) {
    return n >= 0 && n < kSceneCount;
}

// The class of the activity with this scene number.
constexpr std::string_view activityClass(int sceneNumber) {
    return kActivityTable[sceneNumber].className;
}
// Where the next button of this row leads: the following activity, and the hub after the last.
constexpr std::string_view nextClassOf(const ActivityTraits& row) {
    return row.sceneNumber + 1 < kSceneCount ? activityClass(row.sceneNumber + 1) : kHubClass;
}

// Scenes by class name. The game's scene registry (app/SceneRegistry.cpp), where the game is put together,
// answers these, so a scene moves on to another without knowing its code.
namespace sceneRegistry {

// The scene built by the named class's createScene(), or null when there is no such class.
std::unique_ptr<rt::Scene> create(std::string_view className);
bool has(std::string_view className);

} // namespace sceneRegistry

// Whether an activity is registered with this scene number (false for a number out of range).
bool isActivityBuilt(int sceneNumber);

// Builds the activity scene with this scene number; null (logged "no activity has scene number N") for a
// number that no registered activity has.
std::unique_ptr<rt::Scene> createActivityScene(int sceneNumber);
