// Assets of garden cleaning: its scene file with the stage nodes and animations, the girl, ball, deer,
// sheep and tree files, the tool pictures and its sounds.
#pragma once

#include "base/AssetManifest.h"

namespace gardenAssets {

// The activity's main scene file. The node paths below are looked up from its root, and its row in
// kScenes is the one that lists nodes and touch groups.
inline constexpr std::string_view kFile = "poolCleaning.csb";
inline constexpr std::string_view kGirlFile = "girl1_ani.csb";
inline constexpr std::string_view kBallFile = "ball.csb";
inline constexpr std::string_view kDeerFile = "deer_Ani.csb";
// The spelling belongs to the asset, as it does in the "sheap" node names below; correcting it
// here alone would break the lookup.
inline constexpr std::string_view kSheepFile = "sheap_Ani.csb";
inline constexpr std::string_view kTreeFile = "tree.csb";

// --- Nodes of "poolCleaning.csb" ------------------------------------------------------------------------
// Under "bg", which sits at the root's origin: the scenery, the food, the huts and the painting target.
inline constexpr std::string_view kBg = "bg";
// Paths go from the root through each parent, separated by slashes. The ball file's timeline is
// started on this node.
inline constexpr std::string_view kBall = "bg/ballLayer";
// buildStages makes one timeline for each entry, but kNodes lists the entries by index, so a new
// animal has to be added there by hand too.
inline constexpr std::string_view kDeer[] = {"bg/deer_0", "bg/deer_1", "bg/deer_2", "bg/deer_3"};
inline constexpr std::string_view kSheep[] = {"bg/sheap_0", "bg/sheap_1", "bg/sheap_2"};
// The idle loop addresses the trees as 0, 1 and 2, so shortening this array would make it read
// past the end of the timelines.
inline constexpr std::string_view kTrees[] = {"bg/tree_0", "bg/tree_1", "bg/tree_2"};
// The green food is the "old bread" stage and the gold one the "old cheese" stage.
inline constexpr std::string_view kFoodGreen = "bg/foodGreen";
inline constexpr std::string_view kFoodGold = "bg/foodGold";
// Tapped before kFood1, although its number is higher.
inline constexpr std::string_view kFood2 = "bg/food2";
inline constexpr std::string_view kFood1 = "bg/food1";
// The brush is rubbed over this node, while the opacity that changes belongs to huts 3 and 4.
inline constexpr std::string_view kPaintTarget = "bg/dumi";
// Entries 0 to 2 are tapped in turn, 3 is the plain old hut and 4 its painted overlay. The scene
// copies exactly five, so the order and the size both matter.
inline constexpr std::string_view kHuts[] = {"bg/hut_0", "bg/hut_1", "bg/hut_2", "bg/hut_3", "bg/hut_4"};
// Under the root: the seven buttons (0 the net, 6 the brush) and the net's two drop targets.
inline constexpr std::string_view kButtons[] = {"button_0", "button_1", "button_2", "button_3",
                                                "button_4", "button_5", "button_6"};
// Indexed by the net's pass, like the four net animation arrays below.
inline constexpr std::string_view kNetTargets[] = {"dumy_0", "dumy_1"};

// --- Pictures ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kNetButton = "mainDress/btn.png";
// Shown while the net is dragged; kNetButton is its picture at rest. The brush has the same kind
// of pair.
inline constexpr std::string_view kNetHeld = "mainDress/jali.png";
inline constexpr std::string_view kBrushButton = "mainDress/b_btn.png";
inline constexpr std::string_view kBrushHeld = "mainDress/bursh.png";

// --- Animations -----------------------------------------------------------------------------------------
// Scene timeline.
inline constexpr std::string_view kMove = "move";
inline constexpr std::string_view kPresentation = "presentation";
// This and the next three arrays are read with the same index. The second names follow no common
// pattern ("ready_00", "hand1", "working_00", "clean_1"), so they are written out and not built
// from a number.
inline constexpr std::string_view kNetHints[] = {"ready_0", "ready_00"};
inline constexpr std::string_view kNetHands[] = {"hand", "hand1"};
inline constexpr std::string_view kNetWorking[] = {"working_0", "working_00"};
inline constexpr std::string_view kNetCleans[] = {"clean_0", "clean_1"};
// The number in a "ready" hint matches the button it belongs to: "ready_1" goes with button_1, and
// so on up to "ready_6" with button_6.
inline constexpr std::string_view kReady1 = "ready_1";
inline constexpr std::string_view kWaterOut = "water_out";
inline constexpr std::string_view kReady2 = "ready_2";
inline constexpr std::string_view kWaterFill = "water_fill";
inline constexpr std::string_view kMoveBack = "move_back";
inline constexpr std::string_view kPresentation1 = "presentation1";
inline constexpr std::string_view kReady3 = "ready_3";
inline constexpr std::string_view kDustbinIn = "dustbeen_in";
inline constexpr std::string_view kFood1Ready = "food1_ready";
// An animation on the scene timeline, not to be confused with kFood1, which is a node path.
inline constexpr std::string_view kFood1Anim = "food1";
inline constexpr std::string_view kFood2Ready = "food2_ready";
inline constexpr std::string_view kFood2Anim = "food2";
// The bin makes two visits: "dustbeen_in" and "dustbeen_out" frame the spoiled foods,
// "dustbeen_in1" and "dustbeen_out1" the fresh ones.
inline constexpr std::string_view kDustbinOut = "dustbeen_out";
inline constexpr std::string_view kReady4 = "ready_4";
inline constexpr std::string_view kDustbinIn1 = "dustbeen_in1";
// A different animation from "food1_ready": that one hints at the spoiled food, this one at the
// fresh. The spelling is all that tells them apart.
inline constexpr std::string_view kFood1Rady = "food1_rady";
inline constexpr std::string_view kFoood1 = "foood1";
inline constexpr std::string_view kFood2Rady = "food2_rady";
inline constexpr std::string_view kFoood2 = "foood2";
inline constexpr std::string_view kDustbinOut1 = "dustbeen_out1";
inline constexpr std::string_view kReady5 = "ready_5";
// The numbers run from 0 to 3 inclusive, one for each hut tapped; number 3 is the old hut, whose
// tap goes to node hut_4.
inline constexpr assets::NumberedFiles kHutIn{"hut", 0, 3, "_in"};
inline constexpr assets::NumberedFiles kHutReady{"hut", 0, 3, "_ready"};
inline constexpr assets::NumberedFiles kHut{"hut", 0, 3, ""};
inline constexpr std::string_view kReady6 = "ready_6";
// The brush's hint hand and its working animation carry different numbers, 5 and 6, so neither can
// be worked out from the other.
inline constexpr std::string_view kBrushHand = "hand5";
inline constexpr std::string_view kBrushWorking = "working_6";
// The girl's, the ball's, the deer's, the sheep's and the trees' own.
inline constexpr std::string_view kBansari = "bansari";
// The same text as kMove and kTreeMove, but played on the ball's own timeline. The separate
// constants let each file's needs be listed apart.
inline constexpr std::string_view kBallMove = "move";
inline constexpr std::string_view kBreathing = "breathing";
inline constexpr std::string_view kRelax = "relex";
inline constexpr std::string_view kTreeMove = "move";

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kApply = "sounds/TKLN/invitation-making/decoration-apply.mp3";
inline constexpr std::string_view kStart = "sounds/TKLN/garden-cleaning/speaking/start.mp3";
inline constexpr std::string_view kWhenNetUse = "sounds/TKLN/garden-cleaning/speaking/when-net-use.mp3";
inline constexpr std::string_view kNetUse = "sounds/TKLN/garden-cleaning/water-net-use.mp3";
inline constexpr std::string_view kDirtyWaterRemove =
    "sounds/TKLN/garden-cleaning/speaking/dirty-water-remove.mp3";
inline constexpr std::string_view kWaterSinking = "sounds/TKLN/garden-cleaning/water-sinking.mp3";
inline constexpr std::string_view kAddNewWater = "sounds/TKLN/garden-cleaning/speaking/add-new-water.mp3";
// Played four times in a row while the pool fills.
inline constexpr std::string_view kWaterAdding = "sounds/TKLN/garden-cleaning/water-adding.mp3";
inline constexpr std::string_view kFoodNotOk = "sounds/TKLN/garden-cleaning/speaking/food-is-not-ok.mp3";
// This file's name begins with a space.
inline constexpr std::string_view kFoodInBasketVoice =
    "sounds/TKLN/garden-cleaning/speaking/ when-food-go-in-basket.mp3";
inline constexpr std::string_view kFoodBackVoice =
    "sounds/TKLN/garden-cleaning/speaking/when-food-back-on-place.mp3";
// Used for all four foods, the two thrown away and the two put back.
inline constexpr std::string_view kFoodInBasket = "sounds/TKLN/garden-cleaning/food-in-basket.mp3";
// Repeated during the rubbing, once every 30 steps of progress, and not played as one long sound.
inline constexpr std::string_view kPaintBrush = "sounds/TKLN/garden-cleaning/paint-brush.mp3";
inline constexpr std::string_view kPaintingDone =
    "sounds/TKLN/garden-cleaning/speaking/when-kitty-house-painting-done.mp3";

// --- Manifest ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {
    kBg,         kBall,          kDeer[0],      kDeer[1],    kDeer[2],    kDeer[3],    kSheep[0],
    kSheep[1],   kSheep[2],      kTrees[0],     kTrees[1],   kTrees[2],   kFoodGreen,  kFoodGold,
    kFood2,      kFood1,         kPaintTarget,  kHuts[0],    kHuts[1],    kHuts[2],    kHuts[3],
    kHuts[4],    kButtons[0],    kButtons[1],   kButtons[2], kButtons[3], kButtons[4], kButtons[5],
    kButtons[6], kNetTargets[0], kNetTargets[1]};
