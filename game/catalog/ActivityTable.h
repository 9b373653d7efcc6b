// The activities that exist, one row each in play order (a row's place is its scene number), and where each
// departs from the common frame. The scene order (SceneOrder.h) and everything that counts or numbers the
// activities derive from this table. Only what needs the rows at compile time includes this header (the
// manifests of numbered nodes and files, the registry's check, the play order's tools); an activity's own
// code finds its row through activityRow() (SceneOrder.h), so adding a row rebuilds little.
#pragma once

#include "catalog/ActivityTraits.h"
#include "catalog/SceneOrder.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

// The activities' rows, in play order; the comment above each row is its scene number.
inline constexpr ActivityTraits kActivityTable[] = {
    // 0 invitation making
    {.className = "GamePlaySceneDrawing",
     .sceneFile = "drawingScene.csb",
     .girlFile = "girl3_ani.csb",
     .home = {800, 550},
     .next = {880, 550},
     .soundButton = {860, 60},
     .hasPopup = true,
     .popup = {"popUp0.csb", 0, 7.5},
     .levelUp = true},
    // 1 cake making
    {.className = "GamePlaySceneCackMake",
     .sceneFile = "cackMake.csb",
     .girlFile = "girl1_cack.csb",
     .home = {800, 550},
     .next = {880, 550},
     .soundButton = {860, 60},
     .levelUp = true},
    // 2 garden cleaning
    {.className = "GamePlayScenePoolClean",
     .sceneFile = "poolCleaning.csb",
     .girlFile = "girl1_ani.csb",
     .home = {60, 550},
     .next = {140, 550},
     .soundButton = {860, 60},
     .levelUp = true},
    // 3 planting
    {.className = "GamePlayScenePlanting",
     .sceneFile = "planting.csb",
     .girlFile = "girl4.csb",
     .eyes = false,
     .home = {60, 550},
     .next = {140, 550},
     .soundButton = {860, 550},
     .hasPopup = true,
     .popup = {"popUp1.csb", 2, 5.5},
     .levelUp = true},
    // 4 spa
    {.className = "GamePlaySceneSpa",
     .sceneFile = "spa.csb",
     .girlFile = "girl1_spa.csb",
     .home = {60, 550},
     .next = {140, 550},
     .soundButton = {860, 60},
     .levelUp = true,
     .secondGirl = "spa2/girl",
     .secondGirlFile = "girl2_spa.csb",
     .secondEyes = true},
    // 5 make-up
    {.className = "GamePlaySceneMakeUp",
     .sceneFile = "makeUp.csb",
     .girlFile = "girl1_makup.csb",
     .eyeFactor = 5.0f,
     .home = {60, 550},
     .next = {140, 550},
     .capture = true,
     .capturePosition = {300, 580},
     .soundButton = {780, 60},
     .click = "selection.mp3",
     .tinyBurst = "tinyExp.plist",
     .buttonsZ = 2,
     .rootAtOrigin = true,
     .tinyBurstFollowsFinger = true,
     .textSparkles = false,
     .nextStopsActions = false,
     .nextStopsEffects = false,
     .parameterlessInit = true},
    // 6 dress-up
    {.className = "GamePlaySceneDressUp",
     .sceneFile = "dressUp.csb",
     .girlFile = "girl1_dressup.csb",
     .eyeFactor = 5.0f,
     .home = {630, 550},
     .next = {710, 550},
     .capture = true,
     .capturePosition = {300, 580},
     .soundButton = {710, 90},
     .click = "selection.mp3",
     .tinyBurst = "tinyExp.plist",
     .buttonsZ = 2,
     .rootAtOrigin = true,
     .tinyBurstFollowsFinger = true,
     .textSparkles = false,
     .nextStopsActions = false,
     .nextStopsEffects = false,
     .parameterlessInit = true},
    // 7 sand house making
    {.className = "GamePlaySceneHouseMake",
     .sceneFile = "houseMake.csb",
     .girlFile = "girl4.csb",
     .eyes = false,
     .home = {60, 550},
     .next = {140, 550},
     .soundButton = {860, 60},
     .hasPopup = true,
     .popup = {"popUp2.csb", 1, 4.5}},
    // 8 garden playing
    {.className = "GamePlaySceneModeling",
     .sceneFile = "GamePlayRepair.csb",
     .girlFile = "girl1_ani.csb",
     .eyes = false,
     .home = {900, 160},
     .next = {900, 240},
     .soundButton = {900, 60},
     .levelUp = true,
     .tinyBurstFollowsFinger = true,
     .textSparkles = false,
     .frameSprite = false,
     .nextStopsActions = false,
     .nextClicks = false,
     .secondGirl = "girl2",
     .secondGirlFile = "girl2_ani.csb",
     .chatter = {"expressions/", 7, 2, 10}},
    // 9 room decorating
    {.className = "GamePlaySceneCanDress",
     .sceneFile = "canDress.csb",
     .girlFile = "girl3_ani.csb",
     .eyes = false,
     .home = {60, 550},
     .next = {140, 550},
     .capture = true,
     .capturePosition = {220, 550},
     .soundButton = {760, 60},
     .hasPopup = true,
     .popup = {"popUp3.csb", 3, 6.5}},
};

inline constexpr int kSceneCount = static_cast<int>(std::size(kActivityTable));

// Not constexpr on purpose: a class whose name no row has stops the build where its row is asked for.
[[noreturn]] inline const ActivityTraits& noRowOfTheActivityTableHasThisClassName() {
    std::abort();
}
// The row of an activity class, at compile time.
constexpr const ActivityTraits& tableRow(std::string_view className) {
    for (const ActivityTraits& row : kActivityTable)
        if (row.className == className) return row;
    return noRowOfTheActivityTableHasThisClassName();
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
