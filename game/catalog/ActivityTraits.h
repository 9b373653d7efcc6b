// Where an activity departs from the common frame: one row of the activity table (ActivityTable.h). An
// activity class hands its row to the frame; everything else it does is its own stages.
#pragma once

#include "core/Geometry.h"

#include <string_view>

struct StagePopupTraits {
    std::string_view file; // the popup's own timeline file ("popUp0.csb" ...)
    int voice = 0;         // "sounds/TKLN/popups/" + voice + ".mp3"
    double hold = 0;       // seconds the board stays in view after its voice starts
};

struct ActivityTraits {
    // The table's rows are numbered by their place and leave this at -1. An activity written for a test,
    // outside the table, takes the place of the row with this scene number (where its next button leads,
    // the number its level-up popup shows).
    int standsInFor = -1;
    std::string_view className; // the one place each activity's class name is written
    std::string_view sceneFile; // the scene root and the scene timeline
    std::string_view girlFile;  // the girl timeline
    bool eyes = true;           // the girl's eye lens follows the finger
    float eyeFactor = 2.0f;     // the strength iMover moves it with
    rt::Vec2 home, next;
    bool capture = false; // a photo activity, with the capture button
    rt::Vec2 capturePosition;
    rt::Vec2 soundButton;
    bool hasPopup = false;
    StagePopupTraits popup;
    bool levelUp = false; // ends with the level-up popup, which shows the activity number

    // --- Smaller departures, mostly of the photo activities ------------------------------------------------
    std::string_view click = "sounds/selection.mp3";
    std::string_view tinyBurst = "particles/tinyExp.plist";
    int buttonsZ = 1;
    bool rootAtOrigin = false; // the scene root at (0, 0), anchor (0, 0), z-order 1
    bool tinyBurstFollowsFinger = false;
    bool textSparkles = true;
    bool frameSprite = true;
    // What the next button does besides leaving (the home button always does all of it).
    bool nextStopsActions = true;
    bool nextStopsEffects = true;
    bool nextClicks = true;
    // Make-up and dress-up: a scene made with its world but a layer initialised without it. The
    // screen edge is (visible width, visible height + 200) on a node at half that size, no contact
    // listener is registered, the ad break and the exit dialog start at the end of initialisation
    // (the dialog is not made again on entry), and the buttons react only while buttonsActive() is set.
    bool parameterlessInit = false;

    // --- A second girl (spa, garden playing) ----------------------------------------------------------
    std::string_view secondGirl;     // her node path in the scene root ("" when there is none)
    std::string_view secondGirlFile; // her own timeline file
    bool secondEyes = false;         // her eye lens follows the moving finger too (spa)
    // A chatter loop besides the expression sound, from the scene's entry: k = lrand48() % count,
    // wait `before`, play prefix + k + ".mp3", wait `after`, and again (garden playing).
    struct Chatter {
        std::string_view prefix; // "" when there is none
        int count = 0;
        double before = 0, after = 0;
    } chatter;
};
