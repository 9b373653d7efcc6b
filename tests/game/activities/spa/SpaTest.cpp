// The spa played in-process: both treatments' stages against their table, the hand-over to the second
// girl, the rubs' counting, the two girls' eyes, the second set's touch points taken as they are, leaving,
// and the playthrough.
#include "activities/spa/GamePlaySceneSpa.h"
#include "app/ActivityRegistry.h"
#include "game/activities/ActivityRun.h"
#include "game/activities/spa/SpaStages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace spaStages;

class SpaRun : public ActivityRun {
public:
    SpaRun() : ActivityRun("GamePlaySceneSpa") {}

    static std::string inSet(int treatment, const std::string& name) {
        return treatment == 0 ? name : "spa2/" + name;
    }
    static std::string timelineOf(int treatment) { return treatment == 0 ? "spa.csb" : "spa2.csb"; }
    static std::string girlOf(int treatment) { return treatment == 0 ? "girl1_spa.csb" : "girl2_spa.csb"; }

    void waitFor(const std::string& hint) { script("until anim " + hint + " 15"); }
    // A touch of one stage: a tap on its node, or its tool rubbed over its target `moves` times (the
    // first move lands on the target's centre, the others circle it).
    void touch(int treatment, const StageRow& s, int moves = -1) {
        if (s.node) return tap(inSet(treatment, s.node));
        if (moves < 0) moves = s.touchingMoves;
        script("rub @" + inSet(treatment, s.tool) + " @" + inSet(treatment, s.target) + " " +
               std::to_string(moves - 1));
    }
    // Plays from the start up to stage `number` of `treatment`, and waits for it to open.
    void playTo(int treatment, int number) {
        for (int t = 0; t <= treatment; ++t)
            for (const StageRow& s : kStages) {
                if (t == treatment && s.number == number) return waitFor(s.hint);
                waitFor(s.hint);
                touch(t, s);
            }
    }
    // The frames of the touch moves since the last touch down.
    std::vector<int64_t> movesSinceDown() const {
        std::vector<int64_t> out;
        for (const auto& e : harness.trace.events)
            if (e.ev == "touch") {
                if (e.text("phase") == "down") out.clear();
                if (e.text("phase") == "move") out.push_back(e.frame);
            }
        return out;
    }
    std::vector<int64_t> animFramesOn(const std::string& timeline, const std::string& name) const {
        std::vector<int64_t> out;
        for (const auto& e : harness.trace.of("anim", "timeline", timeline))
            if (e.text("name") == name) out.push_back(e.frame);
        return out;
    }
    // The animations a timeline started in one frame.
    std::vector<std::string> animsAt(const std::string& timeline, int64_t f) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.of("anim", "timeline", timeline))
            if (e.frame == f) out.push_back(e.text("name"));
        return out;
    }
    bool loopedAt(const std::string& timeline, const std::string& name, int64_t f) const {
        for (const auto& e : harness.trace.of("anim", "timeline", timeline))
            if (e.frame == f && e.text("name") == name) return e.text("loop") == "true";
        return false;
    }
    // Frames of a sound from frame `from` on.
    std::vector<int64_t> soundFramesFrom(const std::string& file, int64_t from) const {
        std::vector<int64_t> out;
        for (int64_t f : soundFrames(file))
            if (f >= from) out.push_back(f);
        return out;
    }
    GamePlaySceneSpa* spa() const { return layer<GamePlaySceneSpa>(); }
};

// Frames are compared to within one frame: a tenth of a second is three.
void expectFrame(int64_t actual, int64_t expected, const std::string& what) {
    EXPECT_LE(std::llabs(actual - expected), 1) << what << ": frame " << actual << ", expected " << expected;
}

TEST(Spa, TheIntroductionShowsTheToolsAndOpensTheShampooAfterElevenSeconds) {
    SpaRun run;
    run.script("wait 10.9\ntap @item_0"); // not open yet: nothing happens
    EXPECT_FALSE(run.played("shampo"));
    run.waitFor("ready_0");
    expectFrame(run.animFramesOn("spa.csb", "ready_0").at(0), run.at(kFirstHintAt), "the first hint");
    expectFrame(run.animFramesOn("spa.csb", "presentation").at(0), run.at(kPresentationAt), "presentation");
    expectFrame(run.animFramesOn("girl1_spa.csb", "breathing").at(0), run.at(kPresentationAt), "breathing");
    EXPECT_FALSE(run.node("hand")->isVisible()) << "the soap hand waits until the shampoo is done";
    for (const TimedSound& s : kIntroductionSounds) {
        SCOPED_TRACE(s.file);
        const auto frames = run.soundFrames(s.file);
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [&](int64_t f) { return std::llabs(f - run.at(s.at)) <= 1; }))
            << "at " << s.at << " s";
    }
    EXPECT_EQ(run.soundFrames(kToolShown).size(), 4u);
    EXPECT_TRUE(run.animsOf("spa2.csb").empty()) << "the second set waits for its girl";
}

