// The spa's stages as a child plays them, written out as literal values: the hint that opens each stage,
// what is touched, what sounds at the touch, what the treatment's timeline plays, every wait and when the
// next hint starts. Times are seconds after the touch that starts the stage.
#pragma once

#include <vector>

namespace spaStages {

struct TimedSound {
    double at;
    const char* file;
};

inline constexpr const char* kClick = "button_1.mp3";
inline constexpr const char* kShower = "sounds/TKLN/spa-scene/shower.mp3";
inline constexpr const char* kRubbing = "sounds/TKLN/spa-scene/rubbing-sound.mp3";
inline constexpr const char* kWellDone = "sounds/TKLN/spa-scene/speaking/2nd-mask-apply.mp3";
inline constexpr const char* kScissors = "sounds/TKLN/spa-scene/speaking/tuzor-use.mp3";
inline constexpr const char* kStart = "sounds/TKLN/spa-scene/speaking/start.mp3";
inline constexpr const char* kToolShown = "sounds/TKLN/invitation-making/decoration-apply.mp3";

// One stage of a treatment. A tap stage has a `node`; a rub stage a `tool` rubbed over a `target`.
struct StageRow {
    int number; // 1..7 within a treatment
    const char* hint;
    const char* node;
    const char* tool;
    const char* target;
    std::vector<const char*> soundsAtTouch;
    std::vector<const char*> animations; // on the treatment's timeline, at the touch (in order)
    std::vector<TimedSound> later;       // sounds of the sequence after the touch (tap stages)
    int touchingMoves;                   // rub stages: the move that completes the rub
    std::vector<int> rubSoundOn;         // rub stages: the touching moves the rubbing sound plays on
    const char* girlAnimation;           // on the treatment's girl when the sequence ends, or nullptr
    bool girlLoops;
    double nextHintAt; // tap stages: after the tap; rub stages: after the completing move
    const char* nextHint;
};

inline const std::vector<StageRow> kStages = {
    {.number = 1,
     .hint = "ready_0",
     .node = "item_0",
     .soundsAtTouch = {kClick},
     .animations = {"shampo"},
     .nextHintAt = 6.16,
     .nextHint = "hand_ready"},
    {.number = 2,
     .hint = "hand_ready",
     .tool = "hand",
     .target = "dumy",
     .soundsAtTouch = {kClick},
     .animations = {"hand_working"},
     .touchingMoves = 167,
     .rubSoundOn = {30, 60, 90, 120, 150},
     .nextHintAt = 0.2,
     .nextHint = "shawer_ready"},
    {.number = 3,
     .hint = "shawer_ready",
     .node = "item_2",
     .soundsAtTouch = {kClick},
     .animations = {"shawer"},
     .later = {{1.66, kShower}, {2.66, kShower}, {3.66, kShower}, {4.66, kShower}},
     .nextHintAt = 8.16,
     .nextHint = "mask_ready"},
    {.number = 4,
     .hint = "mask_ready",
     .tool = "item_1",
     .target = "dumy1",
     .soundsAtTouch = {kClick},
     .animations = {"mask_working", "hand1"},
     .touchingMoves = 251,
     .rubSoundOn = {30, 60, 90, 120, 150, 180, 210, 240},
     .nextHintAt = 0.2,
     .nextHint = "shawer1_ready"},
    {.number = 5,
     .hint = "shawer1_ready",
     .node = "item_2",
     .soundsAtTouch = {kClick},
     .animations = {"shawer1"},
     .later = {{1.66, kShower}, {2.66, kShower}, {3.66, kShower}, {4.66, kShower}},
     .girlAnimation = "breathing",
     .girlLoops = false,
     .nextHintAt = 8.16,
     .nextHint = "cuter0_ready"},
    {.number = 6,
     .hint = "cuter0_ready",
     .node = "item_3",
     .soundsAtTouch = {kClick},
     .animations = {"cuter0"},
     .nextHintAt = 3.66,
     .nextHint = "cuter1_ready"},
    {.number = 7,
     .hint = "cuter1_ready",
     .node = "item_3",
     .soundsAtTouch = {kClick},
     .animations = {"cuter1"},
     .later = {{0, kScissors}},
     .girlAnimation = "breathing",
     .girlLoops = true,
     .nextHintAt = 3.66}, // the end of the sequence: the hand-over, or the popup
};

// Where the dragged tools go back to, in their set's coordinates.
inline constexpr float kHandRest[2] = {630.24f, 545.96f};
inline constexpr float kSpongeRest[2] = {127.59f, 268.2f};

// The introduction, after the entry transition has finished.
inline constexpr double kPresentationAt = 5.5;
inline const std::vector<TimedSound> kIntroductionSounds = {
    {5.5, kStart}, {7.0, kToolShown}, {8.0, kToolShown}, {9.0, kToolShown}, {10.0, kToolShown}};
inline constexpr double kFirstHintAt = 11.0;

// The hand-over to the second girl, after the first treatment's stage-7 sequence has ended.
inline constexpr double kSecondSetAt = 1.0; // "spa2" on the scene timeline
inline constexpr double kSecondPresentationAt = 3.0;
inline const std::vector<TimedSound> kHandOverSounds = {
    {4.5, kToolShown}, {5.5, kToolShown}, {6.5, kToolShown}, {7.5, kToolShown}};
inline constexpr double kSecondFirstHintAt = 8.5;

// The end, after the second treatment's stage-7 sequence has ended.
inline constexpr double kLevelUpAt = 3.3;
inline constexpr int kLevelUpNumber = 5;
inline constexpr const char* kLevelUpPicture = "levelupNumebrs/5.png";

} // namespace spaStages
