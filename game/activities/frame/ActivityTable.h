// Where the ten activity scenes depart from the common frame: one row per activity, by scene number.
// An activity class hands its row to the frame; everything else it does is its own stages.
#pragma once

#include "app/SceneOrder.h"
#include "core/Geometry.h"

#include <string_view>

struct StagePopupTraits {
    std::string_view file; // the popup's own timeline file ("popUp0.csb" ...)
    int voice = 0;         // "sounds/TKLN/popups/" + voice + ".mp3"
    double hold = 0;       // seconds the board stays in view after its voice starts
};

struct ActivityTraits {
    int sceneNumber = 0;
    std::string_view className;
    std::string_view sceneFile; // the scene root and the scene timeline
    std::string_view girlFile;  // the girl timeline
    bool eyes = true;           // the girl's eye lens follows the finger
    rt::Vec2 home, next;
    bool capture = false; // a photo activity, with the capture button
    rt::Vec2 capturePosition;
    rt::Vec2 soundButton;
    bool hasPopup = false;
    StagePopupTraits popup;
    int levelUpNumber = 0;      // the number the level-up popup shows; 0: the activity ends otherwise
    std::string_view nextScene; // the class the next button leads to
};

// The activities' rows, in play order. Spa and garden playing have two girls; their rows name the first.
inline constexpr ActivityTraits kActivityTable[kSceneCount] = {
    {0,
     "GamePlaySceneDrawing",
     "drawingScene.csb",
     "girl3_ani.csb",
     true,
     {800, 550},
     {880, 550},
     false,
     {},
     {860, 60},
     true,
     {"popUp0.csb", 0, 7.5},
     1,
     "GamePlaySceneCackMake"},
    {1,
     "GamePlaySceneCackMake",
     "cackMake.csb",
     "girl1_cack.csb",
     true,
     {800, 550},
     {880, 550},
     false,
     {},
     {860, 60},
     false,
     {},
     2,
     "GamePlayScenePoolClean"},
    {2,
     "GamePlayScenePoolClean",
     "poolCleaning.csb",
     "girl1_ani.csb",
     true,
     {60, 550},
     {140, 550},
     false,
     {},
     {860, 60},
     false,
     {},
     3,
     "GamePlayScenePlanting"},
    {3,
     "GamePlayScenePlanting",
     "planting.csb",
     "girl4.csb",
     false,
     {60, 550},
     {140, 550},
     false,
     {},
     {860, 550},
     true,
     {"popUp1.csb", 2, 5.5},
     4,
     "GamePlaySceneSpa"},
    {4,
     "GamePlaySceneSpa",
     "spa.csb",
     "girl1_spa.csb",
     true,
     {60, 550},
     {140, 550},
     false,
     {},
     {860, 60},
     false,
     {},
     5,
     "GamePlaySceneMakeUp"},
    {5,
     "GamePlaySceneMakeUp",
     "makeUp.csb",
     "girl1_makup.csb",
     true,
     {60, 550},
     {140, 550},
     true,
     {300, 580},
     {780, 60},
     false,
     {},
     0,
     "GamePlaySceneDressUp"},
    {6,
     "GamePlaySceneDressUp",
     "dressUp.csb",
     "girl1_dressup.csb",
     true,
     {630, 550},
     {710, 550},
     true,
     {300, 580},
     {710, 90},
     false,
     {},
     0,
     "GamePlaySceneHouseMake"},
    {7,
     "GamePlaySceneHouseMake",
     "houseMake.csb",
     "girl4.csb",
     false,
     {60, 550},
     {140, 550},
     false,
     {},
     {860, 60},
     true,
     {"popUp2.csb", 1, 4.5},
     0,
     "GamePlaySceneModeling"},
    {8,
     "GamePlaySceneModeling",
     "GamePlayRepair.csb",
     "girl1_ani.csb",
     false,
     {900, 160},
     {900, 240},
     false,
     {},
     {900, 60},
     false,
     {},
     9,
     "GamePlaySceneCanDress"},
    {9,
     "GamePlaySceneCanDress",
     "canDress.csb",
     "girl3_ani.csb",
     false,
     {60, 550},
     {140, 550},
     true,
     {220, 550},
     {760, 60},
     true,
     {"popUp3.csb", 3, 6.5},
     0,
     "GamePlaySceneSelection"},
};