// Every stage of both treatments, played in order and checked against its row; between them the
// hand-over to the second girl, after them the popup.
TEST(Spa, EveryStageOfBothTreatmentsAsItsTableSays) {
    SpaRun run;
    for (int t = 0; t < 2; ++t) {
        const std::string timeline = SpaRun::timelineOf(t);
        const std::string girl = SpaRun::girlOf(t);
        for (const StageRow& s : kStages) {
            SCOPED_TRACE("treatment " + std::to_string(t + 1) + ", stage " + std::to_string(s.number));
            if (t == 0 && s.number == 1) run.waitFor(s.hint); // later ones: waited for below
            run.script("frames 1");                           // clear of the sounds that open the stage
            run.touch(t, s);
            const int64_t down = run.lastDownFrame();
            EXPECT_EQ(run.soundsAt(down),
                      std::vector<std::string>(s.soundsAtTouch.begin(), s.soundsAtTouch.end()));
            if (s.node) {
                // A tap's animation starts with its reaction, on the frame after the tap.
                EXPECT_EQ(run.animsAt(timeline, down + 1),
                          std::vector<std::string>(s.animations.begin(), s.animations.end()));
                if (s.number == 7) {
                    run.script("wait 4");
                } else {
                    run.waitFor(s.nextHint);
                    expectFrame(run.animFramesOn(timeline, s.nextHint).back(),
                                down + run.frames(s.nextHintAt), s.nextHint);
                }
                for (const TimedSound& later : s.later) {
                    const auto frames = run.soundFramesFrom(later.file, down);
                    ASSERT_FALSE(frames.empty()) << later.file;
                    EXPECT_TRUE(std::any_of(
                        frames.begin(), frames.end(),
                        [&](int64_t f) { return std::llabs(f - (down + run.frames(later.at))) <= 1; }))
                        << later.file << " at " << later.at << " s";
                }
                if (s.girlAnimation) {
                    const auto frames = run.animFramesOn(girl, s.girlAnimation);
                    ASSERT_FALSE(frames.empty());
                    expectFrame(frames.back(), down + run.frames(s.nextHintAt), "the girl's animation");
                    EXPECT_EQ(run.loopedAt(girl, s.girlAnimation, frames.back()), s.girlLoops);
                }
                continue;
            }
            // A rub: the grab's animations, the rubbing sound on its moves, the completion on its move.
            std::vector<std::string> atGrab = run.animsAt(timeline, down);
            EXPECT_EQ(std::vector<std::string>(atGrab.begin(),
                                               atGrab.begin() + std::min(atGrab.size(), s.animations.size())),
                      std::vector<std::string>(s.animations.begin(), s.animations.end()));
            const std::vector<int64_t> moves = run.movesSinceDown();
            ASSERT_EQ(moves.size(), static_cast<size_t>(s.touchingMoves));
            std::vector<int64_t> expectedRubs;
            for (int k : s.rubSoundOn)
                expectedRubs.push_back(moves[static_cast<size_t>(k - 1)]);
            EXPECT_EQ(run.soundFramesFrom(kRubbing, down), expectedRubs);
            const int64_t done = moves.back();
            EXPECT_EQ(run.soundFramesFrom(kWellDone, down), std::vector<int64_t>{done}) << "on the last move";
            run.waitFor(s.nextHint);
            const int64_t opened = run.animFramesOn(timeline, s.nextHint).back();
            expectFrame(opened, done + run.frames(s.nextHintAt), s.nextHint);
            // The reward quartet as the tool is back.
            EXPECT_EQ(run.soundFramesFrom("treatment_board.mp3", down), std::vector<int64_t>{opened});
            const std::vector<std::string> reward = run.soundsAt(opened);
            ASSERT_EQ(reward.size(), 3u);
            EXPECT_EQ(reward[0], "treatment_board.mp3");
            EXPECT_EQ(reward[1].rfind("sounds/dec_", 0), 0u) << reward[1];
            EXPECT_EQ(reward[2].rfind("sounds/success_", 0), 0u) << reward[2];
        }
        const int64_t lastTap = run.lastDownFrame();
        const int64_t ended = lastTap + run.frames(3.66);
        if (t == 0) {
            SCOPED_TRACE("the hand-over");
            run.waitFor("ready_0");
            expectFrame(run.animFramesOn("spa.csb", "spa2").at(0), ended + run.frames(kSecondSetAt), "spa2");
            expectFrame(run.animFramesOn("spa2.csb", "presentation").at(0),
                        ended + run.frames(kSecondPresentationAt), "the second presentation");
            expectFrame(run.animFramesOn("girl2_spa.csb", "breathing").at(0),
                        ended + run.frames(kSecondPresentationAt), "the second girl breathes");
            for (const TimedSound& s : kHandOverSounds) {
                const auto frames = run.soundFramesFrom(s.file, ended);
                EXPECT_TRUE(
                    std::any_of(frames.begin(), frames.end(),
                                [&](int64_t f) { return std::llabs(f - (ended + run.frames(s.at))) <= 1; }))
                    << s.file << " at " << s.at << " s";
            }
            EXPECT_EQ(run.soundFramesFrom(kToolShown, ended).size(), 4u);
            EXPECT_TRUE(run.soundFramesFrom(kStart, ended).empty()) << "the second girl has no start voice";
            expectFrame(run.animFramesOn("spa2.csb", "ready_0").at(0), ended + run.frames(kSecondFirstHintAt),
                        "the second girl's first hint");
            EXPECT_EQ(run.node("spa2")->getPosition(), rt::Vec2(0, 0))
                << "the second set on the scene's coordinates";
        } else {
            SCOPED_TRACE("the popup");
            run.runUntilFrame(ended + run.frames(kLevelUpAt) + 1);
            LevelUp* popup = run.popup();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->activityNumber(), kLevelUpNumber);
            const auto congratulation = run.soundFrames("congratulation.mp3");
            ASSERT_EQ(congratulation.size(), 1u);
            expectFrame(congratulation[0], ended + run.frames(kLevelUpAt), "the popup");
            auto* number =
                dynamic_cast<rt::Sprite*>(rt::SceneFile::find(popup, "levelUpMenu.csb/bg/levelNo"));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getPictureFile(), kLevelUpPicture);
        }
    }
}

} // namespace
