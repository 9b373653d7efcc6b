// The list of every module's asset manifest (base/AssetManifest.h): what the game as a whole needs from
// a pack. The asset checker walks it.
#pragma once

#include "base/AssetManifest.h"

#include <span>

namespace assets {

std::span<const Manifest* const> allManifests();

} // namespace assets
