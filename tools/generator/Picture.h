// Placeholder pictures: a flat shape in a colour of its own with a label written on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PictureLook {
    int width = 64, height = 64;
    enum class Shape { Rounded, Ellipse, Band, Frame } shape = Shape::Rounded;
    std::optional<uint32_t> color; // 0xRRGGBB; by default derived from the label
    std::string label;             // empty: no text
    bool labelAtBottom = false;    // keeps the middle free for what is drawn on top (children)
};

// Writes the picture as a PNG; false with a reason in `error`. A label too long to be read at 14 px in
// the picture is left out, with a line saying so in `note`.
bool writePicture(const PictureLook& look, const std::string& fontFile, const std::string& path,
                  std::string& error, std::string& note);
