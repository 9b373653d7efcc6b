/*
 * Gives a test a running, empty scene and lets it compare drawn pixels with expected colours.
 * SetUp builds the folder, the player and the scene; the test fills the scene, calls drawFrame,
 * then asks for pixels. These come from the copy drawFrame stored, so a later change to the scene
 * shows only after another drawFrame.
 */
#include "support/RenderFixture.h"

#include "director/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace test {

std::string writePicture(const std::string& dir, const std::string& name, int w, int h,
                         const std::function<rt::Color4B(int x, int y)>& pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rt::Color4B c = pixel(x, y);
            // Rows are packed without gaps: in a picture 10 wide, pixel (3, 2) starts at byte (2 *
            // 10 + 3) * 4 = 92.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    std::string path = dir + "/" + name;
    EXPECT_EQ(rt::writePng(path, w, h, rgba.data(), false), "") << path;
    return path;
}

std::string writeSolidPicture(const std::string& dir, const std::string& name, int w, int h, rt::Color4B c) {
    return writePicture(dir, name, w, h, [c](int, int) { return c; });
}

void RenderFixture::SetUp() {
    static std::atomic<int> counter{0};
    dir_ = (std::filesystem::temp_directory_path() /
            ("lumora-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::create_directories(dir_);
    PlayerConfig config;
    config.headless = true;
    config.dataDir = dir_ + "/data";
    player_ = std::make_unique<Player>(config);
    if (!Player::hasRenderer()) GTEST_SKIP() << "no GL on this machine";
    auto scene = rt::Scene::create();
    // Taken before the move, which leaves `scene` null.
    root_ = scene.get();
    rt::Director::instance().runWithScene(std::move(scene));
    player_->frame();
}

void RenderFixture::TearDown() {
    // The renderer outlives one test, so occlusion is put back on for the next.
    rt::Renderer::instance().setOcclusion(true);
    // The player goes before the folder that holds its data.
    player_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void RenderFixture::drawFrame() {
    player_->frame();
    ASSERT_TRUE(rt::Renderer::instance().readFrame(width_, height_, frame_));
}

rt::Color4B RenderFixture::pixel(int x, int y) const {
    // Frames here are 960 x 640, one pixel a design point.
    int row = height_ - 1 - y;
    // Needs an earlier drawFrame and a point inside the frame, as nothing is checked here. With
    // 640 rows, y = 0 reads row 639, the last one stored.
    const uint8_t* p = &frame_[(static_cast<size_t>(row) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(rt::Color4B a, rt::Color4B e, int tolerance) {
    // Each channel is judged alone: with tolerance 2, 253 matches 255 and 252 does not.
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    if (close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b) && close(a.a, e.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
           << "), expected (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ", " << int(e.a) << ")";
}

} // namespace test
