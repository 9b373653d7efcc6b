// Assets of planting: its scene file with the tool buttons, the crops and the basket target, the girl and
// the river files, and its sounds.
#pragma once

#include "base/AssetManifest.h"

namespace plantingAssets {

// Names the nodes, animations and sounds of the planting activity as compile-time constants and
// gathers them into kManifest, which GamePlayScenePlanting exposes as its own. The data is built
// upwards: single names first, then lists of them, then kScenes with one entry per scene file,
// then the manifest. Each step can use only what is declared above it, so the order of the
// sections matters. A new constant does not reach the manifest by itself; it must also be put in
// the list that belongs to its scene file or to the sounds.
inline constexpr std::string_view kFile = "planting.csb";
inline constexpr std::string_view kGirlFile = "girl4.csb";
inline constexpr std::string_view kWavesFile = "waves.csb";

// --- Nodes of "planting.csb" (direct children of its root) ---------------------------------------------
inline constexpr std::string_view kWaves = "vaveLayer";
// The array order is the button number: index 3 is "btn_3". kNodes repeats the elements one by
// one, so a seventh button would have to be added there too, while kTouches takes the whole array.
inline constexpr std::string_view kButtons[] = {"btn_0", "btn_1", "btn_2", "btn_3", "btn_4", "btn_5"};
inline constexpr std::string_view kBadCrops[] = {"unfresh_0", "unfresh_1"};
inline constexpr std::string_view kCrops[] = {"fresh_0", "fresh_1", "fresh_2", "fresh_3", "fresh_4"};
inline constexpr std::string_view kFalling[] = {"dummy_0", "dummy_1"};
inline constexpr std::string_view kBasket = "dum";

// --- Animations -----------------------------------------------------------------------------------------
// Scene timeline.
inline constexpr std::string_view kDig0Ready = "dig0_ready";
inline constexpr std::string_view kDig0 = "diger0";
inline constexpr std::string_view kDig1Ready = "dig1_ready";
inline constexpr std::string_view kDig1 = "diger1";
inline constexpr std::string_view kPlough0Ready = "hull0_ready";
inline constexpr std::string_view kPlough0 = "khailain0";
inline constexpr std::string_view kPlough1Ready = "hull1_ready";
inline constexpr std::string_view kPlough1 = "khailain1";
inline constexpr std::string_view kSeedReady = "seed_ready";
inline constexpr std::string_view kSeed = "seed";
inline constexpr std::string_view kWaterReady = "hajam_ready";
inline constexpr std::string_view kPlant = "plant";
// Not the same animation as kBasketIn1 below: this one is "baskit_in", the other "bask_in". The
// two strings differ by a few letters only, so take care not to merge them.
inline constexpr std::string_view kBasketIn = "baskit_in";
inline constexpr std::string_view kCut0Ready = "cuter0_ready";
inline constexpr std::string_view kCut0 = "cut0";
// Two entries here and in kBadWorking, as many as there are bad crops in kBadCrops; the arrays
// have to keep the same length.
inline constexpr std::string_view kBadHints[] = {"ready_0", "ready_1"};
inline constexpr std::string_view kBadWorking[] = {"working_0", "working_1"};
inline constexpr std::string_view kBasketHit = "basket_hit";
inline constexpr std::string_view kBasketOut = "baskit_out";
inline constexpr std::string_view kCloudReady = "cloud_ready";
inline constexpr std::string_view kRain = "rain";
inline constexpr std::string_view kCut1Ready = "cut1_ready";
inline constexpr std::string_view kCut1 = "cut1";
inline constexpr std::string_view kBasketIn1 = "bask_in";
// A numbered family stands for a prefix, the first number, the last number included, and a suffix.
// This one covers "rady_0" to "rady_4", five names for the five entries of kCrops, so a sixth crop
// would need the last number raised to 5 in all three crop families.
inline constexpr assets::NumberedFiles kCropHint{"rady_", 0, 4, ""};
inline constexpr assets::NumberedFiles kCropWorking{"wrking_", 0, 4, ""};
inline constexpr assets::NumberedFiles kCropHit{"bask_hit_", 0, 4, ""};
// The girl's and the river's own.
inline constexpr std::string_view kWater = "water";
// Belongs to the girl's file and is listed in kGirlAnimations, not in the kAnimations of the main
// scene file.
inline constexpr std::string_view kBreathing = "breathing";
inline constexpr std::string_view kWavesMove = "move";

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kApply = "sounds/TKLN/invitation-making/decoration-apply.mp3";
inline constexpr std::string_view kStart = "sounds/TKLN/planting-scene/speaking/start.mp3";
inline constexpr std::string_view kDig = "sounds/TKLN/planting-scene/1st-mud-dig-tool.mp3";
inline constexpr std::string_view kWhenSeedsAdd = "sounds/TKLN/planting-scene/speaking/when-seeds-add.mp3";
inline constexpr std::string_view kSeedPouring = "sounds/TKLN/planting-scene/seed-pouring.mp3";
inline constexpr std::string_view kWaterThePlants =
    "sounds/TKLN/planting-scene/speaking/water-the-plants.mp3";
inline constexpr std::string_view kShowCrops = "sounds/TKLN/planting-scene/show-crops.mp3";
inline constexpr std::string_view kAllGrown = "sounds/TKLN/planting-scene/speaking/when-all-crops-grown.mp3";
inline constexpr std::string_view kCropNotOk = "sounds/TKLN/planting-scene/speaking/one-one-crop-not-ok.mp3";
inline constexpr std::string_view kScissor = "sounds/TKLN/planting-scene/scissor-loop.mp3";
inline constexpr std::string_view kRainStart = "sounds/TKLN/planting-scene/speaking/raining-start.mp3";
inline constexpr std::string_view kRaining = "sounds/TKLN/planting-scene/raining-scene.mp3";

// --- Manifest ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {
    kWaves,      kButtons[0],  kButtons[1],  kButtons[2], kButtons[3], kButtons[4],
    kButtons[5], kBadCrops[0], kBadCrops[1], kCrops[0],   kCrops[1],   kCrops[2],
    kCrops[3],   kCrops[4],    kFalling[0],  kFalling[1], kBasket};
