// Names every item-grid activity (make-up, dress-up) addresses in its own scene file, and the sounds they
// share.
#pragma once

#include "base/AssetManifest.h"

namespace itemGridActivityAssets {

// --- Nodes of the activity's scene file -------------------------------------------------------------------
inline constexpr std::string_view kCategoryButtons[] = {"btn_0", "btn_1", "btn_2", "btn_3"};
inline constexpr std::string_view kGrid = "grid";
inline constexpr std::string_view kUp = "grid/up";
inline constexpr std::string_view kDown = "grid/down";
inline constexpr std::string_view kNodes[] = {
    kCategoryButtons[0], kCategoryButtons[1], kCategoryButtons[2], kCategoryButtons[3], kGrid, kUp, kDown};
// Those the child touches (with the thumbnails the code places in the grid).
inline constexpr std::string_view kTouchNodes[] = {
    kCategoryButtons[0], kCategoryButtons[1], kCategoryButtons[2], kCategoryButtons[3], kUp, kDown};
// The girl's entrance on the scene timeline.
inline constexpr std::string_view kPresentation = "presentation";
inline constexpr std::string_view kAnimations[] = {kPresentation};

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kJump = "jump_0.mp3";
inline constexpr std::string_view kMove = "move_sound.mp3";
inline constexpr std::string_view kWrongTap = "wrong_tap1.mp3";

inline constexpr std::string_view kFiles[] = {kJump, kMove, kWrongTap};
inline constexpr assets::Manifest kManifest{"item-grid activities", kFiles};

} // namespace itemGridActivityAssets
