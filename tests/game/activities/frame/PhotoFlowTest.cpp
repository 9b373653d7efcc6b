// The photo flow on a minimal photo activity, on real GL: the screen cleared and framed for the capture,
// the picture file and the gallery copy, "savePhoto" twice, the scene restored, the presentation, a
// capture under a banner squeeze, a failed capture, and a second photo while the first still flies.
#include "game/activities/frame/MiniPhotoActivity.h"

#include "SimulatedHost.h"
#include "catalog/SettingsKeys.h"
#include "core/WeakRef.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "render/Image.h"
#include "scene/Menu.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using mini_photo::MiniPhotoActivity;
using mini_photo::PhotoRun;
namespace fs = std::filesystem;

std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
std::string photoFile() {
    return rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
}
// The colour at design point (x, y) (origin bottom left) of a 960 x 640 picture.
rt::Color4B at(const rt::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(639 - y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class PhotoFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<PhotoRun>();
        if (!Player::hasRenderer()) GTEST_SKIP() << "no GL on this machine";
        MiniPhotoActivity* l = layer();
        l->captureButton()->setScale(1);
        l->captureButton()->setVisible(true);
        run->grid().touch(PhotoRun::centre(l->node("btn_0"))); // the grid open, as when a photo is taken
        run->harness.trace.clear();
    }
    MiniPhotoActivity* layer() const { return run->layer(); }
    PhotoFlow& photo() const { return run->photo(); }
    // Frames until the capture has completed; the frame of its trace event.
    int64_t untilCaptured() {
        for (int i = 0; i < 5 && run->harness.trace.of("capture").empty(); ++i)
            run->frames(1);
        return run->harness.trace.of("capture").empty() ? -1 : run->harness.trace.of("capture").back().frame;
    }
    std::vector<int64_t> savePhotoFrames() const {
        std::vector<int64_t> out;
        for (const auto& e : run->harness.trace.of("host_out"))
            if (e.text("json").find("\"savePhoto\"") != std::string::npos) out.push_back(e.frame);
        return out;
    }
    std::vector<rt::Node*> overlays() const {
        MiniPhotoActivity* l = layer();
        return {l->homeButton(),  l->nextButton(),  l->captureButton(),
                l->node("btn_0"), l->node("btn_1"), l->soundMenu()};
    }

    std::unique_ptr<PhotoRun> run;
};
TEST_F(PhotoFlowTest, APhotoIsTakenFramedWithoutButtonsSavedTwiceAndPresented) {
    MiniPhotoActivity* l = layer();
    photo().take();
    const int64_t tap = rt::Director::instance().getFrameCount();
    // The capture step, at once.
    EXPECT_FALSE(l->isSceneTouchEnable());
    EXPECT_FALSE(photo().isReady());
    EXPECT_EQ(run->soundsAt(tap), (std::vector<std::string>{"sounds/camera.mp3", "sounds/completion.mp3"}));
    for (rt::Node* n : overlays())
        EXPECT_FALSE(n->isVisible()) << n->getName();
    EXPECT_FALSE(run->grid().grid()->isVisible());
    EXPECT_TRUE(l->frameSprite()->isVisible());
    photo().take(); // not ready: nothing more
    EXPECT_EQ(run->soundsAt(tap).size(), 2u);

    const int64_t captured = untilCaptured();
    ASSERT_GT(captured, 0);
    EXPECT_EQ(run->harness.trace.of("capture").size(), 1u);
    EXPECT_EQ(run->harness.trace.of("capture").back().text("file"), "GalleryImageName.png");
    // Restored: gate, flag, buttons; the grid stays closed; the frame goes.
    EXPECT_TRUE(l->isSceneTouchEnable());
    EXPECT_TRUE(photo().isReady());
    for (rt::Node* n : overlays())
        EXPECT_TRUE(n->isVisible()) << n->getName();
    EXPECT_FALSE(run->grid().grid()->isVisible());
    EXPECT_FALSE(l->frameSprite()->isVisible());

    // The picture: the frame on it, no buttons; the gallery's copy is the same file.
    rt::Image image;
    std::string error;
    ASSERT_TRUE(rt::readPng(photoFile(), image, error)) << error;
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 640);
    run->harness.player->frame();
    std::string shot = run->harness.dir.file("after.png");
    ASSERT_TRUE(run->harness.player->shot(shot, error)) << error;
    rt::Image after;
    ASSERT_TRUE(rt::readPng(shot, after, error)) << error;
    EXPECT_NE(at(image, 60, 550), at(after, 60, 550)) << "the home button is not in the photo";
    EXPECT_NE(at(image, 850, 400), at(after, 850, 400)) << "nor a category button";
    EXPECT_NE(at(image, 2, 320), at(after, 2, 320)) << "the frame is";
    const auto& saved = run->harness.player->host().savedPhotos();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(bytes(saved[0]), bytes(photoFile()));

    // "savePhoto" at once and 2.2 s later; the photo shows at half size, then drops and shrinks, and goes
    // with the second "savePhoto".
    ASSERT_EQ(photo().photos().size(), 1u);
    rt::Sprite* sprite = photo().photos()[0];
    EXPECT_EQ(sprite->getParent(), l);
    EXPECT_EQ(sprite->getLocalZOrder(), 5);
    EXPECT_EQ(sprite->getPosition(), rt::Vec2(480, 320));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
    rt::WeakRef<rt::Node> alive(sprite);
    run->frames(static_cast<int>(captured + 65 - rt::Director::instance().getFrameCount()));
    ASSERT_TRUE(alive);
    EXPECT_EQ(sprite->getPosition(), rt::Vec2(480, -130));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.15f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.15f);
    run->frames(1);
    EXPECT_FALSE(alive) << "out of sight, the photo's sprite goes";
    EXPECT_TRUE(photo().photos().empty());
    EXPECT_EQ(savePhotoFrames(), (std::vector<int64_t>{captured, captured + 66}));
    EXPECT_EQ(run->harness.player->host().savedPhotos().size(), 1u) << "the repeated message copies nothing";
}

