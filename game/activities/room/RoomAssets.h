// Assets of room decorating: the room with its two cans, the dressing view with the picture grid
// ("can0Dress.csb"), the craft view ("starDraw.csb"), the pictures the code gives its sprites, and its
// sounds.
#pragma once

#include "base/AssetManifest.h"

namespace roomAssets {

// The room's scene file. The nodes in kNodes are listed under it in kScenes, including those of
// the dressing and craft views, so their paths start at a layer of the room such as "dressLayer/".
inline constexpr std::string_view kFile = "canDress.csb";
inline constexpr std::string_view kGirlFile = "girl3_ani.csb";
inline constexpr std::string_view kDressFile = "can0Dress.csb";
inline constexpr std::string_view kCraftFile = "starDraw.csb";

// --- Nodes of "canDress.csb" ------------------------------------------------------------------------------
inline constexpr std::string_view kDressLayer = "dressLayer";
inline constexpr std::string_view kCraftLayer = "starLayer";
inline constexpr std::string_view kItemSparkle = "itemp";
// The position in this array is the can's number. The first index of kCanParts and the index of
// kCanReady follow the same order, so the three have to be reordered together.
inline constexpr std::string_view kCans[] = {"can_1", "can_2"};
// The pieces on each can in the room, by category (hair, eyes, mouth).
inline constexpr std::string_view kCanParts[2][3] = {{"hair", "eyes", "mouth"},
                                                     {"hair_0", "eyes_0", "mouth_0"}};
inline constexpr std::string_view kPaper = "paper";
inline constexpr std::string_view kGarland = "stars";
inline constexpr std::string_view kPicture = "picture";
inline constexpr std::string_view kOk = "ok";
// Go by the position in the array, not by the number in the name: entry 1 is "pen_2", while its
// balloon is "balo_1" and its animations are "pen1_ready" and "pen1_working". The pencil of the
// craft view also ends in "pen_2" but lies under "starLayer/", so only the full path tells the two
// apart.
inline constexpr std::string_view kBalloonPens[] = {"pen_0", "pen_2"};
inline constexpr std::string_view kBalloons[] = {"balo_0", "balo_1"};
// Inside the dressing view.
inline constexpr std::string_view kViewParts[] = {"dressLayer/hair", "dressLayer/eyes", "dressLayer/mouth"};
inline constexpr std::string_view kViewCan = "dressLayer/can";
// The done button, although the node is called "stop". kViewTargets names the same node without
// the "dressLayer/" prefix, because there the path starts inside the view's own file.
inline constexpr std::string_view kDone = "dressLayer/stop";
inline constexpr std::string_view kCategoryButtons[] = {"dressLayer/button_0", "dressLayer/button_1",
                                                        "dressLayer/button_2"};
inline constexpr std::string_view kGrid = "dressLayer/grid";
// Both arrows are children of the grid node, as the path shows, so moving or hiding the grid takes
// them along.
inline constexpr std::string_view kUp = "dressLayer/grid/up";
inline constexpr std::string_view kDown = "dressLayer/grid/down";
// Inside the craft view.
inline constexpr std::string_view kPencil = "starLayer/pen_2";
inline constexpr std::string_view kDrawing = "starLayer/shade";
inline constexpr std::string_view kScissors = "starLayer/sezer";
inline constexpr std::string_view kStar = "starLayer/star";

// --- Animations -----------------------------------------------------------------------------------------
// Scene timeline.
inline constexpr std::string_view kCanReady[] = {"can0_ready", "can1_ready"};
// These names, down to the balloon pencils' working loops, belong to the timeline of kFile.
// Playing one on the girl's, the view's or the craft timeline would look it up in the wrong file.
inline constexpr std::string_view kDressIn = "dress_in";
inline constexpr std::string_view kDressOut = "dress_out";
inline constexpr std::string_view kPaperReady = "paper_ready";
inline constexpr std::string_view kStarIn = "star_in";
inline constexpr std::string_view kStarOut = "star_out";
inline constexpr std::string_view kHand = "hand";
inline constexpr std::string_view kHandPause = "hand_pause";
inline constexpr std::string_view kBalloonPenReady[] = {"pen0_ready", "pen1_ready"};
inline constexpr std::string_view kBalloonPenWorking[] = {"pen0_working", "pen1_working"};
// The girl's idle loop, the dressing view's greeting, the craft timeline.
inline constexpr std::string_view kDhool = "dhool";
// Belongs to kDressFile, so it is listed in kDressAnimations and not among the room's own
// animations.
inline constexpr std::string_view kMove = "move";
inline constexpr std::string_view kPenReady = "pen_ready";
inline constexpr std::string_view kPenWorking = "pen_working";
inline constexpr std::string_view kScissorsReady = "sezer_ready";
// The animation has the same name as the last part of the scissors' node path. One string is
// looked up in a timeline and the other in the node tree, so changing one does not change the
// other.
inline constexpr std::string_view kCut = "sezer";
inline constexpr std::string_view kStarReady = "star_ready";
inline constexpr std::string_view kStarMove = "star_move";

// --- Pictures the code gives its sprites -------------------------------------------------------------------
// Grid picture d of category c is small/d.png in the category's folder, its piece on the can d.png.
inline constexpr std::string_view kCategoryFolders[] = {"canDress/item_0/", "canDress/item_1/",
                                                        "canDress/item_2/"};
// A family is a prefix, a range of numbers and an ending: number 2 of the first row is
// "canDress/item_0/2.png". The folders are written out again here, so a renamed folder must be
// changed in kCategoryFolders, here and in kGridPictures.
inline constexpr assets::NumberedFiles kPieces[] = {{"canDress/item_0/", 0, 5, ".png"},
                                                    {"canDress/item_1/", 0, 5, ".png"},
                                                    {"canDress/item_2/", 0, 5, ".png"}};
// Uses the same numbers as kPieces, because the picture chosen in the grid and the piece put on
// the can share their number. A picture added to one family needs its partner in the other.
inline constexpr assets::NumberedFiles kGridPictures[] = {{"canDress/item_0/small/", 0, 5, ".png"},
                                                          {"canDress/item_1/small/", 0, 5, ".png"},
                                                          {"canDress/item_2/small/", 0, 5, ".png"}};
// A single picture with a fixed name, so it goes into kFiles beside the sounds and not into
// kFamilies.
inline constexpr std::string_view kSecondCan = "mainDress/can.png";
inline constexpr assets::NumberedFiles kFramePictures{"mainDress/pictures/", 0, 5, ".png"};

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kClick = "button_1.mp3";
inline constexpr std::string_view kSelection = "selection.mp3";
// The spaces are part of the file's name. The sound paths also differ in form, some bare and some
// with folders, and have to be kept exactly as the files are stored.
inline constexpr std::string_view kDrag = "sounds/TKLN/invitation-making/drag items to basket.mp3";
inline constexpr std::string_view kStart = "sounds/TKLN/room-playing/speaking/start.mp3";
inline constexpr std::string_view kScissorsSound = "sounds/TKLN/planting-scene/scissor-loop.mp3";
inline constexpr std::string_view kRub = "sounds/TKLN/invitation-making/pencil-rub.mp3";
inline constexpr std::string_view kTreatment = "treatment_board.mp3";
inline constexpr std::string_view kCamera = "sounds/camera.mp3";
inline constexpr std::string_view kCompletion = "sounds/completion.mp3";

// --- Manifest ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {kDressLayer,
                                              kCraftLayer,
                                              kItemSparkle,
                                              kCans[0],
                                              kCans[1],
                                              kCanParts[0][0],
                                              kCanParts[0][1],
                                              kCanParts[0][2],
                                              kCanParts[1][0],
                                              kCanParts[1][1],
                                              kCanParts[1][2],
                                              kPaper,
                                              kGarland,
                                              kPicture,
                                              kOk,
                                              kBalloonPens[0],
                                              kBalloonPens[1],
                                              kBalloons[0],
                                              kBalloons[1],
                                              kViewParts[0],
                                              kViewParts[1],
                                              kViewParts[2],
                                              kViewCan,
                                              kDone,
                                              kCategoryButtons[0],
                                              kCategoryButtons[1],
                                              kCategoryButtons[2],
                                              kGrid,
                                              kUp,
                                              kDown,
                                              kPencil,
                                              kDrawing,
                                              kScissors,
                                              kStar};
