// --watch in a real window (ctest runs it under Xvfb): a picture of the scene written again shows within a
// second, a scene file written again builds the scene again at the same stage with the same events since
// its entry, and a damaged picture leaves the old one and says so once.
#include "PackWatch.h"
#include "Player.h"
#include "ScriptRunner.h"

#include "activities/frame/ActivityScene.h"
#include "director/Director.h"
#include "promotion/Promotion.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/SceneFile.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A pack of links to the build's pack, whose files a test can write again one by one.
void mirror(const fs::path& from, const fs::path& to) {
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(e.path(), target);
    }
}

// Writes `bytes` as pack file `file` the way an editor saves: beside it, then moved into place.
void save(const fs::path& pack, const std::string& file, const std::string& bytes) {
    const fs::path target = pack / file, temp = target.parent_path() / ("." + target.filename().string());
    std::ofstream(temp, std::ios::binary) << bytes;
    fs::rename(temp, target);
}

std::string solidPng(const fs::path& scratch, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 255, rgba[i + 1] = 0, rgba[i + 2] = 255, rgba[i + 3] = 255;
    EXPECT_EQ(rt::writePng(scratch.string(), width, height, rgba.data(), false), "");
    return testing_support::readText(scratch);
}

// The colour of the window's current frame at design point `p`.
std::array<uint8_t, 3> colourAt(Player& player, rt::Vec2 p) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(player.framePixels(w, h, rgba, error)) << error;
    const int x = static_cast<int>(p.x * static_cast<float>(w) / 960);
    const int y = static_cast<int>((640 - p.y) * static_cast<float>(h) / 640);
    const uint8_t* px = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
    return {px[0], px[1], px[2]};
}

// What a trace event says, without its time, frame and effect id.
std::string gist(const rt::TraceEvent& e) {
    std::string out = e.ev;
    for (const char* key :
         {"name", "phase", "file", "loop", "timeline", "node", "key", "value", "text", "x", "y"})
        if (e.find(key)) out += std::string(" ") + key + "=" + e.text(key);
    return out;
}

} // namespace

TEST(PackWatchWindow, APackWrittenAgainReachesTheRunningScene) {
    if (!Player::windowAvailable()) GTEST_SKIP() << "no display: ctest runs this under Xvfb";
    ASSERT_FALSE(testing_support::packDir().empty());
    TempDir pack, data, scratch;
    mirror(testing_support::packDir(), pack.path());
    TraceRecorder trace;
    Player player(PlayerConfig{.headless = false,
                               .assetsDir = pack.path().string(),
                               .dataDir = data.path().string(),
                               .startScene = "GamePlaySceneCackMake",
                               .hostMode = "silent"});
    ASSERT_TRUE(player.hasWindow());
    // No promotion server: in a window its answers land on whichever frame the network gives them, and the
    // events of the scene built again are compared with the first ones'.
    Promotion::instance()->setServerBase("");
    std::string error;
    auto watch = PackWatch::start(player, {.pack = pack.path().string()}, error);
    ASSERT_NE(watch, nullptr) << error;
    player.addFrameEndHook([&watch] { watch->poll(); });
    player.launch();
    auto until = [&](const std::string& hint) {
        for (int f = 0; f < 30 * 12 && trace.of("anim", "name", hint).empty(); ++f)
            player.frame();
        ASSERT_FALSE(trace.of("anim", "name", hint).empty()) << hint << " never started";
    };
    auto centre = [](const char* path) { return ScriptRunner::centreOf(*ScriptRunner::findNode(path)); };

    // Into the second stage: the flour tapped, its putting back open.
    until("ready_0");
    player.touch(Player::TouchPhase::Down, centre("sip_shade_0"));
    player.frame();
    player.touch(Player::TouchPhase::Up, centre("sip_shade_0"));
    until("ready1_0");
    player.frames(10);

    // The sugar's picture written again: a later frame of the window shows it, within a second.
    const rt::Vec2 sugar = centre("sip_shade_2");
    rt::Image old;
    ASSERT_TRUE(rt::readPng((pack.path() / "cake/sip_shade_2.png").string(), old, error)) << error;
    const auto saved = std::chrono::steady_clock::now();
    save(pack.path(), "cake/sip_shade_2.png", solidPng(scratch.file("magenta.png"), old.width, old.height));
    bool shown = false;
    for (int f = 0; f < 60 && !shown; ++f) {
        player.frame();
        shown = colourAt(player, sugar) == std::array<uint8_t, 3>{255, 0, 255};
    }
    EXPECT_TRUE(shown);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - saved).count(), 1.0);

    // The scene file written again, the shelf moved: the scene is built again and played to where it was.
    size_t entered = 0;
    for (size_t i = 0; i < trace.events.size(); ++i)
        if (trace.events[i].ev == "scene" && trace.events[i].text("phase") == "enter") entered = i;
    const size_t changedAt = trace.events.size();
    std::string scene = testing_support::readText(pack.path() / "cackMake.csb");
    const std::string shelfAt =
        R"("name": "shelf", "kind": "sprite", "picture": "cake/shelf.png", "size": [440, 20], "position": [480, 415])";
    ASSERT_NE(scene.find(shelfAt), std::string::npos);
    scene.replace(
        scene.find(shelfAt), shelfAt.size(),
        R"("name": "shelf", "kind": "sprite", "picture": "cake/shelf.png", "size": [440, 20], "position": [480, 395])");
    save(pack.path(), "cackMake.csb", scene);
    for (int f = 0; f < 30 && trace.events.size() == changedAt; ++f)
        player.frame();
    player.frame();
    size_t again = 0;
    for (size_t i = changedAt; i < trace.events.size(); ++i)
        if (trace.events[i].ev == "scene" && trace.events[i].text("phase") == "enter") again = i;
    ASSERT_GT(again, 0u) << "the scene was not built again";
    std::vector<std::string> before, after;
    for (size_t i = entered; i < changedAt; ++i)
        if (trace.events[i].ev != "log") before.push_back(gist(trace.events[i]));
    for (size_t i = again; i < trace.events.size() && after.size() < before.size(); ++i)
        if (trace.events[i].ev != "log") after.push_back(gist(trace.events[i]));
    EXPECT_EQ(after, before);
    rt::Node* shelf = rt::SceneFile::find(rt::Director::instance().getRunningScene(), "shelf");
    ASSERT_NE(shelf, nullptr);
    EXPECT_FLOAT_EQ(shelf->getPosition().y, 395);
    auto* cake =
        dynamic_cast<ActivityScene*>(rt::Director::instance().getRunningScene()->getChildren().at(0).get());
    ASSERT_NE(cake, nullptr);
    EXPECT_TRUE(cake->stages().at(1).ready) << "the flour's putting back is open again";

    // A damaged picture: the milk stays as it is, and it is said once however often it is saved so.
    const rt::Vec2 milk = centre("sip_shade_3");
    const auto milkBefore = colourAt(player, milk);
    for (int save2 = 0; save2 < 2; ++save2) {
        save(pack.path(), "cake/sip_shade_3.png", "not a picture");
        player.frames(5);
    }
    EXPECT_EQ(colourAt(player, milk), milkBefore);
    int said = 0;
    for (const std::string& line : trace.logs())
        if (line.find("cake/sip_shade_3.png") != std::string::npos &&
            line.ends_with("the last good one stays"))
            ++said;
    EXPECT_EQ(said, 1);
}
