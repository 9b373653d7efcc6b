/*
 * Checks that a seeded random player repeats itself exactly and that its runs reach the expected
 * scenes. A helper plays one seed in a fresh data folder and reduces the recorded trace to inputs
 * and sounds, which the first test compares between runs. The second test needs no trace and reads
 * the monkey's report directly.
 */
#include "Monkey.h"

#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Played {
    std::string report;
    std::vector<std::string> inputs; // every touch, key, host message and sound (the game's random choices)
};

Played play(uint64_t seed, int64_t events) {
    // A new folder for each call keeps one run's saved data from influencing the next. The
    // recorder is built before the monkey, so it is already listening when play begins.
    TempDir data;
    TraceRecorder trace;
    Monkey monkey(PlayerConfig{.dataDir = data.path().string()}, seed);
    MonkeyReport report = monkey.play(events);
    Played out{report.text(seed), {}};
    for (const auto& e : trace.events) {
        if (e.ev == "touch" || e.ev == "key" || e.ev == "host_in") out.inputs.push_back(e.toJson());
        // Effect ids count on across runs in one process; the file and the frame are what is heard.
        if (e.ev == "sound") out.inputs.push_back(std::to_string(e.frame) + " " + e.text("file"));
    }
    return out;
}

} // namespace

TEST(Monkey, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    Played first = play(7, 400), again = play(7, 400), other = play(8, 400);
    EXPECT_EQ(first.report, again.report);
    // Given both ends, mismatch stops at the end of the shorter list. The lists are equal in
    // length and content only when both iterators have reached their ends.
    auto [a, b] =
        std::mismatch(first.inputs.begin(), first.inputs.end(), again.inputs.begin(), again.inputs.end());
    EXPECT_TRUE(a == first.inputs.end() && b == again.inputs.end())
        << "first difference: " << (a == first.inputs.end() ? "(end)" : *a) << " vs "
        << (b == again.inputs.end() ? "(end)" : *b);
    EXPECT_NE(first.inputs, other.inputs);
    EXPECT_GT(first.inputs.size(), 400u);
}

TEST(Monkey, EveryRunStartsInTheNextSceneClassAndTheReportSaysWhatWasReached) {
    TempDir data;
    Monkey monkey(PlayerConfig{.dataDir = data.path().string()}, 3);
    MonkeyReport report = monkey.play(160);
    EXPECT_GE(report.runs, static_cast<int>(report.sceneClasses.size()))
        << "each class gets a run of its own";
    for (const char* name : {"Policy", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneCackMake"}) {
        EXPECT_TRUE(report.sceneClasses.count(name)) << name;
        EXPECT_TRUE(report.scenesReached.count(name)) << name;
    }
    EXPECT_TRUE(report.ok()) << report.text(3);
    EXPECT_NE(report.text(3).find("scenes reached: "), std::string::npos);
}
