// The window as the scene graph sees it: the design size that full-window nodes (scenes, layers, menus)
// take, and the window's drawable size in device pixels, by which a picture knows whether it shows one
// texel on each pixel. The director sets both (its design resolution and frame size are these). One for
// the process; main thread only.
#pragma once

#include "core/Geometry.h"

namespace rt {

struct View {
    Size design{960, 640};
    Size pixels{960, 640};

    // Device pixels per design point.
    float scaleX() const { return design.width > 0 ? pixels.width / design.width : 1; }
    float scaleY() const { return design.height > 0 ? pixels.height / design.height : 1; }

    static View& current() {
        static View view;
        return view;
    }
};

} // namespace rt