// Holds the single names of the main scene's timeline only. The three numbered crop families go in
// separately through kAnimationFamilies, and the girl's and the river's animations have lists of
// their own, because kScenes ties each list to one file.
inline constexpr std::string_view kAnimations[] = {
    kDig0Ready,  kDig0,        kDig1Ready,   kDig1,          kPlough0Ready,  kPlough0,   kPlough1Ready,
    kPlough1,    kSeedReady,   kSeed,        kWaterReady,    kPlant,         kBasketIn,  kCut0Ready,
    kCut0,       kBadHints[0], kBadHints[1], kBadWorking[0], kBadWorking[1], kBasketHit, kBasketOut,
    kCloudReady, kRain,        kCut1Ready,   kCut1,          kBasketIn1};
inline constexpr assets::NumberedFiles kAnimationFamilies[] = {kCropHint, kCropWorking, kCropHit};
inline constexpr std::string_view kGirlAnimations[] = {kWater, kBreathing};
inline constexpr std::string_view kWavesAnimations[] = {kWavesMove};
// Where the child touches: the tools, one open at a time, and the crops, which grow in before they are
// dragged.
inline constexpr std::string_view kCropTargets[] = {kBadCrops[0], kBadCrops[1], kCrops[0], kCrops[1],
                                                    kCrops[2],    kCrops[3],    kCrops[4]};
// The tools and the crops are separate groups because their flags differ: only the crops carry
// grownIn. kCropTargets joins bad and fresh crops into one array so that they can share a group.
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kButtons, .together = false, .frameOf = kFile},
    {.nodes = kCropTargets, .together = false, .frameOf = kFile, .grownIn = true}};
// The fields are filled by position: file, nodes, animations, animation families, one unused list,
// touches. The empty braces before kTouches hold that unused place; without them kTouches would
// land in the wrong field. The girl and the river need no named nodes, so their node list is empty
// and the fields after the animations are left at their defaults.
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kNodes, kAnimations, kAnimationFamilies, {}, kTouches},
    {kGirlFile, {}, kGirlAnimations},
    {kWavesFile, {}, kWavesAnimations}};
inline constexpr std::string_view kFiles[] = {kApply,       kStart,          kDig,       kWhenSeedsAdd,
                                              kSeedPouring, kWaterThePlants, kShowCrops, kAllGrown,
                                              kCropNotOk,   kScissor,        kRainStart, kRaining};
// The empty braces are the place for numbered sound families, of which planting has none.
inline constexpr assets::Manifest kManifest{"planting", kFiles, {}, kScenes};

} // namespace plantingAssets
