// Assets of the interstitial ad break's loading screen.
#pragma once

#include "base/AssetManifest.h"

namespace adBreakAssets {

inline constexpr std::string_view kBackground = "Adloading/bg.png";
inline constexpr std::string_view kTextBox = "Adloading/textBg.png";
inline constexpr std::string_view kPub = "Adloading/pub.png";
inline constexpr std::string_view kTitle = "Adloading/title.png";
inline constexpr std::string_view kStrip = "Adloading/strip.png";
inline constexpr std::string_view kBar = "Adloading/bar.png";
inline constexpr std::string_view kTitleParticles = "Adloading/title.plist";

// The manifest sees only what is listed here, so a new picture needs both its own constant and an
// entry in this array.
inline constexpr std::string_view kFiles[] = {kBackground, kTextBox, kPub,           kTitle,
                                              kStrip,      kBar,     kTitleParticles};
// Only the name and file list are given; the remaining members keep their defaults, as this screen
// names no scene files.
inline constexpr assets::Manifest kManifest{"ad break", kFiles};

} // namespace adBreakAssets
