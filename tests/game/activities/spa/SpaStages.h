// The spa's stages as the children play them, written out as literal values: what is touched, what sounds
// at the touch, what each treatment's timeline plays, every wait, and when the next hint starts. Times are
// seconds after the touch that starts the stage.
#pragma once

#include <vector>

namespace spaStages {

struct TimedSound {
    double at;
    const char* file;
};

struct TapStage {
    int number; // 1..7 within a treatment
    const char* node;
    std::vector<const char*> soundsAtTap;
    const char* animation;         // on the treatment's timeline, at the tap
    std::vector<TimedSound> later; // sounds of the sequence after the tap
    const char* girlAnimation;     // on the treatment's girl when the sequence ends, or nullptr
    bool girlLoops;
    double nextHintAt;    // when the next hint starts (for stage 7: when the sequence ends)
    const char* nextHint; // nullptr after stage 7
};

inline constexpr const char* kClick = "button_1.mp3";
inline constexpr const char* kShower = "sounds/TKLN/spa-scene/shower.mp3";
inline constexpr const char* kRubbing = "sounds/TKLN/spa-scene/rubbing-sound.mp3";
inline constexpr const char* kWellDone = "sounds/TKLN/spa-scene/speaking/2nd-mask-apply.mp3";
inline constexpr const char* kScissors = "sounds/TKLN/spa-scene/speaking/tuzor-use.mp3";
inline constexpr const char* kStart = "sounds/TKLN/spa-scene/speaking/start.mp3";
inline constexpr const char* kToolShown = "sounds/TKLN/invitation-making/decoration-apply.mp3";

// The five tap stages of one treatment (stages 2 and 4 are the rubs below).
inline const std::vector<TapStage> kTapStages = {
    {1, "item_0", {kClick}, "shampo", {}, nullptr, false, 6.16, "hand_ready"},
    {3,
     "item_2",
     {kClick},
     "shawer",
     {{1.66, kShower}, {2.66, kShower}, {3.66, kShower}, {4.66, kShower}},
     nullptr,
     false,
     8.16,
     "mask_ready"},
    {5,
     "item_2",
     {kClick},
     "shawer1",
     {{1.66, kShower}, {2.66, kShower}, {3.66, kShower}, {4.66, kShower}},
     "breathing",
     false,
     8.16,
     "cuter0_ready"},
    {6, "item_3", {kClick}, "cuter0", {}, nullptr, false, 3.66, "cuter1_ready"},
    {7, "item_3", {kClick, kScissors}, "cuter1", {}, "breathing", true, 3.66, nullptr},
};

struct RubStage {
    int number;
    const char* tool;
    const char* target;
    std::vector<const char*> animationsAtGrab;
    int touchingMoves;           // the move that completes the stage
    std::vector<int> rubSoundOn; // the touching moves the rubbing sound plays on
    const char* hintAfterRelease;
    const char* nextHint; // 0.2 s after the completing move
};

inline const std::vector<RubStage> kRubStages = {
    {2, "hand", "dumy", {"hand_working"}, 167, {30, 60, 90, 120, 150}, "hand_ready", "shawer_ready"},
    {4,
     "item_1",
     "dumy1",
     {"mask_working", "hand1"},
     251,
     {30, 60, 90, 120, 150, 180, 210, 240},
     "mask_ready",
     "shawer1_ready"},
};

// Rest points of the dragged tools, in the coordinates of their treatment's set.
inline constexpr double kHandRest[2] = {630.24, 545.96};
inline constexpr double kSpongeRest[2] = {127.59, 268.2};

// The introduction, after the entry transition has finished, and the hand-over to the second girl, after
// the first treatment's stage-7 sequence has ended.
inline const std::vector<TimedSound> kIntroductionSounds = {
    {5.5, kStart}, {7.0, kToolShown}, {8.0, kToolShown}, {9.0, kToolShown}, {10.0, kToolShown}};
inline constexpr double kIntroductionPresentationAt = 5.5;
inline constexpr double kFirstHintAt = 11.0;
inline constexpr double kSecondSetAnimationAt = 1.0; // "spa2" on the scene timeline
inline constexpr double kSecondPresentationAt = 3.0;
inline const std::vector<TimedSound> kHandOverSounds = {
    {4.5, kToolShown}, {5.5, kToolShown}, {6.5, kToolShown}, {7.5, kToolShown}};
inline constexpr double kSecondFirstHintAt = 8.5;
inline constexpr double kLevelUpAfterLastSequence = 3.3;
inline constexpr int kLevelUpNumber = 5;
inline constexpr const char* kLevelUpPicture = "levelupNumebrs/5.png";

} // namespace spaStages
