/*
 * Runs the AssetDemo scene in a whole Player against the asset pack, then reads the recorded trace
 * to see which timelines started, that no log line reports a missing file, and that one tap plays
 * one sound.
 */
#include "Player.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The demo scene on the generated pack: every timeline starts and nothing is missing.
TEST(AssetDemo, PlaysTheSharedAnimationsWithoutAnythingMissing) {
    std::string pack = packDir();
    if (pack.empty()) GTEST_SKIP() << "LUMORA_ASSETS is not set";
    TempDir data;
    TraceRecorder rec;
    PlayerConfig config;
    config.dataDir = data.path().string();
    config.startScene = "AssetDemo";
    Player player(config);
    player.launch();
    player.advance(1.0);

    std::vector<std::string> anims;
    for (const auto& e : rec.of("anim"))
        anims.push_back(e.text("timeline") + " " + e.text("node") + " " + e.text("name") + " " +
                        e.text("loop"));
    EXPECT_EQ(anims, (std::vector<std::string>{
                         "girl1_cack.csb girl breathing true", "assetDemo.csb assetDemo buttons_ready true",
                         "levelUpMenu.csb levelUp enter false", "levelUpMenu.csb levelUp star1 false"}));
    for (const auto& line : rec.logs())
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;

    // Drops the events of the first second, so only what the tap causes is counted below.
    rec.clear();
    player.touch(Player::TouchPhase::Down, {800, 590});
    player.frame();
    player.touch(Player::TouchPhase::Up, {800, 590});
    // No frame runs after the up, so the sound must be in the trace by the time that call returns.
    auto sounds = rec.of("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].text("file"), "sounds/selection.mp3");
}

} // namespace
