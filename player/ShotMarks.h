// Marks drawn into a shot's pixels (RGBA, rows from the top): the outline of a box and an arrow, in a
// bright yellow with a dark edge so they show on any picture. Points are in pixels, y from the top.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <vector>

struct ShotPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The outline of `box`, `thickness` pixels wide, inside and around its edge.
void markBox(ShotPixels& shot, rt::Rect box, int thickness = 4);
// A line from `from` to `to` with a head at `to`.
void markArrow(ShotPixels& shot, rt::Vec2 from, rt::Vec2 to, int thickness = 4);