TEST_F(PhotoFlowTest, ACaptureUnderABannerShowsTheWholeSceneAndSqueezesAgainAfter) {
    MiniPhotoActivity* l = layer();
    rt::Settings::instance().setBoolForKey(keys::kScaleY, true);
    rt::Settings::instance().setIntegerForKey(keys::kAdData, 64);
    l->setSceneScale(l);
    ASSERT_FLOAT_EQ(l->getScaleY(), 0.9f);
    photo().take();
    EXPECT_FLOAT_EQ(l->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(l->getScaleY(), 1.0f);
    ASSERT_GT(untilCaptured(), 0);
    EXPECT_FLOAT_EQ(l->getScaleY(), 0.9f);
    rt::Image image;
    std::string error;
    ASSERT_TRUE(rt::readPng(photoFile(), image, error)) << error;
    // The red band along the top edge and the blue one along the bottom are both in the picture (beside the
    // frame's label, in the middle of its bottom edge).
    for (int x : {100, 300, 900}) {
        EXPECT_EQ(at(image, x, 600), (rt::Color4B{255, 0, 0, 255})) << x;
        EXPECT_EQ(at(image, x, 40), (rt::Color4B{0, 0, 255, 255})) << x;
    }
    rt::Settings::instance().setBoolForKey(keys::kScaleY, false);
}

TEST_F(PhotoFlowTest, AFailedCaptureRestoresTheSceneAndLeavesTheFrameShown) {
    MiniPhotoActivity* l = layer();
    fs::remove_all(photoFile());
    fs::create_directories(photoFile()); // the picture cannot be written
    photo().take();
    ASSERT_GT(untilCaptured(), 0);
    EXPECT_EQ(run->harness.trace.of("capture").back().text("ok"), "false");
    EXPECT_TRUE(l->isSceneTouchEnable());
    EXPECT_TRUE(photo().isReady());
    for (rt::Node* n : overlays())
        EXPECT_TRUE(n->isVisible()) << n->getName();
    EXPECT_TRUE(l->frameSprite()->isVisible());
    run->script("wait 3");
    EXPECT_TRUE(savePhotoFrames().empty());
    EXPECT_TRUE(photo().photos().empty());
    EXPECT_TRUE(run->harness.player->host().savedPhotos().empty());
    EXPECT_TRUE(l->frameSprite()->isVisible()) << "still, while the child plays on";

    // The next good photo takes the frame away.
    fs::remove_all(photoFile());
    run->harness.trace.clear();
    photo().take();
    ASSERT_GT(untilCaptured(), 0);
    EXPECT_FALSE(l->frameSprite()->isVisible());
    EXPECT_EQ(photo().photos().size(), 1u);
}

// Each photo is in the gallery once, as it was captured, however its two "savePhoto" interleave with the
// other photo's.
TEST_F(PhotoFlowTest, ASecondPhotoWhileTheFirstStillFliesIsItsOwn) {
    photo().take();
    const int64_t first = untilCaptured();
    ASSERT_GT(first, 0);
    const std::string firstCapture = bytes(photoFile());
    run->script("wait 0.5");
    layer()->node("top")->setVisible(false); // the scene changed between the two photos
    run->harness.trace.clear();
    photo().take();
    ASSERT_EQ(photo().photos().size(), 1u);
    EXPECT_FALSE(photo().photos()[0]->isVisible()) << "the first photo is not in the second";
    const int64_t second = untilCaptured();
    ASSERT_GT(second, 0);
    const std::string secondCapture = bytes(photoFile());
    ASSERT_NE(firstCapture, secondCapture);
    ASSERT_EQ(photo().photos().size(), 2u);
    EXPECT_NE(photo().photos()[0]->getTexture(), photo().photos()[1]->getTexture())
        << "the new photo shows the new picture";
    EXPECT_TRUE(photo().photos()[0]->isVisible()) << "and it flies on";
    run->script("wait 2.3");
    EXPECT_EQ(savePhotoFrames(), (std::vector<int64_t>{second, first + 66, second + 66}));
    const auto& saved = run->harness.player->host().savedPhotos();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(bytes(saved[0]), firstCapture);
    EXPECT_EQ(bytes(saved[1]), secondCapture);
    const fs::path gallery = run->harness.player->host().galleryDir();
    EXPECT_EQ(std::distance(fs::directory_iterator(gallery), fs::directory_iterator()), 2);
}

// A disk that fills up keeps the last photo whole: the capture that cannot be written fails (no "savePhoto",
// the frame stays, as for any failed capture) and leaves neither a cut picture nor its temporary file.
TEST_F(PhotoFlowTest, AFullDiskNeverCutsThePhoto) {
    photo().take();
    ASSERT_GT(untilCaptured(), 0);
    const std::string firstCapture = bytes(photoFile());
    run->script("wait 2.3");
    run->harness.trace.clear();
    {
        FileSizeLimit full(firstCapture.size() / 2);
        photo().take();
        ASSERT_GT(untilCaptured(), 0);
    }
    EXPECT_EQ(run->harness.trace.of("capture").back().text("ok"), "false");
    EXPECT_EQ(bytes(photoFile()), firstCapture);
    EXPECT_FALSE(fs::exists(photoFile() + ".tmp"));
    run->script("wait 2.3");
    EXPECT_TRUE(savePhotoFrames().empty());
    EXPECT_TRUE(layer()->frameSprite()->isVisible());
    EXPECT_EQ(run->harness.player->host().savedPhotos().size(), 1u);
}

} // namespace
