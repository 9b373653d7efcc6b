// The touch targets of a pack that a child's finger does not hit surely: each one smaller than 44 points
// across its smaller side, and each two that take touches at the same time closer than 8 points to each
// other (a finger meant for one lands on the other). Measured at 960 x 640 as each scene file lays its
// nodes out, with what the manifests declare (assets::TouchGroup) and the activity frame's buttons where
// each activity's row puts them (home, next, capture, sound). The files are found through the runtime's
// file lookup, as checkPack sets it up.
#pragma once

#include "app/AssetRegistry.h"
#include "catalog/ActivityTable.h"

#include <span>
#include <string>
#include <vector>

struct TouchReport {
    int targets = 0;                   // measured
    std::vector<std::string> warnings; // one per target too small and per pair too close
};

inline constexpr float kTouchTargetSide = 44;   // points across, at the least
inline constexpr float kTouchTargetSpacing = 8; // points between two targets, at the least

TouchReport checkTouchTargets(std::span<const assets::Manifest* const> manifests,
                              std::span<const ActivityTraits> rows,
                              const assets::FrameButtonPictures& buttons);
