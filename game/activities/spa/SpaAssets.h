// Assets of the spa: its scene file with the first girl's treatment set, the second set's own file (nested
// in the first as "spa2"), the two girls with their foam and masks, the scenery's tree and ball, the sponge
// pictures and the spa's sounds.
#pragma once

#include "base/AssetManifest.h"

namespace spaAssets {

inline constexpr std::string_view kFile = "spa.csb";
inline constexpr std::string_view kSecondFile = "spa2.csb";
inline constexpr std::string_view kGirlFiles[] = {"girl1_spa.csb", "girl2_spa.csb"};
inline constexpr std::string_view kTreeFile = "tree.csb";
inline constexpr std::string_view kBallFile = "ball.csb";

// --- Nodes of one treatment set (the root of "spa.csb", or "spa2" inside it) -----------------------------
inline constexpr std::string_view kSecondSet = "spa2";
inline constexpr std::string_view kGirl = "girl";
inline constexpr std::string_view kBall = "ball";
inline constexpr std::string_view kTrees[] = {"tree_0", "tree_1", "tree_2"};
inline constexpr std::string_view kHand = "hand";
inline constexpr std::string_view kHead = "dumy";  // what the soap hand rubs
inline constexpr std::string_view kFace = "dumy1"; // what the sponge rubs
inline constexpr std::string_view kShampoo = "item_0";
inline constexpr std::string_view kSponge = "item_1";
inline constexpr std::string_view kShower = "item_2";
inline constexpr std::string_view kCutter = "item_3";
// Inside a girl.
inline constexpr std::string_view kFoam[] = {"soapB/soap_0", "soapB/soap_1", "soapB/soap_2",
                                             "soapB/soap_3", "soapB/soap_4", "soapB/soap_5"};
inline constexpr std::string_view kMask = "centerB/bodyB/faceB/mask";

// --- Animations of each treatment's timeline ("spa.csb" for the first, "spa2.csb" for the second) ---------
inline constexpr std::string_view kPresentation = "presentation";
inline constexpr std::string_view kShampooReady = "ready_0";
inline constexpr std::string_view kShampooing = "shampo";
inline constexpr std::string_view kHandReady = "hand_ready";
inline constexpr std::string_view kHandWorking = "hand_working";
inline constexpr std::string_view kShowerReady = "shawer_ready";
inline constexpr std::string_view kShowering = "shawer";
inline constexpr std::string_view kMaskReady = "mask_ready";
inline constexpr std::string_view kMaskWorking = "mask_working";
inline constexpr std::string_view kSponging = "hand1";
inline constexpr std::string_view kRinseReady = "shawer1_ready";
inline constexpr std::string_view kRinsing = "shawer1";
inline constexpr std::string_view kCutterReady[] = {"cuter0_ready", "cuter1_ready"};
inline constexpr std::string_view kCutting[] = {"cuter0", "cuter1"};
// Scene timeline only: brings the second set into view.
inline constexpr std::string_view kBringSecondSet = "spa2";
// Girls, trees and balls.
inline constexpr std::string_view kBreathing = "breathing";
inline constexpr std::string_view kMove = "move";

// --- Pictures ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kSpongePicture = "mainDress/spunch.png";
inline constexpr std::string_view kSpongeHeldPicture = "mainDress/spunch_0.png";

// --- Sounds ------------------------------------------------------------------------------------------------
inline constexpr std::string_view kStart = "sounds/TKLN/spa-scene/speaking/start.mp3";
inline constexpr std::string_view kToolShown = "sounds/TKLN/invitation-making/decoration-apply.mp3";
inline constexpr std::string_view kShowerSound = "sounds/TKLN/spa-scene/shower.mp3";
inline constexpr std::string_view kRubbing = "sounds/TKLN/spa-scene/rubbing-sound.mp3";
inline constexpr std::string_view kWellDone = "sounds/TKLN/spa-scene/speaking/2nd-mask-apply.mp3";
inline constexpr std::string_view kScissorsVoice = "sounds/TKLN/spa-scene/speaking/tuzor-use.mp3";

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kSetNodes[] = {
    kGirl,       kBall,        kTrees[0],     kTrees[1],     kTrees[2],     kHand,
    kHead,       kFace,        kShampoo,      kSponge,       kShower,       kCutter,
    "spa2/girl", "spa2/ball",  "spa2/tree_0", "spa2/tree_1", "spa2/tree_2", "spa2/hand",
    "spa2/dumy", "spa2/dumy1", "spa2/item_0", "spa2/item_1", "spa2/item_2", "spa2/item_3"};
inline constexpr std::string_view kTreatmentAnimations[] = {
    kPresentation,   kShampooReady, kShampooing,     kHandReady, kHandWorking, kShowerReady,
    kShowering,      kMaskReady,    kMaskWorking,    kSponging,  kRinseReady,  kRinsing,
    kCutterReady[0], kCutting[0],   kCutterReady[1], kCutting[1]};
inline constexpr std::string_view kSceneOnlyAnimations[] = {kBringSecondSet};
inline constexpr std::string_view kGirlNodes[] = {kFoam[0], kFoam[1], kFoam[2], kFoam[3],
                                                  kFoam[4], kFoam[5], kMask};
inline constexpr std::string_view kSceneryAnimations[] = {kMove};
// The scene file holds the first set, with the treatment animations, and the one bringing in the second.
// Where the child touches, one stage at a time: the first girl's treatment set where it stands, and the
// second girl's, which comes into view before it is touched.
inline constexpr std::string_view kTreatmentTargets[] = {kShampoo, kHand, kShower, kSponge, kCutter};
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kTreatmentTargets, .together = false, .frameOf = kFile}};
inline constexpr assets::TouchGroup kSecondTouches[] = {{.nodes = kTreatmentTargets, .together = false}};
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kSetNodes, kTreatmentAnimations, {}, {}, kTouches},
    {kFile, {}, kSceneOnlyAnimations},
    {kSecondFile, {}, kTreatmentAnimations, {}, {}, kSecondTouches},
    {kGirlFiles[0], kGirlNodes, {}},
    {kGirlFiles[1], kGirlNodes, {}},
    {kTreeFile, {}, kSceneryAnimations},
    {kBallFile, {}, kSceneryAnimations}};
inline constexpr std::string_view kFiles[] = {kSpongePicture, kSpongeHeldPicture, kStart,    kToolShown,
                                              kShowerSound,   kRubbing,           kWellDone, kScissorsVoice};
inline constexpr assets::Manifest kManifest{"spa", kFiles, {}, kScenes};

} // namespace spaAssets
