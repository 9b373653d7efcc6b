/*
 * Sends messages to the simulated host the way the game does, then checks the host's state, the
 * files it copies and the host_in events by which it answers. Each test builds a
 * SceneWith<loadBanner> on a "desktop" or a "silent" host. Changes such as showing or hiding the
 * banner are visible at once, but answers come some frames later, so a test has to step the player
 * before it looks for them. The director is shared and its frame count goes on, which is why
 * arrivals are compared relative to a start frame taken just before the request.
 */
#include "SimulatedHost.h"
#include "../game/bridge/HostTestSupport.h"
#include "base/loadBanner.h"
#include "bridge/SendMessageWithParams.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "render/Renderer.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hosttest::SceneWith;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

const BridgeObject kAdParams = BridgeObject::Dictionary{{"bundleid", "loadADMob"}};

// host_in events with the frame they arrived in, relative to `start`.
std::vector<std::pair<int64_t, std::string>> arrivals(const TraceRecorder& trace, int64_t start) {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const rt::TraceEvent& e : trace.events)
        if (e.ev == "host_in") out.emplace_back(e.frame - start, e.text("json"));
    return out;
}

TEST(SimulatedHost, AnswersTheBannerRequestAfterASecondOfGameTime) {
    // Two frame heights show that the banner follows the window: 640 gives 80 and 1280 gives 160,
    // an eighth in both cases.
    for (float frameHeight : {640.0f, 1280.0f}) {
        SCOPED_TRACE(frameHeight);
        SceneWith<loadBanner> s("desktop");
        // Set before the request, since the height in the host's answer is checked against this
        // frame size.
        rt::Director::instance().setFrameSize({frameHeight * 1.5f, frameHeight});
        TraceRecorder trace;
        const int64_t start = rt::Director::instance().getFrameCount();
        s.layer->loadBannerAd(s.layer);
        // One frame short of the second: 29 frames bring nothing, and the thirtieth brings the
        // answer. Stepping in two parts catches an early answer as well as a late one.
        s.player.frames(29);
        EXPECT_TRUE(arrivals(trace, start).empty());
        s.player.frame();
        const std::string height = std::to_string(s.player.host().bannerHeight());
        EXPECT_EQ(height, frameHeight == 640 ? "80" : "160");
        using Arrivals = std::vector<std::pair<int64_t, std::string>>;
        // The height travels as a string under "bundleid", the same key the request uses.
        // Comparing the whole list also rules out a second answer.
        EXPECT_EQ(
            arrivals(trace, start),
            (Arrivals{
                {30, R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")" +
                         height + "\"}}"}}));
        // The bridge stored the height and hid the banner; the next scaling shows it and squeezes the scene.
        EXPECT_EQ(rt::Settings::instance().getIntegerForKey("adData", 0), std::stoi(height));
        EXPECT_FALSE(s.player.host().bannerVisible());
        s.layer->setSceneScale(s.layer);
        EXPECT_TRUE(s.player.host().bannerVisible());
        // The scene gives up the banner's share of the frame: 1 - 80/640 and 1 - 160/1280 both
        // come to 0.875.
        EXPECT_FLOAT_EQ(s.layer->getScaleY(), 1.0f - std::stof(height) / frameHeight);
        SendMessageWithParams("hideAd");
        EXPECT_FALSE(s.player.host().bannerVisible());
    }
}

TEST(SimulatedHost, ShowsNoBannerBeforeOneIsLoaded) {
    SceneWith<loadBanner> s("desktop");
    // A show request with nothing loaded leaves the banner hidden instead of failing.
    SendMessageWithParams("showAd");
    EXPECT_FALSE(s.player.host().bannerVisible());
    SendMessageWithParams("loadAdMobBanner", kAdParams);
    // Lets the host's answer arrive first. The bridge hides the banner on that answer, so a
    // "showAd" sent earlier would not prove that a loaded banner stays visible.
    s.player.advance(1.0);
    SendMessageWithParams("showAd");
    EXPECT_TRUE(s.player.host().bannerVisible());
}

