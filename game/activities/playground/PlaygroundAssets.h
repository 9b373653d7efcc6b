// Assets of garden playing: its scene file with the door, the tools, the ride and the feeding corner, the
// files of the feeding corner and of its hens and ducks, the second girl, and its sounds.
#pragma once

#include "base/AssetManifest.h"

namespace playgroundAssets {

// Names everything the garden activity loads, plays or touches, and gathers it into kManifest,
// which GamePlaySceneModeling exposes as its own. Each scene file has its own lists of nodes and
// animations, and kScenes joins them to the file name. The scene code uses the same constants to
// find nodes and play animations, so a string changed here changes both the manifest and the game.
// A new name must also be added to the list of its file, because nothing collects the constants
// automatically.
inline constexpr std::string_view kFile = "GamePlayRepair.csb";
inline constexpr std::string_view kGirlFile = "girl1_ani.csb";
inline constexpr std::string_view kSecondGirlFile = "girl2_ani.csb";
inline constexpr std::string_view kFeedingFile = "feeding.csb";
inline constexpr std::string_view kDuckFile = "duckSkeleton.csb";
inline constexpr std::string_view kHenFile = "henSkeleton.csb";

// --- Nodes of "GamePlayRepair.csb" -----------------------------------------------------------------------
inline constexpr std::string_view kBg = "bg";
// A path runs from the node where the search starts, with a slash for each level down. The girl is
// a child of bg, while "girl2" is a direct child of the root.
inline constexpr std::string_view kGirl = "bg/girl";
inline constexpr std::string_view kSecondGirl = "girl2";
inline constexpr std::string_view kPointingHand = "handPointing";
inline constexpr std::string_view kDoor = "bg/door";
inline constexpr std::string_view kNutButton = "bg/btn1";
inline constexpr std::string_view kShowerButton = "bg/btn2";
inline constexpr std::string_view kBrush = "bg/btn3";
inline constexpr std::string_view kPlantTool = "bg/btn4";
inline constexpr std::string_view kPlant = "bg/plant";
inline constexpr std::string_view kHintHand = "bg/hand1";
// A child of the door, as the old paint is, which is why both rubbing stages can use the door as
// their target.
inline constexpr std::string_view kDrops = "bg/door/drops";
inline constexpr std::string_view kOldPaint = "bg/door/paint";
// A child of the brush button, so the particles travel with the brush while it is dragged.
inline constexpr std::string_view kPaintParticle = "bg/btn3/paintParticle";
inline constexpr std::string_view kSponge = "sponge";
inline constexpr std::string_view kPlayButton = "playBtn";
inline constexpr std::string_view kFeeding = "feeding";
// Inside "feeding.csb".
inline constexpr std::string_view kFeedingGirl = "girl";
// Index k pairs duck k with hen k in findNodes, which walks both arrays in one loop of two.
inline constexpr std::string_view kDucks[] = {"duck", "duck2"};
inline constexpr std::string_view kHens[] = {"hen", "hen2"};
// The same string as kPointingHand, but searched from the feeding node. Looked up from the root it
// would give the other hand.
inline constexpr std::string_view kFeedingHand = "handPointing";
inline constexpr std::string_view kBag = "bagPart1";

// --- Animations -----------------------------------------------------------------------------------------
inline constexpr std::string_view kDoorPlaced = "doorPlaced";
// Stands for "nut1Come" to "nut4Come", both ends included. The number is the nut's, counted from
// 1, and must stay within 1 to 4.
inline constexpr assets::NumberedFiles kNutCome{"nut", 1, 4, "Come"};
inline constexpr assets::NumberedFiles kNutFix{"nut", 1, 4, "Fix"};
inline constexpr std::string_view kShower = "shower";
inline constexpr std::string_view kSpongeCome = "spongeCome";
inline constexpr std::string_view kSecondPartCome = "2ndPartCome";
// The same string as the node name kPlayButton, yet this one names an animation; the two constants
// are not interchangeable in meaning.
inline constexpr std::string_view kPlayReady = "playBtn";
inline constexpr std::string_view kPlaying = "playing";
inline constexpr std::string_view kFeedingCome = "feedingCome";
// This and kDuckEat are played on the feeding corner's timeline. The birds' own movement is
// kEating, from their own files.
inline constexpr std::string_view kHenEat = "henEat1";
inline constexpr std::string_view kDuckEat = "duckEat1";
inline constexpr std::string_view kBansari = "bansari";
// Played on two timelines that both come from the second girl's file: the second girl's own and
// that of the girl in the feeding corner, who alternates it with kRingMove.
inline constexpr std::string_view kBreathing = "breathing";
inline constexpr std::string_view kRingMove = "ring_move";
inline constexpr std::string_view kDuckIdle = "anim";
inline constexpr std::string_view kHenIdle = "anim1";
// One name shared by the duck's and the hen's file, so a meal can play it on either bird without
// asking which it is. The idle names differ and have to be chosen.
inline constexpr std::string_view kEating = "eatingAnim";

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kClick = "sounds/TKLN/garden-playing/click-on-any-item.mp3";
inline constexpr std::string_view kSelect = "sounds/selection.mp3";
// Played together with the big burst after most finished steps. Code that stops the effects does
// so before this sound.
inline constexpr std::string_view kReward = "sounds/competion.mp3";
inline constexpr std::string_view kNutsVoice = "sounds/TKLN/garden-playing/speaking/add-nuts.mp3";
inline constexpr std::string_view kAppliedVoice = "sounds/TKLN/garden-playing/speaking/when-nuts-apply.mp3";
inline constexpr std::string_view kShowerSound = "sounds/TKLN/garden-playing/shower.mp3";
inline constexpr std::string_view kJump = "sounds/jump_1.mp3";
inline constexpr std::string_view kRubSound = "sounds/TKLN/garden-playing/paint-brush.mp3";
inline constexpr std::string_view kPaintDone =
    "sounds/TKLN/garden-playing/speaking/when-paint-colour-done.mp3";
inline constexpr std::string_view kPlantApplied = "sounds/TKLN/garden-playing/decoration-apply.mp3";
inline constexpr std::string_view kRide = "sounds/TKLN/garden-playing/ride-taking.mp3";
inline constexpr std::string_view kHen = "sounds/TKLN/garden-playing/hen-sound.mp3";
inline constexpr std::string_view kEat = "sounds/TKLN/garden-playing/eat1.mp3";
inline constexpr std::string_view kStart = "sounds/TKLN/garden-playing/speaking/start.mp3";
// Started as a loop once the spoken start has been launched.
inline constexpr std::string_view kBirds = "sounds/TKLN/garden-playing/birds-sound-merge-with-bg.mp3";
// The second expression loop's family (no "sounds/TKLN/" prefix).
inline constexpr assets::NumberedFiles kExpressions{"expressions/", 0, 6, ".mp3"};

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {
    kBg,           kGirl,          kSecondGirl, kPointingHand, kDoor,     kNutButton,
    kShowerButton, kBrush,         kPlantTool,  kPlant,        kHintHand, kDrops,
    kOldPaint,     kPaintParticle, kSponge,     kPlayButton,   kFeeding};
// The eight nut animations are written out as literals, although kNutCome and kNutFix describe
// them as well. A change to either family has to be repeated here by hand.
inline constexpr std::string_view kAnimations[] = {
    kDoorPlaced, "nut1Come", "nut2Come",  "nut3Come",      "nut4Come", "nut1Fix", "nut2Fix",   "nut3Fix",
    "nut4Fix",   kShower,    kSpongeCome, kSecondPartCome, kPlayReady, kPlaying,  kFeedingCome};
inline constexpr std::string_view kFeedingNodes[] = {kFeedingGirl, kDucks[0],    kDucks[1], kHens[0],
                                                     kHens[1],     kFeedingHand, kBag};
// Only the two animations of the feeding corner itself; those of its girl, ducks and hens are
// listed under the files they come from.
inline constexpr std::string_view kFeedingAnimations[] = {kHenEat, kDuckEat};
inline constexpr std::string_view kGirlAnimations[] = {kBansari};
inline constexpr std::string_view kSecondGirlAnimations[] = {kBreathing, kRingMove};
inline constexpr std::string_view kDuckAnimations[] = {kDuckIdle, kEating};
inline constexpr std::string_view kHenAnimations[] = {kHenIdle, kEating};
// Where the child touches, one stage at a time: the repairs' targets and the ride where they stand; the
// sponge, which comes down before it is touched, and the feeding corner's bag.
inline constexpr std::string_view kStandingTargets[] = {kDoor,  kNutButton, kShowerButton,
                                                        kBrush, kPlantTool, kPlayButton};
// Kept apart from the standing targets because the sponge's group gives no frameOf, whereas theirs
// names kFile.
inline constexpr std::string_view kComingTargets[] = {kSponge};
inline constexpr std::string_view kFeedingTargets[] = {kBag};
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kStandingTargets, .together = false, .frameOf = kFile},
    {.nodes = kComingTargets, .together = false}};
