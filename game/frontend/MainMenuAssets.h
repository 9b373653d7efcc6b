// Assets of the main menu.
#pragma once

#include "base/AssetManifest.h"
#include "base/KitAssets.h"

namespace mainMenuAssets {

// Names the scene files, nodes, animations, pictures and sounds of the title screen and gathers
// them into one compile-time manifest. Single names come first; the arrays further down group them
// by what a scene file has to contain. Each row of kScenes then ties a file to its nodes and
// animations, and the row of the main file adds the touch group. The names must be spelled as they
// are in the scene files, since nodes and animations are found by text.
inline constexpr std::string_view kFile = "mainMenu.csb";
// Children of the scene root.
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kPlay = "button";
inline constexpr std::string_view kTable = "table";
inline constexpr std::string_view kMoreFun = "moreFun";
inline constexpr std::string_view kBall = "ballLayer";
inline constexpr std::string_view kBoat = "boatLayer";
inline constexpr std::string_view kHelicopter1 = "helicopter";
// Both helicopter nodes go with the one kHelicopterFile, so kScenes has a single row for the two.
inline constexpr std::string_view kHelicopter2 = "helicopter_0";
inline constexpr std::string_view kGirls[] = {"girl1", "girl2", "girl3"};
inline constexpr std::string_view kBubbleBurst = "bp";
inline constexpr std::string_view kBubbles = "bubbles";
// Inside each girl's own scene file.
inline constexpr std::string_view kEyeLens = "centerB/bodyB/faceB/lensB/lens";

inline constexpr std::string_view kRootMove = "move";
inline constexpr std::string_view kRootMove1 = "move1";

inline constexpr std::string_view kTitleFile = "title.csb";
inline constexpr std::string_view kTitleIn = "inComing";
inline constexpr std::string_view kTitleTouch = "touchingAni";
inline constexpr std::string_view kMoreFunFile = "moreFun.csb";
inline constexpr std::string_view kMoreFunAnimation = "moreAni";
inline constexpr std::string_view kBallFile = "ball.csb";
inline constexpr std::string_view kBoatFile = "boat.csb";
inline constexpr std::string_view kHelicopterFile = "helicopter.csb";
inline constexpr std::string_view kMove = "move";
inline constexpr std::string_view kPlayFile = "playBtn_table_1.csb";
inline constexpr std::string_view kTableFile = "playBtn_table_0.csb";
inline constexpr std::string_view kPlayAnimation = "playAni";
// In the same order as kGirls. kScenes pairs these by index with the animation lists, so entry 1,
// girl2_ani.csb, goes with kGirl2Animations; a change of order here has to be made there too.
inline constexpr std::string_view kGirlFiles[] = {"girl1_ani.csb", "girl2_ani.csb", "girl3_ani.csb"};
inline constexpr std::string_view kBansari = "bansari";
inline constexpr std::string_view kBreathing = "breathing";
inline constexpr std::string_view kRingMove = "ring_move";
inline constexpr std::string_view kDhool = "dhool";

inline constexpr std::string_view kStars = "particles/starsExplosion.plist";
inline constexpr std::string_view kHearts = "particles/playHeart.plist";
inline constexpr std::string_view kBlackBand = "black.png";

inline constexpr std::string_view kMusic = "sounds/bg.mp3";
inline constexpr std::string_view kWelcome = "sounds/welcome.mp3";
inline constexpr std::string_view kTitleSound = "sounds/title.mp3";
inline constexpr std::string_view kClick = "sounds/selection.mp3";

// The store page listing the maker's other apps.
inline constexpr std::string_view kStoreSearch = "market://search?q=pub:";
inline constexpr std::string_view kPublisher = "Tavik Studio";

// Becomes the node list of the kFile row. A root child named above is part of the manifest once it
// is entered here as well.
inline constexpr std::string_view kRootNodes[] = {kTitle,    kPlay,        kTable,       kMoreFun,  kBall,
                                                  kBoat,     kHelicopter1, kHelicopter2, kGirls[0], kGirls[1],
                                                  kGirls[2], kBubbleBurst, kBubbles};
inline constexpr std::string_view kRootAnimations[] = {kRootMove, kRootMove1};
inline constexpr std::string_view kTitleAnimations[] = {kTitleIn, kTitleTouch};
inline constexpr std::string_view kMoreFunAnimations[] = {kMoreFunAnimation};
// Shared by the ball, boat and helicopter files, whose animation has the same name in each.
inline constexpr std::string_view kMoveAnimations[] = {kMove};
// Serves two files, the play button and its table, which are separate scenes with an animation of
// the same name.
inline constexpr std::string_view kPlayAnimations[] = {kPlayAnimation};
// The path starts inside a girl's own file and not at the main scene root, so one list fits all
// three girls.
inline constexpr std::string_view kEyeNodes[] = {kEyeLens};
inline constexpr std::string_view kGirl1Animations[] = {kBansari};
inline constexpr std::string_view kGirl2Animations[] = {kBreathing, kRingMove};
inline constexpr std::string_view kGirl3Animations[] = {kDhool};

// Holds the loose files, that is particles, a picture and sounds. The .csb files are left out
// because kScenes names them.
inline constexpr std::string_view kFiles[] = {kStars,   kHearts,     kBlackBand, kMusic,
                                              kWelcome, kTitleSound, kClick};
// Where the child touches: the title, play and more games, with the code's sound button, all at once.
inline constexpr assets::PlacedPicture kSoundButton{"", kitAssets::kSoundOn, 880, 60};
inline constexpr std::string_view kTouchNodes[] = {kTitle, kPlay, kMoreFun};
// This button has no node in the scene file to take a place from, so it is described by its
// picture and its position, 880, 60.
inline constexpr assets::PlacedPicture kButtonsOver[] = {kSoundButton};
inline constexpr assets::TouchGroup kTouches[] = {{.nodes = kTouchNodes, .pictures = kButtonsOver}};
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kRootNodes, kRootAnimations, {}, {}, kTouches},
    {kTitleFile, {}, kTitleAnimations},
    {kMoreFunFile, {}, kMoreFunAnimations},
    {kBallFile, {}, kMoveAnimations},
    {kBoatFile, {}, kMoveAnimations},
    {kHelicopterFile, {}, kMoveAnimations},
    {kPlayFile, {}, kPlayAnimations},
    {kTableFile, {}, kPlayAnimations},
    {kGirlFiles[0], kEyeNodes, kGirl1Animations},
    {kGirlFiles[1], kEyeNodes, kGirl2Animations},
    {kGirlFiles[2], kEyeNodes, kGirl3Animations},
};
// Joins the loose files and the scene rows under the name of the screen; the third list has no
// entries here.
inline constexpr assets::Manifest kManifest{"main menu", kFiles, {}, kScenes};

} // namespace mainMenuAssets
