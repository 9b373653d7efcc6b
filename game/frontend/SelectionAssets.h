// Assets of the activity selection hub.
#pragma once

#include "base/AssetManifest.h"
#include "base/KitAssets.h"
#include "catalog/ActivityTable.h"

#include <array>

namespace selectionAssets {

// Names what the activity hub needs and gathers it into one compile-time manifest. Names that come
// in numbered series are generated from a prefix and a count, and the boards and buttons take
// their count from kSceneCount, so they follow the activity table. The node list and the scene
// rows are then put together from these series, with one extra row for the timeline file of each
// board.
inline constexpr std::string_view kFile = "selection.csb";
inline constexpr std::string_view kBg = "bg";
inline constexpr std::string_view kHand = "bg/hand";
inline constexpr std::string_view kPigeonGroups[] = {"bg/pign0", "bg/pign1"};
inline constexpr std::string_view kPigeonLeader = "p0"; // below a pigeon group
inline constexpr int kCloudCount = 3;
inline constexpr int kFrogCount = 2;
inline constexpr int kFollowers = 4;                                           // pigeons behind each leader
// The last argument is the first number. With kFollowers at 4 the names run from "p1" to "p4",
// which leaves "p0" to the leader.
inline constexpr assets::NumberedNames<kFollowers> kFollowerNames{"p", {}, 1}; // "p1" ... below the leader
inline constexpr assets::NumberedNames<kCloudCount> kCloudNames{"bg/clouds_"};
inline constexpr assets::NumberedNames<kFrogCount> kFrogNames{"bg/frog_"};
// One number board and one button per activity of the table: "bg/num_" + i, "bg/button_" + i, and the
// board's own timeline file "number_" + i + ".csb".
inline constexpr assets::NumberedNames<kSceneCount> kBoardNames{"bg/num_"};
inline constexpr assets::NumberedNames<kSceneCount> kButtonNames{"bg/button_"};
inline constexpr assets::NumberedNames<kSceneCount> kBoardFileNames{"number_", ".csb"};
inline constexpr auto kFollowerPigeons = kFollowerNames.names();
inline constexpr auto kClouds = kCloudNames.names();
inline constexpr auto kFrogs = kFrogNames.names();
inline constexpr auto kBoards = kBoardNames.names();
inline constexpr auto kButtons = kButtonNames.names();
inline constexpr auto kBoardFiles = kBoardFileNames.names();

inline constexpr std::string_view kZoom = "zoom";
inline constexpr std::string_view kNumbers = "numbers";

inline constexpr std::string_view kPigeonGroupFiles[] = {"selectionPigon0.csb", "selectionPigon1.csb"};
inline constexpr std::string_view kIdle = "idle";
inline constexpr std::string_view kPigeonFile = "pigeon.csb";
inline constexpr std::string_view kFly = "fly";
inline constexpr std::string_view kCloudFile = "clouds.csb";
inline constexpr std::string_view kCloudMove = "cloud_move";
inline constexpr std::string_view kFrogFile = "frog.csb";
inline constexpr std::string_view kJump = "jump1";
inline constexpr std::string_view kNumberMove = "move";

inline constexpr std::string_view kHome = "home.png";
inline constexpr std::string_view kNext = "next_btn.png";
inline constexpr std::string_view kBlackBand = "black.png";
inline constexpr std::string_view kClick = "sounds/selection.mp3";

// Joins the fixed nodes with the numbered series into one list for the main file. With ten
// activities that gives 4 + 3 + 2 + 10 + 10 = 29 names.
inline constexpr auto kNodes = assets::join(std::array{kBg, kHand, kPigeonGroups[0], kPigeonGroups[1]},
                                            kClouds, kFrogs, kBoards, kButtons);
inline constexpr std::string_view kAnimations[] = {kZoom, kNumbers};
// The followers hang below the leader, hence "p0/p1" and not "p1". This list is written out by
// hand, so a change of kFollowers has to be repeated here.
inline constexpr std::string_view kFlockNodes[] = {"p0", "p0/p1", "p0/p2", "p0/p3", "p0/p4"};
inline constexpr std::string_view kIdleAnimations[] = {kIdle};
inline constexpr std::string_view kFlyAnimations[] = {kFly};
inline constexpr std::string_view kCloudAnimations[] = {kCloudMove};
inline constexpr std::string_view kJumpAnimations[] = {kJump};
inline constexpr std::string_view kNumberAnimations[] = {kNumberMove};

inline constexpr std::string_view kFiles[] = {kHome, kNext, kBlackBand, kClick};
// The code's buttons over the scene file: home, and the sound button (its next button never shows).
inline constexpr assets::PlacedPicture kHomeButton{"", kHome, 80, 550};
inline constexpr assets::PlacedPicture kSoundButton{"", kitAssets::kSoundOn, 880, 60};
// Where the child touches: the ten boards with the code's buttons, all at once.
inline constexpr assets::PlacedPicture kButtonsOver[] = {kHomeButton, kSoundButton};
// The touch places come from the "bg/button_" nodes; the "bg/num_" nodes are not part of the
// group.
inline constexpr assets::TouchGroup kTouches[] = {{.nodes = kButtons, .pictures = kButtonsOver}};
// A lambda called on the spot, because the number of rows depends on kSceneCount and a plain list
// could not grow with it.
inline constexpr auto kScenes = [] {
    // The 6 is the number of rows written out below. A further fixed row needs this 6 and the one
    // in the loop raised together, or the first board would overwrite it.
    std::array<assets::SceneFileNeeds, 6 + kSceneCount> out = {{
        {kFile, kNodes, kAnimations, {}, {}, kTouches},
        {kPigeonGroupFiles[0], kFlockNodes, kIdleAnimations},
        {kPigeonGroupFiles[1], kFlockNodes, kIdleAnimations},
        {kPigeonFile, {}, kFlyAnimations},
        {kCloudFile, {}, kCloudAnimations},
        {kFrogFile, {}, kJumpAnimations},
    }};
    // Fills the rows after the fixed ones: with ten activities board 0 goes to row 6 and board 9
    // to row 15, the last.
    for (int i = 0; i < kSceneCount; ++i)
        out[6 + i] = {kBoardFiles[i], {}, kNumberAnimations};
    return out;
}();
inline constexpr assets::Manifest kManifest{"selection hub", kFiles, {}, kScenes};

} // namespace selectionAssets
