// The play order of the activities, the rows of the activity table, and its two numberings: the scene
// number (0.., the row's place, used by the selection hub and the next buttons) and the activity number
// (scene number + 1, used by the level-up popup). And how a scene reaches another by its class name.
#pragma once

#include "catalog/ActivityTable.h"

#include <cstdlib>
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

// The scene number of a row: its place in the table, or the one it stands in for; -1 for traits that are
// neither.
constexpr int sceneNumberOf(const ActivityTraits& row) {
    if (row.standsInFor >= 0) return row.standsInFor;
    for (int n = 0; n < kSceneCount; ++n)
        if (&kActivityTable[n] == &row) return n;
    return -1;
}

// The class of the activity with this scene number.
constexpr std::string_view activityClass(int sceneNumber) {
    return kActivityTable[sceneNumber].className;
}

// Not constexpr on purpose: an activity class whose name no row has stops the build where it asks (and a
// lookup at run time, at once).
[[noreturn]] inline const ActivityTraits& noRowOfTheActivityTableHasThisClassName() {
    std::abort();
}
// The row of an activity class, looked up by its name: `static constexpr const ActivityTraits& kTraits =
// activityRow("GamePlaySceneCackMake");` in the class.
constexpr const ActivityTraits& activityRow(std::string_view className) {
    for (const ActivityTraits& row : kActivityTable)
        if (row.className == className) return row;
    return noRowOfTheActivityTableHasThisClassName();
}

// Where the way on from the activity with this scene number leads (its next button, its level-up popup's
// next button): the following activity, and the hub after the last.
constexpr std::string_view classAfter(int sceneNumber) {
    return isSceneNumber(sceneNumber) && isSceneNumber(sceneNumber + 1) ? activityClass(sceneNumber + 1)
                                                                        : kHubClass;
}
constexpr std::string_view nextClassOf(const ActivityTraits& row) {
    return classAfter(sceneNumberOf(row));
}

// The rows name each class once, and never the hub's.
static_assert(
    [] {
        for (int a = 0; a < kSceneCount; ++a) {
            if (kActivityTable[a].standsInFor != -1 || kActivityTable[a].className == kHubClass) return false;
            for (int b = 0; b < a; ++b)
                if (kActivityTable[a].className == kActivityTable[b].className) return false;
        }
        return true;
    }(),
    "every row of the activity table names a class of its own and leaves standsInFor at -1");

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
