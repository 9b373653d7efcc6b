#include "app/ActivityRegistry.h"

#include "catalog/ActivityTable.h"

#include "activities/cake/GamePlaySceneCackMake.h"
#include "activities/dressup/GamePlaySceneDressUp.h"
#include "activities/garden/GamePlayScenePoolClean.h"
#include "activities/invitation/GamePlaySceneDrawing.h"
#include "activities/makeup/GamePlaySceneMakeUp.h"
#include "activities/planting/GamePlayScenePlanting.h"
#include "activities/playground/GamePlaySceneModeling.h"
#include "activities/room/GamePlaySceneCanDress.h"
#include "activities/sandhouse/GamePlaySceneHouseMake.h"
#include "activities/spa/GamePlaySceneSpa.h"

namespace {

template <class Activity> constexpr ActivityEntry activityEntry() {
    return {&tableRow(Activity::kClassName), &Activity::createScene, &Activity::kManifest};
}

// One entry per row of the activity table, in its order. Each scene number keeps its own comment line,
// so activities added on different branches touch different lines.
constexpr ActivityEntry kActivities[] = {
    // 0 invitation making
    activityEntry<GamePlaySceneDrawing>(),
    // 1 cake making
    activityEntry<GamePlaySceneCackMake>(),
    // 2 garden cleaning
    activityEntry<GamePlayScenePoolClean>(),
    // 3 planting
    activityEntry<GamePlayScenePlanting>(),
    // 4 spa
    activityEntry<GamePlaySceneSpa>(),
    // 5 make-up
    activityEntry<GamePlaySceneMakeUp>(),
    // 6 dress-up
    activityEntry<GamePlaySceneDressUp>(),
    // 7 sand house making
    activityEntry<GamePlaySceneHouseMake>(),
    // 8 garden playing
    activityEntry<GamePlaySceneModeling>(),
    // 9 room decorating
    activityEntry<GamePlaySceneCanDress>(),
};

// The registry and the table agree: a row without its entry, or an entry out of the table's order, stops
// the build here.
static_assert(
    [] {
        if (std::size(kActivities) != std::size(kActivityTable)) return false;
        for (size_t n = 0; n < std::size(kActivities); ++n)
            if (kActivities[n].traits != &kActivityTable[n]) return false;
        return true;
    }(),
    "ActivityRegistry.cpp: one activityEntry<Class>() per row of catalog/ActivityTable.h, in the table's "
    "order");

} // namespace

namespace activityRegistry {

std::span<const ActivityEntry> entries() {
    return kActivities;
}

const ActivityEntry* find(int sceneNumber) {
    return isSceneNumber(sceneNumber) ? &kActivities[sceneNumber] : nullptr;
}

const ActivityEntry* find(std::string_view className) {
    for (const ActivityEntry& e : kActivities)
        if (e.traits->className == className) return &e;
    return nullptr;
}

} // namespace activityRegistry
