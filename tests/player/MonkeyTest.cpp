#include "Monkey.h"

#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

namespace {

struct Played {
    std::string report;
    std::vector<std::string> inputs; // every touch, key and host message, with its frame
};

Played play(uint64_t seed, int64_t events) {
    TempDir data;
    TraceRecorder trace;
    Monkey monkey(PlayerConfig{.dataDir = data.path().string()}, seed);
    MonkeyReport report = monkey.play(events);
    Played out{report.text(seed), {}};
    for (const auto& e : trace.events)
        if (e.ev == "touch" || e.ev == "key" || e.ev == "host_in") out.inputs.push_back(e.toJson());
    return out;
}

} // namespace

TEST(Monkey, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    Played first = play(7, 400), again = play(7, 400), other = play(8, 400);
    EXPECT_EQ(first.report, again.report);
    EXPECT_EQ(first.inputs, again.inputs);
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