TEST(SimulatedHost, ShowsAPreparedInterstitialThenReportsItsClosing) {
    // `request` says whether the ad is prepared before it is asked to show, and `showing` whether
    // it then appears. Without preparation the load message shows nothing and no closing is
    // reported.
    struct Case {
        const char* what;
        bool request;
        bool showing;
    };
    for (const Case& c : {Case{"prepared first", true, true}, Case{"never prepared", false, false}}) {
        SCOPED_TRACE(c.what);
        SceneWith<loadBanner> s("desktop");
        TraceRecorder trace;
        const int64_t start = rt::Director::instance().getFrameCount();
        if (c.request) SendMessageWithParams("requestAdMobInterstitial", kAdParams);
        EXPECT_EQ(s.player.host().interstitialReady(), c.request);
        SendMessageWithParams("loadAdMobInterstitial", kAdParams);
        EXPECT_EQ(s.player.host().interstitialShowing(), c.showing);
        // Sent while the first ad is still up, it must neither restart the 90 frames nor add a
        // second "onCloseReturn".
        SendMessageWithParams("loadAdMobInterstitial", kAdParams); // one ad at a time
        // The ad closes on frame 90, so it is still up after 89. The ten frames that follow run on
        // to frame 99, leaving room for a wrongly repeated closing to be recorded.
        s.player.frames(89);
        EXPECT_EQ(s.player.host().interstitialShowing(), c.showing);
        s.player.frames(10);
        EXPECT_FALSE(s.player.host().interstitialShowing());
        using Arrivals = std::vector<std::pair<int64_t, std::string>>;
        // An ad that never showed must not report a closing either, so the second case expects an
        // empty list.
        const Arrivals expected =
            c.request ? Arrivals{{90, R"({"calling_method_name":"onCloseReturn"})"}} : Arrivals{};
        EXPECT_EQ(arrivals(trace, start), expected);
    }
}

TEST(SimulatedHost, CopiesThePhotoIntoTheGalleryUnderNewNames) {
    SceneWith<loadBanner> s("desktop");
    SendMessageWithParams("savePhoto"); // no photo yet: nothing is copied
    EXPECT_TRUE(s.player.host().savedPhotos().empty());

    const std::string photo = rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next "savePhoto" reads them. Opening it also truncates the file, so "second" replaces
    // "first" under the same name.
    auto write = [&](const std::string& bytes) { std::ofstream(photo, std::ios::binary) << bytes; };
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    write("first");
    SendMessageWithParams("savePhoto");
    write("second");
    SendMessageWithParams("savePhoto");

    const Strings& saved = s.player.host().savedPhotos();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_EQ(read(saved[0]), "first");
    EXPECT_EQ(read(saved[1]), "second");
    for (const std::string& path : saved)
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(s.data.path()) / "gallery");
    EXPECT_EQ(read(photo), "second") << "the original stays";
}

// Each photo comes with two "savePhoto": the repeat of a picture already copied copies nothing.
TEST(SimulatedHost, APictureUnchangedSinceItsCopyIsNotCopiedAgain) {
    SceneWith<loadBanner> s("desktop");
    const std::string photo = rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
    std::ofstream(photo, std::ios::binary) << "one photo";
    SendMessageWithParams("savePhoto");
    SendMessageWithParams("savePhoto");
    EXPECT_EQ(s.player.host().savedPhotos().size(), 1u);
    // The same picture taken again is a new file: a new photo.
    fs::remove(photo);
    std::ofstream(photo, std::ios::binary) << "one photo";
    SendMessageWithParams("savePhoto");
    EXPECT_EQ(s.player.host().savedPhotos().size(), 2u);
}