// Holds the animations of the room's timeline only. A name declared above reaches the manifest
// only by being added to the list of the file it belongs to, which is this one or one of the three
// short lists below.
inline constexpr std::string_view kAnimations[] = {kCanReady[0],
                                                   kCanReady[1],
                                                   kDressIn,
                                                   kDressOut,
                                                   kPaperReady,
                                                   kStarIn,
                                                   kStarOut,
                                                   kHand,
                                                   kHandPause,
                                                   kBalloonPenReady[0],
                                                   kBalloonPenReady[1],
                                                   kBalloonPenWorking[0],
                                                   kBalloonPenWorking[1]};
inline constexpr std::string_view kGirlAnimations[] = {kDhool};
inline constexpr std::string_view kDressAnimations[] = {kMove};
// In the order the craft tools are used: pencil, scissors, star, each with its ready animation
// before the one that shows it at work.
inline constexpr std::string_view kCraftAnimations[] = {kPenReady, kPenWorking, kScissorsReady,
                                                        kCut,      kStarReady,  kStarMove};
// Where the child touches: in the room, each stage's target, one open at a time; in the dressing view, once
// it has come in (its file fills the screen then), the category buttons, the grid's arrows and a page of
// pictures and the done button, all at once; in the craft view, which comes in, its tools one at a time.
inline constexpr float kCellX = 89;
// The rows are 137 and 136 apart and share kCellX, so a page of the grid is one column of three
// pictures.
inline constexpr float kCellY[] = {376, 239, 103};
// A balloon stage is represented by its pencil, since that is what the child takes hold of. The
// balloons and the garland are therefore in kNodes but not here.
inline constexpr std::string_view kRoomTargets[] = {kCans[0], kCans[1],        kPaper,         kPicture,
                                                    kOk,      kBalloonPens[0], kBalloonPens[1]};
