// The play order of the activities and its two numberings: the scene number (0.., the row's place in the
// activity table, used by the selection hub and the next buttons) and the activity number (scene number +
// 1, used by the level-up popup). And how a scene reaches another by its class name. These answer at run
// time (SceneOrder.cpp reads the table), so what includes this header does not depend on the rows.
#pragma once

#include "catalog/ActivityTraits.h"

#include <memory>
#include <string_view>

namespace rt {
class Scene;
}

// The selection hub, where the home buttons lead and the last activity's next button.
inline constexpr std::string_view kHubClass = "GamePlaySceneSelection";

constexpr int activityNumberOf(int sceneNumber) {
    return sceneNumber + 1;
}
constexpr int sceneNumberOf(int activityNumber) {
    return activityNumber - 1;
}

// The number of activities: the rows of the table.
int sceneCount();
bool isSceneNumber(int n);
// The class of the activity with this scene number (a valid one).
std::string_view activityClass(int sceneNumber);
// The row of an activity class: `ActivityScene(activityRow(kClassName))` in the class. A class no row names
// cannot be registered (the registry is checked against the table), so asking for one is a fault, said
// before the process stops.
const ActivityTraits& activityRow(std::string_view className);
// The scene number of a row: its place in the table, or the one it stands in for; -1 for traits that are
// neither.
int sceneNumberOf(const ActivityTraits& row);
// Where the way on from the activity with this scene number leads (its next button, its level-up popup's
// next button): the following activity, and the hub after the last.
std::string_view classAfter(int sceneNumber);
std::string_view nextClassOf(const ActivityTraits& row);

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
