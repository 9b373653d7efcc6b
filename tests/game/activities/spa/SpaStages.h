// The spa's stages as a child plays them, written out as literal values: the hint that opens each stage,
// what is touched, and every cue of its reaction with its time after the touch (for a rub: after the grab
// and after the move that completes it). "@set" stands for the treatment's timeline ("spa.csb" for the
// first girl, "spa2.csb" for the second) and "@girl" for the treatment's girl ("girl1_spa.csb",
// "girl2_spa.csb").
#pragma once

#include "game/activities/ActivityRun.h"

#include <vector>

namespace spaStages {

inline constexpr const char* kRubbing = "sounds/TKLN/spa-scene/rubbing-sound.mp3";
inline constexpr const char* kWellDone = "sounds/TKLN/spa-scene/speaking/2nd-mask-apply.mp3";
inline constexpr const char* kStart = "sounds/TKLN/spa-scene/speaking/start.mp3";
inline const std::string kClickCue = "sound button_1.mp3";
inline const std::string kShowerCue = "sound sounds/TKLN/spa-scene/shower.mp3";
inline const std::string kToolShownCue = "sound sounds/TKLN/invitation-making/decoration-apply.mp3";
inline const std::string kWellDoneCue = std::string("sound ") + kWellDone;

struct StageRow {
    int number; // 1..7 within a treatment
    const char* hint;
    const char* node; // a tap stage's node
    const char* tool; // a rub stage's tool, rubbed over its target
    const char* target;
    std::vector<Cue> cues;       // after the tap, or after the grab
    int touchingMoves = 0;       // rub stages: the move that completes the rub,
    std::vector<int> rubSoundOn; // the touching moves the rubbing sound plays on,
    std::vector<Cue> doneCues;   // and the cues after that move
    const char* nextHint = nullptr;
};

inline const std::vector<StageRow> kStages = {
    {.number = 1,
     .hint = "ready_0",
     .node = "item_0",
     .cues = {{kOnTouch, kClickCue}, {0, "anim @set shampo"}, {6.16, "anim @set hand_ready loop"}},
     .nextHint = "hand_ready"},
    {.number = 2,
     .hint = "hand_ready",
     .tool = "hand",
     .target = "dumy",
     .cues = {{kOnTouch, "anim @set hand_working"}, {kOnTouch, kClickCue}},
     .touchingMoves = 167,
     .rubSoundOn = {30, 60, 90, 120, 150},
     .doneCues = {{kOnTouch, kWellDoneCue},
                  {0.2, "sound treatment_board.mp3"},
                  {0.2, "sound sounds/dec_k.mp3"},
                  {0.2, "sound sounds/success_k.mp3"},
                  {0.2, "anim @set shawer_ready loop"}},
     .nextHint = "shawer_ready"},
    {.number = 3,
     .hint = "shawer_ready",
     .node = "item_2",
     .cues = {{kOnTouch, kClickCue},
              {0, "anim @set shawer"},
              {1.66, kShowerCue},
              {2.66, kShowerCue},
              {3.66, kShowerCue},
              {4.66, kShowerCue},
              {8.16, "anim @set mask_ready loop"}},
     .nextHint = "mask_ready"},
    {.number = 4,
     .hint = "mask_ready",
     .tool = "item_1",
     .target = "dumy1",
     .cues = {{kOnTouch, "anim @set mask_working"}, {kOnTouch, "anim @set hand1"}, {kOnTouch, kClickCue}},
     .touchingMoves = 251,
     .rubSoundOn = {30, 60, 90, 120, 150, 180, 210, 240},
     .doneCues = {{kOnTouch, "anim @set hand1"},
                  {kOnTouch, kWellDoneCue},
                  {0.2, "sound treatment_board.mp3"},
                  {0.2, "sound sounds/dec_k.mp3"},
                  {0.2, "sound sounds/success_k.mp3"},
                  {0.2, "anim @set shawer1_ready loop"}},
     .nextHint = "shawer1_ready"},
    {.number = 5,
     .hint = "shawer1_ready",
     .node = "item_2",
     .cues = {{kOnTouch, kClickCue},
              {0, "anim @set shawer1"},
              {1.66, kShowerCue},
              {2.66, kShowerCue},
              {3.66, kShowerCue},
              {4.66, kShowerCue},
              {8.16, "anim @girl breathing"},
              {8.16, "anim @set cuter0_ready loop"}},
     .nextHint = "cuter0_ready"},
    {.number = 6,
     .hint = "cuter0_ready",
     .node = "item_3",
     .cues = {{kOnTouch, kClickCue}, {0, "anim @set cuter0"}, {3.66, "anim @set cuter1_ready loop"}},
     .nextHint = "cuter1_ready"},
    {.number = 7,
     .hint = "cuter1_ready",
     .node = "item_3",
     .cues = {{kOnTouch, kClickCue},
              {0, "anim @set cuter1"},
              {0, "sound sounds/TKLN/spa-scene/speaking/tuzor-use.mp3"},
              {3.66, "anim @girl breathing loop"}}},
};

// The introduction, after the entry transition has finished.
inline const std::vector<Cue> kIntroduction = {{5.5, "anim girl1_spa.csb breathing loop"},
                                               {5.5, "anim spa.csb presentation"},
                                               {5.5, std::string("sound ") + kStart},
                                               {7.0, kToolShownCue},
                                               {8.0, kToolShownCue},
                                               {9.0, kToolShownCue},
                                               {10.0, kToolShownCue},
                                               {11.0, "anim spa.csb ready_0 loop"}};

// The hand-over to the second girl, after the tap of the first girl's stage 7 (whose sequence ends at
// 3.66 s): the second set slides in 1 s later, she is introduced 2 s after that, without a voice.
inline const std::vector<Cue> kHandOver = {{4.66, "anim spa.csb spa2"},
                                           {6.66, "anim girl2_spa.csb breathing loop"},
                                           {6.66, "anim spa2.csb presentation"},
                                           {8.16, kToolShownCue},
                                           {9.16, kToolShownCue},
                                           {10.16, kToolShownCue},
                                           {11.16, kToolShownCue},
                                           {12.16, "anim spa2.csb ready_0 loop"}};

// The popup, after the tap of the second girl's stage 7: 3.66 s and 3.3 s.
inline constexpr double kLevelUpAt = 6.96;
inline constexpr int kLevelUpNumber = 5;
inline constexpr const char* kLevelUpPicture = "levelupNumebrs/5.png";

// Where the dragged tools go back to, in their set's coordinates.
inline constexpr float kHandRest[2] = {630.24f, 545.96f};
inline constexpr float kSpongeRest[2] = {127.59f, 268.2f};

} // namespace spaStages
