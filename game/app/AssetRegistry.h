// The list of every module's asset manifest (base/AssetManifest.h): what the game as a whole needs from
// a pack. The asset checker walks it.
#pragma once

#include "base/AssetManifest.h"

#include <span>

namespace assets {

std::span<const Manifest* const> allManifests();

// The pictures of the buttons every activity shows where its row puts them (the frame's, and the sound
// button); the checker measures them as touch targets.
struct FrameButtonPictures {
    std::string_view home, next, capture, sound;
};
FrameButtonPictures frameButtonPictures();

} // namespace assets