// On a full disk the copy fails: it is said once, and the gallery holds no cut or temporary file.
TEST(SimulatedHost, ACopyThatCannotBeWrittenIsSaidOnceAndLeavesNothing) {
    SceneWith<loadBanner> s("desktop");
    const std::string photo = rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
    // Larger than the 65536-byte limit set below, so a copy breaks off partway. The photo itself
    // is written before the limit applies and is therefore complete.
    const std::string picture(200000, 'p');
    std::ofstream(photo, std::ios::binary) << picture;
    TraceRecorder trace;
    {
        // The limit holds only inside this block; it has to be lifted before the next photo is
        // written further down.
        FileSizeLimit full(65536);
        SendMessageWithParams("savePhoto");
        SendMessageWithParams("savePhoto");
    }
    EXPECT_TRUE(s.player.host().savedPhotos().empty());
    const fs::path gallery = s.player.host().galleryDir();
    // Constructing the iterator throws if the directory does not exist, so this asks for a gallery
    // that is there and empty.
    EXPECT_EQ(std::distance(fs::directory_iterator(gallery), fs::directory_iterator()), 0);
    std::vector<std::string> said;
    for (const auto& e : trace.of("log"))
        if (e.text("text").find("gallery") != std::string::npos) said.push_back(e.text("text"));
    // Two "savePhoto" messages failed, yet one line is expected: the repeat for the same unchanged
    // photo is not reported again.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(gallery.string() + "/photo_1.png"), std::string::npos) << said[0];

    std::ofstream(photo, std::ios::binary) << "the next photo, with room again";
    SendMessageWithParams("savePhoto");
    ASSERT_EQ(s.player.host().savedPhotos().size(), 1u);
    // The failed copy used up no number: the first one that succeeds is still photo_1.png.
    EXPECT_EQ(fs::path(s.player.host().savedPhotos()[0]).filename(), "photo_1.png");
}

TEST(SimulatedHost, SilentHostAnswersNothing) {
    SceneWith<loadBanner> s("silent");
    // With a photo in place, "savePhoto" has something to copy, so the missing gallery at the end
    // is due to the silent host and not to a missing picture.
    std::ofstream(rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png") << "x";
    TraceRecorder trace;
    SendMessageWithParams("loadAdMobBanner", kAdParams);
    SendMessageWithParams("requestAdMobInterstitial", kAdParams);
    SendMessageWithParams("loadAdMobInterstitial", kAdParams);
    SendMessageWithParams("savePhoto");
    SendMessageWithParams("showAd");
    // Well beyond the one second a banner answer takes and the 90 frames an ad stays up on the
    // desktop host, so a late answer would be caught.
    s.player.advance(10);
    EXPECT_TRUE(trace.texts("host_in", "json").empty());
    EXPECT_FALSE(s.player.host().bannerVisible());
    EXPECT_FALSE(s.player.host().interstitialShowing());
    EXPECT_FALSE(fs::exists(fs::path(s.data.path()) / "gallery"));
}

} // namespace

TEST(SimulatedHost, DrawsItsBannerAndItsAdOverTheGame) {
    SceneWith<loadBanner> s("desktop");
    if (!Player::hasRenderer()) GTEST_SKIP() << "no GL on this machine";
    // Reads the pixel in the middle column of row y, at four bytes a pixel. In a frame 960 wide,
    // row 2 starts at pixel 1920, and adding 480 gives byte offset 2400 * 4 = 9600.
    auto topPixel = [&](int y) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(rt::Renderer::instance().readFrame(w, h, rgba));
        size_t at = (static_cast<size_t>(y) * w + w / 2) * 4;
        return rt::Color4B{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    };
    constexpr rt::Color4B kStrip{235, 180, 60, 255};
    SendMessageWithParams("loadAdMobBanner", kAdParams);
    // One frame past the answer on frame 30, so the banner is loaded and hidden when the pixel is
    // read.
    s.player.frames(31);
    EXPECT_FALSE(topPixel(2) == kStrip) << "loaded but not shown";
    SendMessageWithParams("showAd", BridgeObject{});
    // The message changes the host's state at once, but the picture changes only when another
    // frame is drawn.
    s.player.frames(1);
    EXPECT_TRUE(topPixel(2) == kStrip);
    EXPECT_FALSE(topPixel(s.player.host().bannerHeight() + 2) == kStrip)
        << "the strip is the banner's height";
    // Takes the strip away first, so that the colour read from the same pixel below comes from the
    // ad alone.
    SendMessageWithParams("hideAd", BridgeObject{});
    SendMessageWithParams("requestAdMobInterstitial", kAdParams);
    SendMessageWithParams("loadAdMobInterstitial", kAdParams);
    s.player.frames(1);
    EXPECT_TRUE(topPixel(2) == (rt::Color4B{40, 44, 52, 255})) << "the ad covers the whole window";
}
