// Assets of the activity selection hub.
#pragma once

#include "base/AssetManifest.h"

namespace selectionAssets {

inline constexpr std::string_view kFile = "selection.csb";
inline constexpr std::string_view kBg = "bg";
inline constexpr std::string_view kHand = "bg/hand";
// Two groups, as many as kPigeonGroupFiles has files; a further group needs an entry in both
// arrays and a row in kScenes.
inline constexpr std::string_view kPigeonGroups[] = {"bg/pign0", "bg/pign1"};
// Relative to the root of a pigeon group file, not to kFile, so it carries no "bg/" in front.
inline constexpr std::string_view kPigeonLeader = "p0";         // below a pigeon group
inline constexpr std::string_view kPigeonPrefix = "p";          // "p" + 1..4 below the leader
// Completed with an index: "bg/clouds_" and 2 give "bg/clouds_2", the last cloud listed in kNodes.
inline constexpr std::string_view kCloudPrefix = "bg/clouds_";  // + 0..2
inline constexpr std::string_view kFrogPrefix = "bg/frog_";     // + 0..1
inline constexpr std::string_view kNumberPrefix = "bg/num_";    // + 0..9
inline constexpr std::string_view kButtonPrefix = "bg/button_"; // + 0..9
// Must agree with the cloud paths in kNodes, which are written out by hand and do not follow this
// number.
inline constexpr int kCloudCount = 3;
inline constexpr int kFrogCount = 2;
// Followers are numbered from 1 because 0 is the leader, so 4 of them end at "p0/p4" in
// kFlockNodes.
inline constexpr int kFollowers = 4; // pigeons behind each leader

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
// With index 7 and the ending this gives "number_7.csb", which has its own row in kScenes.
inline constexpr std::string_view kNumberFilePrefix = "number_"; // + 0..9 + ".csb"
inline constexpr std::string_view kNumberMove = "move";

inline constexpr std::string_view kHome = "home.png";
inline constexpr std::string_view kNext = "next_btn.png";
inline constexpr std::string_view kBlackBand = "black.png";
inline constexpr std::string_view kClick = "sounds/selection.mp3";

// Node paths within kFile: background, hand, 2 pigeon groups, 3 clouds, 2 frogs, 10 numbers and 10
// buttons, 29 in all. The prefixes and counts above do not feed this table, so a change to either
// has to be repeated here.
inline constexpr std::string_view kNodes[] = {
    kBg,           kHand,         kPigeonGroups[0], kPigeonGroups[1], "bg/clouds_0", "bg/clouds_1",
    "bg/clouds_2", "bg/frog_0",   "bg/frog_1",      "bg/num_0",       "bg/num_1",    "bg/num_2",
    "bg/num_3",    "bg/num_4",    "bg/num_5",       "bg/num_6",       "bg/num_7",    "bg/num_8",
    "bg/num_9",    "bg/button_0", "bg/button_1",    "bg/button_2",    "bg/button_3", "bg/button_4",
    "bg/button_5", "bg/button_6", "bg/button_7",    "bg/button_8",    "bg/button_9"};
inline constexpr std::string_view kAnimations[] = {kZoom, kNumbers};
// The leader followed by its four followers, who are its children and therefore have "p0/" in
// their paths.
inline constexpr std::string_view kFlockNodes[] = {"p0", "p0/p1", "p0/p2", "p0/p3", "p0/p4"};
// An array even for a single name, because the rows of kScenes take lists of animations.
inline constexpr std::string_view kIdleAnimations[] = {kIdle};
inline constexpr std::string_view kFlyAnimations[] = {kFly};
inline constexpr std::string_view kCloudAnimations[] = {kCloudMove};
inline constexpr std::string_view kJumpAnimations[] = {kJump};
inline constexpr std::string_view kNumberAnimations[] = {kNumberMove};

inline constexpr std::string_view kFiles[] = {kHome, kNext, kBlackBand, kClick};
// Each row gives a file, the nodes needed in it and the animations needed in it; {} means that no
// node is named. Both pigeon group files share the same two lists, so they must keep the same node
// names and the same idle animation.
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kNodes, kAnimations},
    {kPigeonGroupFiles[0], kFlockNodes, kIdleAnimations},
    {kPigeonGroupFiles[1], kFlockNodes, kIdleAnimations},
    {kPigeonFile, {}, kFlyAnimations},
    {kCloudFile, {}, kCloudAnimations},
    {kFrogFile, {}, kJumpAnimations},
    {"number_0.csb", {}, kNumberAnimations},
    {"number_1.csb", {}, kNumberAnimations},
    {"number_2.csb", {}, kNumberAnimations},
    {"number_3.csb", {}, kNumberAnimations},
    {"number_4.csb", {}, kNumberAnimations},
    {"number_5.csb", {}, kNumberAnimations},
    {"number_6.csb", {}, kNumberAnimations},
    {"number_7.csb", {}, kNumberAnimations},
    {"number_8.csb", {}, kNumberAnimations},
    {"number_9.csb", {}, kNumberAnimations},
};
// Gathers the lists above; a new image or sound gets in through kFiles, a new scene file through a
// row in kScenes.
inline constexpr assets::Manifest kManifest{"selection hub", kFiles, {}, kScenes};

} // namespace selectionAssets
