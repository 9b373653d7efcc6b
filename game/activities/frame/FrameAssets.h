// Assets shared by every activity scene: buttons and bands, burst effects, the girl scene files with the
// eye chain and "breathing", the stage popup files, and the frame's sound families.
#pragma once

#include "base/AssetManifest.h"
#include "catalog/ActivityTable.h"

#include <array>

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

// What the frame needs of the files each row of the activity table names: its click and tiny burst (once
// each), every girl file holds the eye chain and "breathing", every popup file "ani", and a chatter loop
// its numbered sounds.
constexpr size_t rowFileCount() {
    size_t n = std::size(kFiles);
    for (size_t i = 0; i < std::size(kActivityTable); ++i) {
        bool clickSeen = false, burstSeen = false;
        for (size_t j = 0; j < i; ++j) {
            clickSeen |= kActivityTable[j].click == kActivityTable[i].click;
            burstSeen |= kActivityTable[j].tinyBurst == kActivityTable[i].tinyBurst;
        }
        n += !clickSeen + !burstSeen;
    }
    return n;
}
inline constexpr auto kRowFiles = [] {
    std::array<std::string_view, rowFileCount()> out{};
    size_t n = 0;
    auto add = [&](std::string_view file) {
        for (size_t i = 0; i < n; ++i)
            if (out[i] == file) return;
        out[n++] = file;
    };
    for (std::string_view file : kFiles)
        add(file);
    for (const ActivityTraits& row : kActivityTable) {
        add(row.click);
        add(row.tinyBurst);
    }
    return out;
}();
constexpr size_t rowSceneCount() {
    size_t n = 0;
    for (const ActivityTraits& row : kActivityTable)
        n += 1 + !row.secondGirlFile.empty() + row.hasPopup;
    return n;
}
inline constexpr auto kRowScenes = [] {
    std::array<assets::SceneFileNeeds, rowSceneCount()> out{};
    size_t n = 0;
    for (const ActivityTraits& row : kActivityTable) {
        out[n++] = {row.girlFile, kGirlNodes, kGirlAnimations};
        if (!row.secondGirlFile.empty()) out[n++] = {row.secondGirlFile, kGirlNodes, kGirlAnimations};
        if (row.hasPopup) out[n++] = {row.popup.file, {}, kPopupAnimations};
    }
    return out;
}();
constexpr size_t rowFamilyCount() {
    size_t n = std::size(kFamilies);
    for (const ActivityTraits& row : kActivityTable)
        n += !row.chatter.prefix.empty();
    return n;
}
inline constexpr auto kRowFamilies = [] {
    std::array<assets::NumberedFiles, rowFamilyCount()> out{};
    size_t n = 0;
    for (const assets::NumberedFiles& family : kFamilies)
        out[n++] = family;
    for (const ActivityTraits& row : kActivityTable)
        if (!row.chatter.prefix.empty()) out[n++] = {row.chatter.prefix, 0, row.chatter.count - 1, ".mp3"};
    return out;
}();
inline constexpr assets::Manifest kManifest{"activity frame", kRowFiles, kRowFamilies, kRowScenes};

} // namespace frameAssets
