// The activities that exist, one entry each. An entry names the activity's class once; the scene
// registry, the selection hub, the level-up popup, the next buttons and the asset checker all read it.
// A scene number or class without an entry builds no scene: whoever asks for it stays where it is.
//
// Adding an activity: its folder under activities/, with a class that has
//   static constexpr const ActivityTraits& kTraits = kActivityTable[N];
//   static constexpr const assets::Manifest& kManifest = myAssets::kManifest;
//   static std::unique_ptr<rt::Scene> createScene();
// and one line activityEntry<MyClass>() in ActivityRegistry.cpp.
#pragma once

#include "base/AssetManifest.h"
#include "catalog/ActivityTable.h"

#include <memory>
#include <span>
#include <string_view>

namespace rt {
class Scene;
}

struct ActivityEntry {
    const ActivityTraits* traits = nullptr;
    std::unique_ptr<rt::Scene> (*createScene)() = nullptr;
    const assets::Manifest* manifest = nullptr;
};

template <class Activity> constexpr ActivityEntry activityEntry() {
    return {&Activity::kTraits, &Activity::createScene, &Activity::kManifest};
}

namespace activityRegistry {

// The registered activities, in play order.
std::span<const ActivityEntry> entries();
// The entry of a scene number or of a class name; null when no activity has it.
const ActivityEntry* find(int sceneNumber);
const ActivityEntry* find(std::string_view className);

} // namespace activityRegistry
