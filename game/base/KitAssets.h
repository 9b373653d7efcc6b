// Assets of the scene kit and the sound helper.
#pragma once

#include "base/AssetManifest.h"

namespace kitAssets {

// Music.cpp passes data() of the two button pictures on as C strings, so both must stay whole,
// null-terminated literals.
inline constexpr std::string_view kSoundOn = "soundOn.png";
inline constexpr std::string_view kSoundOff = "soundOff.png";
inline constexpr std::string_view kBackgroundMusic = "sounds/bg.mp3";
// playRandomExpression: "sounds/ex_" + k + ".mp3", k in 0..3.
inline constexpr assets::NumberedFiles kExpressionSounds{"sounds/ex_", 0, 3, ".mp3"};

inline constexpr std::string_view kBlurShader = "Shaders/Blur.fsh";
// PixelCollision builds one program from this pair and sets its uniforms u_color_red and
// u_color_blue by name.
inline constexpr std::string_view kSolidColorVertex = "shader/SolidColorShader.vsh";
inline constexpr std::string_view kSolidColorFragment = "shader/SolidColorShader.fsh";

// forEachFile sees only what is listed here or in kFamilies, so a constant declared above is not
// enough by itself.
inline constexpr std::string_view kFiles[] = {kSoundOn,    kSoundOff,         kBackgroundMusic,
                                              kBlurShader, kSolidColorVertex, kSolidColorFragment};
inline constexpr assets::NumberedFiles kFamilies[] = {kExpressionSounds};
inline constexpr assets::Manifest kManifest{"scene kit", kFiles, kFamilies};

} // namespace kitAssets