// Only names on the main scene's timeline belong here. The numbered hut animations come through
// the families below, and the girl, ball, herds and trees have lists of their own.
inline constexpr std::string_view kAnimations[] = {
    kMove,          kPresentation,  kNetHints[0],  kNetHints[1], kNetHands[0], kNetHands[1], kNetWorking[0],
    kNetWorking[1], kNetCleans[0],  kNetCleans[1], kReady1,      kWaterOut,    kReady2,      kWaterFill,
    kMoveBack,      kPresentation1, kReady3,       kDustbinIn,   kFood1Ready,  kFood1Anim,   kFood2Ready,
    kFood2Anim,     kDustbinOut,    kReady4,       kDustbinIn1,  kFood1Rady,   kFoood1,      kFood2Rady,
    kFoood2,        kDustbinOut1,   kReady5,       kReady6,      kBrushHand,   kBrushWorking};
// Three families of four numbers each, twelve animations in all.
inline constexpr assets::NumberedFiles kAnimationFamilies[] = {kHutIn, kHutReady, kHut};
inline constexpr std::string_view kGirlAnimations[] = {kBansari};
inline constexpr std::string_view kBallAnimations[] = {kBallMove};
// Shared by the deer and the sheep rows, so both files must contain both animations.
inline constexpr std::string_view kHerdAnimations[] = {kBreathing, kRelax};
inline constexpr std::string_view kTreeAnimations[] = {kTreeMove};
// Where the child touches: each stage's target, one open at a time; the two foods at the side come into view
// before they are touched.
inline constexpr std::string_view kStageTargets[] = {
    kButtons[0], kButtons[1], kButtons[2], kButtons[3], kButtons[4], kButtons[5], kButtons[6],
    kFoodGreen,  kFoodGold,   kHuts[0],    kHuts[1],    kHuts[2],    kHuts[4]};
