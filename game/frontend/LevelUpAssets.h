// Assets of the level-up popup.
#pragma once

#include "base/AssetManifest.h"
#include "catalog/ActivityTable.h"

#include <array>

namespace levelUpAssets {

inline constexpr std::string_view kFile = "levelUpMenu.csb";
inline constexpr std::string_view kBoard = "bg";
// The three buttons must stay direct children of "bg": LevelUp::onTouchBegan() converts the touch
// to the board's space and compares it with their bounding boxes there.
inline constexpr std::string_view kHome = "bg/home";
inline constexpr std::string_view kNext = "bg/next";
inline constexpr std::string_view kRefresh = "bg/refresh";
inline constexpr std::string_view kLevelNumber = "bg/levelNo";
inline constexpr std::string_view kCaption = "bg/level";
// LevelUp::init() reads indexes 0 to 2, so the list must keep three entries.
inline constexpr std::string_view kStars[] = {"bg/particleStar1", "bg/particleStar2", "bg/particleStar3"};
inline constexpr std::string_view kEnter = "enter";
// "star" + 1 or "star" + 2
inline constexpr std::string_view kStarAnimations[] = {"star1", "star2"};

inline constexpr std::string_view kCongratulation = "congratulation.mp3";
inline constexpr std::string_view kClick = "sounds/selection.mp3";
// "levelupNumebrs/" + activity number + ".png", for the activities of the table that end with the popup.
constexpr size_t levelUpCount() {
    size_t n = 0;
    for (const ActivityTraits& row : kActivityTable)
        n += row.levelUp;
    return n;
}
// Holds activity numbers, not scene numbers: if only rows 0 and 3 had levelUp set, it would be {1,
// 4}. This loop must test the same flag as levelUpCount(), or slots would stay 0 or the write
// would run past the end.
inline constexpr auto kNumbered = [] {
    std::array<int, levelUpCount()> out{};
    size_t at = 0;
    for (int n = 0; n < kSceneCount; ++n)
        if (kActivityTable[n].levelUp) out[at++] = activityNumberOf(n);
    return out;
}();
inline constexpr assets::NumberedFiles kNumbers{"levelupNumebrs/", 1, kSceneCount, ".png", kNumbered};

// Lists the nodes that LevelUp::init() looks up, so a new lookup there needs its path added here.
inline constexpr std::string_view kNodes[] = {kBoard,   kHome,     kNext,     kRefresh, kLevelNumber,
                                              kCaption, kStars[0], kStars[1], kStars[2]};
inline constexpr std::string_view kAnimations[] = {kEnter, kStarAnimations[0], kStarAnimations[1]};
inline constexpr std::string_view kFiles[] = {kCongratulation, kClick};
inline constexpr assets::NumberedFiles kFamilies[] = {kNumbers};
// Where the child touches: the popup's three buttons, all at once.
inline constexpr std::string_view kTouchNodes[] = {kHome, kRefresh, kNext};
inline constexpr assets::TouchGroup kTouches[] = {{.nodes = kTouchNodes}};
inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, kNodes, kAnimations, {}, {}, kTouches}};
inline constexpr assets::Manifest kManifest{"level-up popup", kFiles, kFamilies, kScenes};

} // namespace levelUpAssets