inline constexpr std::string_view kCraftTargets[] = {kPencil, kScissors, kStar};
// Two groups, because the room's targets and the craft tools are not on offer at the same time.
// Within each group .together is false, since the stages open one after another.
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kRoomTargets, .together = false, .frameOf = kFile},
    {.nodes = kCraftTargets, .together = false}};
// The dressing view's nodes, in its own file.
inline constexpr std::string_view kViewTargets[] = {"button_0", "button_1",  "button_2",
                                                    "grid/up",  "grid/down", "stop"};
// The first three pictures of category 0 stand for a page, one in each cell: picture 1, for
// example, is placed at (89, 239) in the grid. They are named here because the pictures are not
// nodes of the view's file.
inline constexpr assets::PlacedPicture kViewPage[] = {
    {"grid", "canDress/item_0/small/0.png", kCellX, kCellY[0]},
    {"grid", "canDress/item_0/small/1.png", kCellX, kCellY[1]},
    {"grid", "canDress/item_0/small/2.png", kCellX, kCellY[2]}};
// Leaves .together at its default, unlike the two groups above, as these targets are open at once.
// The frame is that of the room's file even though the nodes are in the view's file, because the
// view is seen through the room's screen.
inline constexpr assets::TouchGroup kViewTouches[] = {
    {.nodes = kViewTargets, .pictures = kViewPage, .frameOf = kFile}};
// The fields go by position: file, nodes, animations, two lists left empty here, and touches. The
// empty braces have to stay, or the touch groups would land in the wrong field. The other three
// files name no nodes, since the nodes of the two views are listed through the room.
inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, kNodes, kAnimations, {}, {}, kTouches},
                                                     {kGirlFile, {}, kGirlAnimations},
                                                     {kDressFile, {}, kDressAnimations, {}, {}, kViewTouches},
                                                     {kCraftFile, {}, kCraftAnimations}};
inline constexpr std::string_view kFiles[] = {kClick, kSelection, kDrag,   kStart,      kScissorsSound,
                                              kRub,   kTreatment, kCamera, kCompletion, kSecondCan};
// Each numbered family declared above has to be repeated here to be part of the manifest.
// Declaring it alone does not add it.
inline constexpr assets::NumberedFiles kFamilies[] = {
    kPieces[0], kPieces[1], kPieces[2], kGridPictures[0], kGridPictures[1], kGridPictures[2], kFramePictures};
// Has to stay below the lists, as its constant initializer reads them. The scene class exposes it
// as its own kManifest.
inline constexpr assets::Manifest kManifest{"room decorating", kFiles, kFamilies, kScenes};

} // namespace roomAssets