inline constexpr std::string_view kComingTargets[] = {kFood2, kFood1};
// The first group holds hut 4 and leaves out hut 3, because the old hut is tapped through its
// overlay. Only that group is given frameOf; the side foods are not in view from the start.
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kStageTargets, .together = false, .frameOf = kFile},
    {.nodes = kComingTargets, .together = false}};
// One row for each scene file. The rows after the first stop at the animations, which leaves their
// remaining members at their defaults.
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kNodes, kAnimations, kAnimationFamilies, {}, kTouches},
    {kGirlFile, {}, kGirlAnimations},
    {kBallFile, {}, kBallAnimations},
    {kDeerFile, {}, kHerdAnimations},
    {kSheepFile, {}, kHerdAnimations},
    {kTreeFile, {}, kTreeAnimations}};
// The four tool pictures and the fourteen sounds. Scene files are named in kScenes instead, so a
// new picture or sound has to be added here as well as declared above.
inline constexpr std::string_view kFiles[] = {
    kNetButton,    kNetHeld,     kBrushButton, kBrushHeld,         kApply,
    kStart,        kWhenNetUse,  kNetUse,      kDirtyWaterRemove,  kWaterSinking,
    kAddNewWater,  kWaterAdding, kFoodNotOk,   kFoodInBasketVoice, kFoodBackVoice,
    kFoodInBasket, kPaintBrush,  kPaintingDone};
inline constexpr assets::Manifest kManifest{"garden cleaning", kFiles, {}, kScenes};

} // namespace gardenAssets
