// The fixed play order of the ten activities and its two numberings: the scene number (0..9, used by the
// selection hub and the next buttons) and the activity number (scene number + 1, used by the level-up popup).
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace rt {
class Scene;
}

inline constexpr int kSceneCount = 10;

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

// Whether an activity is registered with this scene number (false for a number out of range).
bool isActivityBuilt(int sceneNumber);

// Builds the activity scene with this scene number; null (logged "no activity has scene number N") for a
// number that no registered activity has.
std::unique_ptr<rt::Scene> createActivityScene(int sceneNumber);