// A separate array, since the bag is a node of "feeding.csb" and its touches belong to that file's
// entry in kScenes.
inline constexpr assets::TouchGroup kFeedingTouches[] = {{.nodes = kFeedingTargets, .together = false}};
// Filled by position: file, nodes, animations, animation families, one unused list, touches. The
// two empty braces keep the touches in the last place. The four character files name no nodes,
// only animations.
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kNodes, kAnimations, {}, {}, kTouches},
    {kFeedingFile, kFeedingNodes, kFeedingAnimations, {}, {}, kFeedingTouches},
    {kGirlFile, {}, kGirlAnimations},
    {kSecondGirlFile, {}, kSecondGirlAnimations},
    {kDuckFile, {}, kDuckAnimations},
    {kHenFile, {}, kHenAnimations}};
inline constexpr std::string_view kFiles[] = {kClick,       kSelect, kReward,   kNutsVoice, kAppliedVoice,
                                              kShowerSound, kJump,   kRubSound, kPaintDone, kPlantApplied,
                                              kRide,        kHen,    kEat,      kStart,     kBirds};
// Goes into the third field of the manifest, after the single sound files, and covers
// "expressions/0.mp3" to "expressions/6.mp3".
inline constexpr assets::NumberedFiles kFamilies[] = {kExpressions};
inline constexpr assets::Manifest kManifest{"garden playing", kFiles, kFamilies, kScenes};

} // namespace playgroundAssets
