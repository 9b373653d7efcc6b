// Assets of cake making: its scene file with the stage nodes and animations, the girl, egg and clock
// files, and its sounds.
#pragma once

#include "base/AssetManifest.h"

namespace cakeAssets {

// These strings are lookup keys into the scene files, so an odd spelling has to stay as it is:
// correcting it here alone would leave the lookup without a match.
inline constexpr std::string_view kFile = "cackMake.csb";
inline constexpr std::string_view kGirlFile = "girl1_cack.csb";
inline constexpr std::string_view kEggFile = "egg.csb";
inline constexpr std::string_view kClockFile = "clock.csb";

// --- Nodes of "cackMake.csb" (direct children of its root) -------------------------------------------------
inline constexpr std::string_view kGirl = "girl";
// Indexed by egg number, 0 or 1. Both nodes animate from the one kEggFile, each through a timeline
// of its own.
inline constexpr std::string_view kEggs[] = {"egg_0", "egg_1"};
inline constexpr std::string_view kClock = "clock";
// The index follows the order of the stages and also picks the animations: container 2 uses
// ready_2 and flour_2 for its pour, then ready1_2 and go_2 for its return.
inline constexpr std::string_view kContainers[] = {"sip_shade_0", "sip_shade_1", "sip_shade_2",
                                                   "sip_shade_3"};
inline constexpr std::string_view kSpoon = "chemch";
// Button 0 starts the baking with ready_7 and flour_7; button 1 ends it with ready_8 and back_out.
inline constexpr std::string_view kOvenButtons[] = {"button_0", "button_1"};
inline constexpr std::string_view kCone = "kone";
inline constexpr std::string_view kKnife = "knife";
inline constexpr std::string_view kTopping = "tobbary";

// --- Animations -----------------------------------------------------------------------------------------
// Scene timeline: hints "ready_" 0..11 and "ready1_" 0..3, pours "flour_" 0..7, returns "go_" 0..3.
inline constexpr assets::NumberedFiles kReady{"ready_", 0, 11, ""};
// Hints for the second tap on a container, hence one number for each entry of kContainers.
inline constexpr assets::NumberedFiles kReadyAgain{"ready1_", 0, 3, ""};
// Numbered like kReady as far as it goes: 0 to 3 are the containers, 4 and 5 the eggs, 6 the
// spoon, 7 the first oven button. The stages hinted by ready_8 to ready_11 play animations with
// names of their own.
inline constexpr assets::NumberedFiles kFlour{"flour_", 0, 7, ""};
inline constexpr assets::NumberedFiles kGo{"go_", 0, 3, ""};
// Indexed by egg number, not by the number in the name: egg 0 plays pause_4, because the eggs come
// after containers 0 to 3 in the shared numbering.
inline constexpr std::string_view kPauseEgg[] = {"pause_4", "pause_5"};
// Belongs to the end of the second egg's stage; back_out is the one for the oven.
inline constexpr std::string_view kOut = "out";
inline constexpr std::string_view kOvenIn = "oven_in";
inline constexpr std::string_view kBackOut = "back_out";
inline constexpr std::string_view kCream = "cream";
inline constexpr std::string_view kCut = "cut";
inline constexpr std::string_view kTop = "top";
// Girl: "breathing" and "back"; egg: "break", "take"; clock: "time".
inline constexpr std::string_view kBreathing = "breathing";
// Played on the same timeline as "breathing", which therefore has to be started again afterwards.
inline constexpr std::string_view kBack = "back";
inline constexpr std::string_view kBreak = "break";
inline constexpr std::string_view kTake = "take";
inline constexpr std::string_view kTime = "time";

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kStart = "sounds/TKLN/cake-making/speaking/start.mp3";
inline constexpr std::string_view kAddFlour = "sounds/TKLN/cake-making/speaking/add-floor.mp3";
inline constexpr std::string_view kAddSugar = "sounds/TKLN/cake-making/speaking/add-suger.mp3";
// Heard while a container is put back; the pouring stage itself has only the voice lines above.
inline constexpr std::string_view kPour = "sounds/TKLN/cake-making/floor.mp3";
inline constexpr std::string_view kEggCrack = "sounds/TKLN/cake-making/egg-crack.mp3";
inline constexpr std::string_view kWhenEggCrack = "sounds/TKLN/cake-making/speaking/when-egg-crack.mp3";
// Shared by three moments: the end of the second egg, the bowl going into the oven and its coming
// out.
inline constexpr std::string_view kToBasket = "sounds/TKLN/invitation-making/drag items to basket.mp3";
inline constexpr std::string_view kMixWithSpoon = "sounds/TKLN/cake-making/speaking/mix-with-spoon.mp3";
inline constexpr std::string_view kMixBySpoon = "sounds/TKLN/cake-making/mix-by-spoon.mp3";
inline constexpr std::string_view kOvenButton = "sounds/TKLN/cake-making/Microwave -button.mp3";
inline constexpr std::string_view kOvenDoor = "sounds/TKLN/cake-making/Microwave door open.mp3";
inline constexpr std::string_view kOvenSound = "sounds/TKLN/cake-making/oven-sound.mp3";
inline constexpr std::string_view kWhileCutting = "sounds/TKLN/cake-making/speaking/while-cutting.mp3";
inline constexpr std::string_view kCakeDone = "sounds/TKLN/cake-making/speaking/when-cake-done.mp3";

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {
    kGirl,           kEggs[0],       kEggs[1],       kClock,  kContainers[0],
    kContainers[1],  kContainers[2], kContainers[3], kSpoon,  kOvenButtons[0],
    kOvenButtons[1], kCone,          kKnife,         kTopping};
// Holds the scene animations with single names; the numbered ones are covered by the families
// below. A new single name must be added here as well to be part of the manifest.
inline constexpr std::string_view kAnimations[] = {kPauseEgg[0], kPauseEgg[1], kOut, kOvenIn,
                                                   kBackOut,     kCream,       kCut, kTop};
inline constexpr assets::NumberedFiles kAnimationFamilies[] = {kReady, kReadyAgain, kFlour, kGo};
// The eye chain and "breathing" of every girl file are the frame's needs.
inline constexpr std::string_view kGirlAnimations[] = {kBack};
inline constexpr std::string_view kEggAnimations[] = {kBreak, kTake};
inline constexpr std::string_view kClockAnimations[] = {kTime};
// Where the child touches: each stage's target, one open at a time, beside the frame's buttons.
inline constexpr std::string_view kStageTargets[] = {
    kContainers[0], kContainers[1],  kContainers[2],  kContainers[3], kEggs[0], kEggs[1],
    kSpoon,         kOvenButtons[0], kOvenButtons[1], kCone,          kKnife,   kTopping};
// Entry i of kStageTargets is the node hinted by ready_i, so entry 6 is the spoon and entry 11 the
// topping. The girl and the clock are absent because no stage is set on them.
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kStageTargets, .together = false, .frameOf = kFile}};
// The fields go by position: the main file passes an empty fifth one to reach its touches, while
// the other three stop after their animations and leave the rest at the defaults.
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kNodes, kAnimations, kAnimationFamilies, {}, kTouches},
    {kGirlFile, {}, kGirlAnimations},
    {kEggFile, {}, kEggAnimations},
    {kClockFile, {}, kClockAnimations}};
inline constexpr std::string_view kFiles[] = {
    kStart,        kAddFlour,   kAddSugar,   kPour,     kEggCrack,  kWhenEggCrack, kToBasket,
    kMixWithSpoon, kMixBySpoon, kOvenButton, kOvenDoor, kOvenSound, kWhileCutting, kCakeDone};
inline constexpr assets::Manifest kManifest{"cake making", kFiles, {}, kScenes};

} // namespace cakeAssets
