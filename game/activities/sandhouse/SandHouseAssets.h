// Assets of sand house making: its scene file with the tools, the shape choice, the sand heaps, the house
// parts and the plants, the girl and sun files, and its sounds.
#pragma once

#include "activities/frame/FrameAssets.h"
#include "base/AssetManifest.h"

namespace sandHouseAssets {

// The main scene file. kScenes pairs it with the node and animation names wanted from it, and both
// groups in kTouches name it as their frameOf.
inline constexpr std::string_view kFile = "houseMake.csb";
inline constexpr std::string_view kGirlFile = "girl4.csb";
inline constexpr std::string_view kSunFile = "sun.csb";

// --- Nodes of "houseMake.csb" (direct children of its root) ------------------------------------------------
inline constexpr std::string_view kGirl = "girl";
inline constexpr std::string_view kSun = "sun";
inline constexpr std::string_view kDust = "dustP";
inline constexpr std::string_view kStartButton = "button_0";
// One button for each of the lists kShape0 to kShape2. The scene class keeps the buttons in an
// array of three, so the count here and there has to stay equal.
inline constexpr std::string_view kShapeButtons[] = {"btn_0", "btn_1", "btn_2"};
inline constexpr std::string_view kSpade = "button_1";
inline constexpr std::string_view kSieve = "button_2";
// The one tool without a button_N name. It is touched like the others all the same, and stands
// between the sieve and the scoop in kToolTargets.
inline constexpr std::string_view kBucket = "balti_1";
inline constexpr std::string_view kScoop = "button_3";
inline constexpr std::string_view kHouseBodyTool = "button_4";
inline constexpr std::string_view kPaintTool = "button_5";
inline constexpr std::string_view kPlantTool = "button_6";
// In the order they are scooped away: heap 0 is "sand_3", heap 3 is "sand_0".
inline constexpr std::string_view kHeaps[] = {"sand_3", "sand_2", "sand_1", "sand_0"};
// The scene class has three slots for lines and four for hands. A name added to either list needs
// a slot there and its own entry in kNodes, which picks the names out by index.
inline constexpr std::string_view kLines[] = {"line0", "line1", "line2"};
inline constexpr std::string_view kHands[] = {"hand_0", "hand_1", "hand_2", "hand_3"};
inline constexpr std::string_view kPaintTarget = "dummy";
inline constexpr std::string_view kPlants[] = {"plant_0", "plant_1"};
// The shapes differ in their number of parts: three here, then seven and six. A loop over the
// parts has to take its length from the list it walks. A part added to a list stays out of the
// manifest until kNodes names it too.
inline constexpr std::string_view kShape0[] = {"house0_0", "house0_1", "house0_2"};
inline constexpr std::string_view kShape1[] = {"house1_0", "house1_1", "house1_2", "house1_3",
                                               "house1_4", "house1_5", "house1_6"};
inline constexpr std::string_view kShape2[] = {"house2_0", "house2_1", "house2_2",
                                               "house2_3", "house2_4", "house2_5"};

// --- Animations -----------------------------------------------------------------------------------------
inline constexpr std::string_view kReadyStart = "ready_0";
// A name of its own and not a member of a numbered run: it differs from "ready_0" by one more
// zero, so the two are easily mixed up.
inline constexpr std::string_view kReadyAgain = "ready_00";
inline constexpr std::string_view kGridIn = "grid_in";
inline constexpr std::string_view kHouseReady = "house_ready";
inline constexpr std::string_view kGridOut = "grid_out";
// Prefix, first number, last number, ending. The last number is included, so this stands for
// ready_1, ready_2, ready_3 and ready_4. "ready_0" is left out because it belongs to the start
// button's kReadyStart.
inline constexpr assets::NumberedFiles kSpadeReady{"ready_", 1, 4, ""};
// Four names like kSpadeReady, but counted from 0, so the same position carries a different
// number: the third is ready_3 there and dig_2 here.
inline constexpr assets::NumberedFiles kDig{"dig_", 0, 3, ""};
inline constexpr std::string_view kSieveIn = "sip_in";
inline constexpr std::string_view kSieveReady = "sip_ready";
inline constexpr std::string_view kSift = "sip";
inline constexpr std::string_view kBucketReady = "balti_ready";
inline constexpr std::string_view kBucketDig = "balti_dig";
// The scoop's animations begin with "sip1_" and the sieve's with "sip_". Dropping the 1 gives
// "sip_in", which also exists, so such a slip would name a real but wrong animation.
inline constexpr std::string_view kScoopIn = "sip1_in";
inline constexpr std::string_view kScoopOut = "sip1_out";
// The b numbers run four behind the button numbers: b0 goes with button_4 and b2 with button_6. No
// b1 name is declared for button_5, the paint tool.
inline constexpr std::string_view kHouseBodyReady = "b0_ready";
inline constexpr std::string_view kHouseBodyWorking = "b0_working";
inline constexpr std::string_view kPlantReady = "b2_ready";
inline constexpr std::string_view kPlantWorking = "b2_working";
// One digit away from kGridOut, "grid_out". Both are in kAnimations, so swapping them would still
// name a listed animation.
inline constexpr std::string_view kHouseDone = "grid1_out";
// The girl's loop and the sun's.
inline constexpr std::string_view kWater = "water";
inline constexpr std::string_view kBreathing = "breathing";
inline constexpr std::string_view kSunMove = "move";

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kClick = "button_1.mp3";
inline constexpr std::string_view kStart = "sounds/TKLN/sand-home-making/speaking/start.mp3";
inline constexpr std::string_view kPartDone = "sounds/TKLN/sand-home-making/speaking/when-one-part-done.mp3";
// This sound and the three after it come from folders other than sand-home-making, so moving or
// renaming files in those folders affects this activity as well.
inline constexpr std::string_view kDecorationVoice = "sounds/TKLN/invitation-making/decoration-apply.mp3";
inline constexpr std::string_view kDigSound = "sounds/TKLN/planting-scene/1st-mud-dig-tool.mp3";
inline constexpr std::string_view kScoopSound = "sounds/TKLN/spa-scene/rubbing-sound.mp3";
inline constexpr std::string_view kPaintSound = "sounds/TKLN/garden-cleaning/paint-brush.mp3";

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {kGirl,
                                              kSun,
                                              kDust,
                                              kStartButton,
                                              kShapeButtons[0],
                                              kShapeButtons[1],
                                              kShapeButtons[2],
                                              kSpade,
                                              kSieve,
                                              kBucket,
                                              kScoop,
                                              kHouseBodyTool,
                                              kPaintTool,
                                              kPlantTool,
                                              kHeaps[0],
                                              kHeaps[1],
                                              kHeaps[2],
                                              kHeaps[3],
                                              kLines[0],
                                              kLines[1],
                                              kLines[2],
                                              kHands[0],
                                              kHands[1],
                                              kHands[2],
                                              kHands[3],
                                              kPaintTarget,
                                              kPlants[0],
                                              kPlants[1],
                                              kShape0[0],
                                              kShape0[1],
                                              kShape0[2],
                                              kShape1[0],
                                              kShape1[1],
                                              kShape1[2],
                                              kShape1[3],
                                              kShape1[4],
                                              kShape1[5],
                                              kShape1[6],
                                              kShape2[0],
                                              kShape2[1],
                                              kShape2[2],
                                              kShape2[3],
                                              kShape2[4],
                                              kShape2[5],
                                              frameAssets::kPopup};
// The ready_ and dig_ names are spelled out because kSpadeReady and kDig are number ranges, not
// single names. If either range changes, these entries have to be changed by hand to match.
inline constexpr std::string_view kAnimations[] = {
    kReadyStart,       kReadyAgain, kGridIn,       kHouseReady, kGridOut, "ready_1", "ready_2",
    "ready_3",         "ready_4",   "dig_0",       "dig_1",     "dig_2",  "dig_3",   kSieveIn,
    kSieveReady,       kSift,       kBucketReady,  kBucketDig,  kScoopIn, kScoopOut, kHouseBodyReady,
    kHouseBodyWorking, kPlantReady, kPlantWorking, kHouseDone};
// Kept apart from kAnimations because each list is paired with one file in kScenes: this one with
// girl4.csb, the next with sun.csb.
inline constexpr std::string_view kGirlAnimations[] = {kWater};
inline constexpr std::string_view kSunAnimations[] = {kSunMove};
// Where the child touches: the three house shapes offered together, and each stage's tool, one at a time.
inline constexpr std::string_view kToolTargets[] = {kStartButton, kSpade,         kSieve,     kBucket,
                                                    kScoop,       kHouseBodyTool, kPaintTool, kPlantTool};
// The shape buttons leave "together" at its default, as they are on offer at the same time. The
// tools set it to false because only one of them is in use at a time, so their areas need not be
// kept apart from each other.
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kShapeButtons, .frameOf = kFile}, {.nodes = kToolTargets, .together = false, .frameOf = kFile}};
// The values go in by position: file, nodes, animations, two lists left empty, touches. The empty
// braces hold places, and without them kTouches would land in the wrong field. The girl and sun
// files ask for animations only.
inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, kNodes, kAnimations, {}, {}, kTouches},
                                                     {kGirlFile, {}, kGirlAnimations},
                                                     {kSunFile, {}, kSunAnimations}};
// Only sounds are listed here. The three scene files reach the manifest through kScenes.
inline constexpr std::string_view kFiles[] = {kClick,    kStart,      kPartDone,  kDecorationVoice,
                                              kDigSound, kScoopSound, kPaintSound};
// The scene class exposes this object by reference as its own kManifest, so a change to the lists
// above reaches it without an edit there.
inline constexpr assets::Manifest kManifest{"sand house making", kFiles, {}, kScenes};

} // namespace sandHouseAssets
