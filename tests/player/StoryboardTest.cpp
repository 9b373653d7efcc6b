// The storyboard of a playthrough: a frame per stage when its hint has had time to show, with what to
// touch marked and the act in words, and the activity's own end.
#include "Storyboard.h"

#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include "render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

struct Frame {
    std::string file, caption;
    double time = 0;
};

// Plays `script` from the hub with a storyboard into a folder of its own and reads its captions.
struct BoardRun {
    explicit BoardRun(const std::string& script) {
        GameHarness game(PlayerConfig{.startScene = "GamePlaySceneSelection", .drawOnDemand = true});
        {
            Storyboard board(*game.player, dir.path().string());
            game.launch();
            error = game.script(script);
            board.finish();
        }
        hints = game.trace.of("anim", "loop", "true");
        for (const auto& e : game.trace.of("setting", "key", "isOnLoading"))
            if (e.text("value") == "false") adBreakOver = e.time;
        std::ifstream in(dir.file("captions.tsv"));
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t'), open = line.rfind("  (");
            frames.push_back({line.substr(0, tab), line.substr(tab + 1, open - tab - 1),
                              std::stod(line.substr(open + 3))});
        }
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const Frame& f : frames)
            out.push_back(f.caption);
        return out;
    }
    rt::Image image(size_t frame) const {
        rt::Image out;
        std::string why;
        EXPECT_TRUE(rt::readPng(dir.file(frames.at(frame).file), out, why)) << why;
        return out;
    }
    // When the looped hint `name` first started.
    double hintTime(const std::string& name) const {
        for (const auto& e : hints)
            if (e.text("name") == name) return e.time;
        return -1;
    }

    TempDir dir;
    std::string error;
    std::vector<Frame> frames;
    std::vector<rt::TraceEvent> hints;
    double adBreakOver = -1; // when the ad break's loading screen last went
};

std::string playthrough(const std::string& name) {
    return testing_support::readText(std::filesystem::path(testing_support::playthroughsDir()) /
                                     (name + ".script"));
}

// The first lines of a playthrough, up to and including the first one that holds `last`.
std::string upTo(const std::string& script, const std::string& last) {
    return script.substr(0, script.find('\n', script.find(last)) + 1);
}

// Whether the storyboard's yellow is within `r` pixels of (x, y), y from the top.
bool isMark(const rt::Image& image, int x, int y, int r = 0) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y + dy) * image.width + x + dx) * 4;
            if (p[0] > 240 && p[1] > 210 && p[1] < 245 && p[2] < 30) return true;
        }
    return false;
}

} // namespace

TEST(Storyboard, AFramePerStageSaysTheActInWordsAndTheEndIsTheLevelUpPopup) {
    BoardRun run(playthrough("cake"));
    ASSERT_EQ(run.error, "");
    const std::vector<std::string> expected = {"1. tap: flour",
                                               "2. tap: flour",
                                               "3. tap: flour",
                                               "4. tap: flour",
                                               "5. tap: sugar",
                                               "6. tap: sugar",
                                               "7. tap: milk",
                                               "8. tap: milk",
                                               "9. tap: egg",
                                               "10. tap: egg",
                                               "11. tap: spoon",
                                               "12. tap: oven start",
                                               "13. tap: oven open",
                                               "14. tap: cream",
                                               "15. tap: knife",
                                               "16. tap: berry",
                                               "17. end: the level-up popup"};
    EXPECT_EQ(run.captions(), expected);
    // The playthrough taps the moment the hint starts; the frame waits until the hint has shown.
    ASSERT_GE(run.hintTime("ready_0"), 0);
    EXPECT_GE(run.frames[0].time - run.hintTime("ready_0"), 0.5 - 1e-6);
    // The flour (sip_shade_0, 80 x 110 at (330, 480) in the pack, pulsing up to 1.15) is outlined on the
    // left edge of its box.
    rt::Image first = run.image(0);
    ASSERT_EQ(first.width, 960);
    EXPECT_TRUE(isMark(first, 287, 640 - 480, 4));
    EXPECT_FALSE(isMark(first, 330, 640 - 480, 10)) << "the outline leaves the node itself as it is";
}

TEST(Storyboard, ADragIsMarkedFromToolToTargetAndARubCountsItsMoves) {
    const std::string garden = playthrough("garden");
    BoardRun run(upTo(garden, "rub @button_6"));
    ASSERT_EQ(run.error, "");
    ASSERT_GE(run.frames.size(), 16u);
    EXPECT_EQ(run.frames[0].caption, "1. drag: net → leaves");
    EXPECT_EQ(run.frames[1].caption, "2. drag: net → more leaves");
    EXPECT_EQ(run.frames[15].caption, "16. rub: brush on old hut, 251 moves");
    // The arrow runs from the net (51, 438) to the leaves (220, 426): its middle is marked.
    rt::Image drag = run.image(0);
    EXPECT_TRUE(isMark(drag, (51 + 220) / 2, 640 - (438 + 426) / 2, 3));
    // The second net stage opens under the reward burst of the first (0.3 s of emission, particles of
    // 1.2 s): its frame waits until the burst is gone.
    ASSERT_GE(run.hintTime("ready_00"), 0);
    EXPECT_GE(run.frames[1].time - run.hintTime("ready_00"), 1.5);
}

// Garden playing opens its first stage as it is entered, under the ad break's loading screen: the frame
// waits until the screen has gone.
TEST(Storyboard, AStageOpenedUnderTheAdBreakIsShotOnceTheBreakIsOver) {
    BoardRun run(upTo(playthrough("playground"), "tap @bg/door"));
    ASSERT_EQ(run.error, "");
    ASSERT_FALSE(run.frames.empty());
    EXPECT_EQ(run.frames[0].caption, "1. tap: door");
    ASSERT_GE(run.adBreakOver, 0);
    EXPECT_GE(run.frames[0].time, run.adBreakOver);
}

TEST(Storyboard, APhotoActivityShowsEachPageAndItemAndEndsOnItsLastPhoto) {
    BoardRun run(playthrough("makeup"));
    ASSERT_EQ(run.error, "");
    const std::vector<std::string> expected = {"1. page 1 of eye lens: tap one",
                                               "2. tap: eye lens 2 → girl",
                                               "3. page 1 of lips: tap one",
                                               "4. page 2 of lips: tap one",
                                               "5. tap: lips 5 → girl",
                                               "6. page 2 of eyelashes: tap one",
                                               "7. tap: eyelashes 4 → girl",
                                               "8. page 2 of blush: tap one",
                                               "9. page 1 of blush: tap one",
                                               "10. tap: blush 3 → girl",
                                               "11. end: the photo (the last of 2)"};
    EXPECT_EQ(run.captions(), expected);
    EXPECT_EQ(run.frames.back().file, "photo.png");
    // Nothing of dress-up, which the playthrough's next button reaches, is in the storyboard.
    EXPECT_EQ(run.frames.size(), expected.size());
}
