// The branded loading screen of the ad break, drawn on `screen` (a full-screen picture anchored at the
// bottom left): the background, the text box with the maker's line and the bobbing title, the strip with
// its progress bar (empty) and the title's sparkles. The ad break fills the bar on its timer; the wait for
// an activity's pictures and sounds fills it as they arrive.
#pragma once

#include "core/Geometry.h"

namespace rt {
class Node;
class ParticleSystem;
class ProgressBar;
class Sprite;
} // namespace rt

struct LoadingScreenParts {
    rt::Sprite* textBox = nullptr;
    rt::Sprite* pub = nullptr;
    rt::Sprite* title = nullptr;
    rt::Sprite* strip = nullptr;
    rt::ProgressBar* bar = nullptr;
    rt::ParticleSystem* particles = nullptr;
};

// The screen's picture, to pass to addLoadingScreen.
rt::Sprite* addLoadingScreenRoot(rt::Node* layer, int zOrder);
// Fills `screen` for a view of `visible` points.
LoadingScreenParts addLoadingScreen(rt::Sprite* screen, rt::Size visible);
