// The code of each activity of the table (catalog/ActivityTable.h), one entry per row in the table's order
// (the build checks it): the one place the activity classes are named in code. The scene registry and
// the asset checker read it; the hub, the level-up popup and the next buttons reach the classes by name.
//
// An activity class has
//   static constexpr std::string_view kClassName = "MyClass"; // the class name of its row
//   static constexpr const assets::Manifest& kManifest = myAssets::kManifest;
//   static std::unique_ptr<rt::Scene> createScene();
//   MyClass() : ActivityScene(activityRow(kClassName)) {}
// and one line activityEntry<MyClass>() in ActivityRegistry.cpp (scripts/new-activity writes both). Only
// ActivityRegistry.cpp reads the table's rows; what includes this header does not depend on them.
#pragma once

#include "base/AssetManifest.h"
#include "catalog/ActivityTraits.h"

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

namespace activityRegistry {

// The registered activities, in play order.
std::span<const ActivityEntry> entries();
// The entry of a scene number or of a class name; null when no activity has it.
const ActivityEntry* find(int sceneNumber);
const ActivityEntry* find(std::string_view className);

} // namespace activityRegistry
