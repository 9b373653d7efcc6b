// Assets shared by every activity scene: buttons and bands, burst effects, the girl scene files with the
// eye chain and "breathing", the stage popup files, and the frame's sound families.
#pragma once

#include "base/AssetManifest.h"

namespace frameAssets {

// --- Pictures ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kHome = "home.png";
inline constexpr std::string_view kNext = "next_btn.png";
inline constexpr std::string_view kCapture = "capture.png";
inline constexpr std::string_view kFrame = "frame.png";
inline constexpr std::string_view kBlackBand = "black.png";
// The buttons' node names, by which scripts find them wherever banner scaling has moved them on screen.
inline constexpr std::string_view kHomeName = "home";
inline constexpr std::string_view kNextName = "next";
inline constexpr std::string_view kCaptureName = "capture";

// --- Particles ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kBurst = "particles/explosion.plist";
inline constexpr std::string_view kTextSparkle = "particles/textSpark.plist";

// --- Sounds ------------------------------------------------------------------------------------------------
inline constexpr std::string_view kStageClick = "button_1.mp3"; // a stage's tap
inline constexpr std::string_view kPopupCome = "sounds/TKLN/popup-come.mp3";
inline constexpr std::string_view kTreatmentBoard = "treatment_board.mp3";
inline constexpr std::string_view kCamera = "sounds/camera.mp3";         // the photo
inline constexpr std::string_view kCompletion = "sounds/completion.mp3"; // the photo
inline constexpr assets::NumberedFiles kPopupVoices{"sounds/TKLN/popups/", 0, 3, ".mp3"};
inline constexpr assets::NumberedFiles kExpressions{"sounds/TKLN/expressions/", 0, 5, ".mp3"};
inline constexpr assets::NumberedFiles kSuccess{"sounds/success_", 0, 2, ".mp3"};
inline constexpr assets::NumberedFiles kDecoration{"sounds/dec_", 0, 2, ".mp3"};
inline constexpr assets::NumberedFiles kMusicNote{"sounds/mu_", 0, 3, ".mp3"};

// --- The girl ---------------------------------------------------------------------------------------------
// In an activity's scene file the girl is the node "girl"; her own scene file (the row's girl file)
// holds the eye chain.
inline constexpr std::string_view kGirl = "girl";
inline constexpr std::string_view kEyeLens = "centerB/bodyB/faceB/lensB/lens"; // inside the girl's file
inline constexpr std::string_view kBreathing = "breathing";

// --- The stage popup ---------------------------------------------------------------------------------------
inline constexpr std::string_view kPopup = "popup"; // in the activity's scene file
inline constexpr std::string_view kPopupAnimation = "ani";

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kFiles[] = {kHome,      kNext,           kCapture,     kFrame,
                                              kBlackBand, kBurst,          kTextSparkle, kStageClick,
                                              kPopupCome, kTreatmentBoard, kCamera,      kCompletion};
inline constexpr assets::NumberedFiles kFamilies[] = {kPopupVoices, kExpressions, kSuccess, kDecoration,
                                                      kMusicNote};
inline constexpr std::string_view kGirlNodes[] = {kEyeLens};
inline constexpr std::string_view kGirlAnimations[] = {kBreathing};
inline constexpr std::string_view kPopupAnimations[] = {kPopupAnimation};

// What the frame needs of the files each row of the activity table names is in FrameManifest.h.

} // namespace frameAssets
