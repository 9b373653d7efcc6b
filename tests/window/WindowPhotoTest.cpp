// The presented photo in real windows of the sizes of real screens: whatever the window, it covers half
// the width and half the height of the design area (which the window shows stretched), in its middle.
#include "window/WindowRun.h"

#include "director/Director.h"
#include "platform/FileUtils.h"
#include "render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Where pixels of `colour` are in the picture (rows top first).
Box boxOf(const rt::Image& image, const uint8_t* colour) {
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (std::abs(p[0] - colour[0]) < 8 && std::abs(p[1] - colour[1]) < 8 &&
                std::abs(p[2] - colour[2]) < 8) {
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            }
        }
    return box;
}

TEST(Window, ThePresentedPhotoCoversHalfTheDesignAreaInEveryWindow) {
    WindowRun run("GamePlaySceneMakeUp");
    ASSERT_TRUE(run.player->hasWindow());
    ASSERT_EQ(run.script("until log \"i am called onCloseReturn\" 10\nwait 0.5\ntap @btn_0\nwait 0.2\n"
                         "tap @thumb_0_0\nwait 1"),
              "");
    // The photo carries the frame along its edges; the scene shows it only while a photo is taken.
    rt::Image frame, shot;
    std::string error;
    ASSERT_TRUE(rt::readPng(rt::FileUtils::instance().fullPathForFilename("frame.png"), frame, error))
        << error;
    const uint8_t* border = &frame.rgba[(320 * static_cast<size_t>(frame.width) + 2) * 4];

    struct Window {
        int width, height;
    };
    for (const Window w : {Window{960, 640}, Window{1440, 960}, Window{1920, 1080}, Window{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        SDL_SetWindowSize(run.window(), w.width, w.height);
        const rt::Size wanted{static_cast<float>(w.width), static_cast<float>(w.height)};
        ASSERT_TRUE(run.framesUntil([&] { return rt::Director::instance().getFrameSize() == wanted; }, 20.0));
        const std::string file = run.dir.file("photo-" + std::to_string(w.width) + ".png");
        ASSERT_EQ(run.script("tap @capture\nframes 3\nshot " + file), "");
        ASSERT_TRUE(rt::readPng(file, shot, error)) << error;
        ASSERT_EQ(shot.width, w.width);
        const Box photo = boxOf(shot, border);
        ASSERT_GE(photo.maxX, 0) << "no photo on the screen";
        EXPECT_NEAR(photo.width(), w.width * 0.5, w.width * 0.005);
        EXPECT_NEAR(photo.height(), w.height * 0.5, w.height * 0.005);
        EXPECT_NEAR((photo.minX + photo.maxX) / 2.0, w.width / 2.0, w.width * 0.005);
        EXPECT_NEAR((photo.minY + photo.maxY) / 2.0, w.height / 2.0, w.height * 0.005);
        ASSERT_EQ(run.script("wait 1.6"), ""); // out of the screen before the next
    }
    SDL_SetWindowSize(run.window(), 960, 640);
}

} // namespace
