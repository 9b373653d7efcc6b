// Where a picture is opaque: a few rectangles of texels that are all fully opaque, each shrunk by one texel
// wherever its neighbour outside may be transparent, so that smooth sampling anywhere inside them blends
// only opaque texels. A sprite drawing the picture fully opaque covers whatever lies under these parts of
// it (render/Occlusion.h).
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <vector>

namespace rt {

// At most this many rectangles describe a picture's opaque area: the largest, then the largest of what the
// first leaves out (the caps of a picture with rounded corners), and so on.
inline constexpr int kMaxOpaqueRects = 3;

// The opaque rectangles of the `width` x `height` premultiplied RGBA pixels at `rgba` (rows top first,
// `rowBytes` apart), in texels from the top-left corner, largest first. A side on the picture's own edge is
// not shrunk: drawing clamps there (or repeats the edge on an atlas page), so what lies beyond it is the
// edge itself. Rectangles after the first that are too small to be worth a pass of their own are left out.
std::vector<Rect> opaqueArea(const uint8_t* rgba, int rowBytes, int width, int height);

} // namespace rt
