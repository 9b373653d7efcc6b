// Assets of the splash.
#pragma once

#include "base/AssetManifest.h"

namespace splashAssets {

inline constexpr std::string_view kFile = "splashLandTavik.csb";
inline constexpr std::string_view kLogoAnimation = "timeLineSN";
inline constexpr std::string_view kPodium = "particles/onPodium.plist";
inline constexpr std::string_view kCandy = "particles/candy_0.plist";
inline constexpr std::string_view kLogoSound = "allPubSounds/tavik-studio.mp3";

// Uses the same constant that the splash plays, so the listed name and the played name cannot
// drift apart.
inline constexpr std::string_view kAnimations[] = {kLogoAnimation};
inline constexpr std::string_view kFiles[] = {kPodium, kCandy, kLogoSound};
// No nodes are listed because the splash places and animates the root and looks up nothing below
// it.
inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, {}, kAnimations}};
inline constexpr assets::Manifest kManifest{"splash", kFiles, {}, kScenes};

} // namespace splashAssets
