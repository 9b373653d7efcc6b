// Tests on real pixels: a headless Player (offscreen GL), a folder for picture fixtures, and read-back of
// the frame. Tests skip when the machine has no GL at all.
#pragma once

#include "Player.h"
#include "core/Geometry.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The plain colours picture fixtures are made of (a test takes them with `using namespace test::colors`).
namespace colors {
inline constexpr rt::Color4B kClear{0, 0, 0, 0};
inline constexpr rt::Color4B kBlack{0, 0, 0, 255};
inline constexpr rt::Color4B kWhite{255, 255, 255, 255};
inline constexpr rt::Color4B kRed{255, 0, 0, 255};
inline constexpr rt::Color4B kGreen{0, 255, 0, 255};
inline constexpr rt::Color4B kBlue{0, 0, 255, 255};
inline constexpr rt::Color4B kMagenta{255, 0, 255, 255};
} // namespace colors

// Writes a PNG of w x h pixels coloured by `pixel(x, y)` (y from the top) and returns its full path.
std::string writePicture(const std::string& dir, const std::string& name, int w, int h,
                         const std::function<rt::Color4B(int x, int y)>& pixel);
std::string writeSolidPicture(const std::string& dir, const std::string& name, int w, int h, rt::Color4B c);

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The scene being drawn (already running).
    rt::Scene* root() const { return root_; }
    // Draws one frame and reads it back (rows top first).
    void drawFrame();
    // The pixel at design point (x, y) (origin bottom left) of the last frame read.
    rt::Color4B pixel(int x, int y) const;

    std::string dir_;
    std::unique_ptr<Player> player_;
    rt::Scene* root_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> frame_;
};

::testing::AssertionResult near(rt::Color4B actual, rt::Color4B expected, int tolerance = 2);

} // namespace test
