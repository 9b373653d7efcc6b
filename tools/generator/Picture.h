// Placeholder pictures: a flat shape in a colour of its own with a label written on it.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where on its picture a label goes: in the middle, as large as fits (or at most as large as along an
// edge: Small), or along the bottom or the top edge.
enum class LabelPlace { Middle, Bottom, Top, Small };

struct PictureLook {
    int width = 64, height = 64;
    enum class Shape { Rounded, Ellipse, Band, Frame, Hand, Eyes } shape = Shape::Rounded;
    std::optional<uint32_t> color; // 0xRRGGBB; by default derived from the label
    std::string label;             // empty: no text
    bool labelAtBottom = false;    // keeps the middle free for what is drawn on top (children)
    // Where the label goes; unset: along the bottom for large pictures and those with children (see
    // labelAtBottom), else in the middle.
    std::optional<LabelPlace> place;
};

// The places the label may take, the usual one first.
std::vector<LabelPlace> labelPlaces(const PictureLook& look);
// Where the label's ink lies in the picture (pixels, top-left origin), or nothing when it has no label
// or the label does not fit.
std::optional<rt::Rect> labelBox(const PictureLook& look, const std::string& fontFile);

// Writes the picture as a PNG; false with a reason in `error`. A label too long to be read at 14 px in
// the picture is left out, with a line saying so in `note`.
bool writePicture(const PictureLook& look, const std::string& fontFile, const std::string& path,
                  std::string& error, std::string& note);
