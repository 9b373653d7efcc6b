// The spa played in-process: both treatments' stages against their table, the hand-over to the second
// girl, the rubs' counting, the two girls' eyes, the second set's touch points taken as they are, leaving,
// and the playthrough.
#include "activities/spa/GamePlaySceneSpa.h"
#include "app/ActivityRegistry.h"
#include "game/activities/ActivityRun.h"
#include "game/activities/spa/SpaStages.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The cues of a stage: the scenery's trees and balls, which sway and bounce all along, left out.
    std::vector<std::string> stageCues(int64_t from, int64_t to) const {
        std::vector<std::string> out = cues(from, to);
        std::erase_if(out, [](const std::string& c) {
            return c.find(" tree.csb ") != std::string::npos || c.find(" ball.csb ") != std::string::npos;
        });
        return out;
    }

    // Started in the selection hub instead.
    struct Hub : ActivityRun {
        Hub() : ActivityRun("GamePlaySceneSelection") {}
    };
};

// A row's cues for one treatment: "@set" and "@girl" become its timeline and its girl.
std::vector<Cue> forTreatment(int treatment, std::vector<Cue> cues) {
    for (Cue& c : cues) {
        for (auto [token, value] :
             {std::pair<std::string, std::string>{"@set", SpaRun::timelineOf(treatment)},
              {"@girl", SpaRun::girlOf(treatment)}})
            if (size_t at = c.what.find(token); at != std::string::npos)
                c.what.replace(at, token.size(), value);
    }
    return cues;
}

TEST(Spa, TheIntroductionShowsTheToolsAndOpensTheShampooAfterElevenSeconds) {
    SpaRun run;
    run.script("wait 10.9\ntap @item_0"); // not open yet: nothing happens
    EXPECT_FALSE(run.played("shampo"));
    const int64_t end = run.readyFrame + run.frameOfCue(11.0);
    run.runUntilFrame(end);
    EXPECT_EQ(run.stageCues(run.readyFrame, end), run.expected(kIntroduction));
    EXPECT_FALSE(run.node("hand")->isVisible()) << "the soap hand waits until the shampoo is done";
    // The shower and the scissors wait for their turn.
    run.script("tap @item_2\ntap @item_3\nwait 1");
    for (const char* name : {"shawer", "shawer1", "cuter0", "cuter1"})
        EXPECT_FALSE(run.played(name)) << name;
}

// Each set's trees and ball, from the entry transition's end: tree 0 and the ball, 2 s later tree 1,
// 2 s later tree 2 and the ball, 2 s later again; the second set's too, though it is not yet in view.
TEST(Spa, BothSetsSceneryTakesTurnsEveryTwoSeconds) {
    SpaRun run;
    const int64_t end = run.readyFrame + run.frameOfCue(10);
    run.runUntilFrame(end);
    auto seen = [&](int64_t from, int64_t to) {
        std::vector<std::string> out;
        for (const auto& e : run.harness.trace.of("anim"))
            if (e.frame >= from && e.frame <= to &&
                (e.text("timeline") == "tree.csb" || e.text("timeline") == "ball.csb"))
                out.push_back("+" + std::to_string(e.frame - from) + " " + e.text("node") + " " +
                              e.text("name"));
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::string> expected;
    const std::pair<double, std::vector<const char*>> turns[] = {
        {0, {"ball", "tree_0"}}, {2, {"tree_1"}}, {4, {"ball", "tree_2"}},
        {6, {"ball", "tree_0"}}, {8, {"tree_1"}}, {10, {"ball", "tree_2"}}};
    for (const auto& [at, nodes] : turns)
        for (const char* node : nodes)
            for (int set = 0; set < 2; ++set)
                expected.push_back("+" + std::to_string(run.frameOfCue(at)) + " " + node + " move");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen(run.readyFrame, end), expected);
}

// Every stage of both treatments, played in order and checked against its row; between them the
// hand-over to the second girl, after them the popup.
TEST(Spa, EveryStageOfBothTreatmentsAsItsTableSays) {
    SpaRun run;
    run.waitFor("ready_0");
    for (int t = 0; t < 2; ++t) {
        for (const StageRow& s : kStages) {
            SCOPED_TRACE("treatment " + std::to_string(t + 1) + ", stage " + std::to_string(s.number));
            run.script("frames 1"); // clear of the cues that open the stage
            const std::vector<Cue> cues = forTreatment(t, s.cues);
            if (s.node) {
                run.tap(SpaRun::inSet(t, s.node));
                const int64_t tap = run.lastDownFrame();
                const int64_t end = tap + run.frameOfCue(cues.back().at);
                run.runUntilFrame(end);
                ASSERT_EQ(run.stageCues(tap, end), run.expected(cues));
                EXPECT_TRUE(run.node(SpaRun::inSet(t, "hand"))->isVisible() || s.number != 1)
                    << "the shampoo done, the hand is shown";
                continue;
            }
            // A rub: the grab, the rubbing sound on its moves, then the completion on its move.
            run.touch(t, s);
            const int64_t down = run.lastDownFrame();
            ASSERT_EQ(run.stageCues(down, down), run.expected(cues));
            const std::vector<int64_t> moves = run.movesSinceDown();
            ASSERT_EQ(moves.size(), static_cast<size_t>(s.touchingMoves));
            ASSERT_FALSE(moves.empty());
            std::vector<int64_t> rubs;
            for (int k : s.rubSoundOn)
                rubs.push_back(moves[static_cast<size_t>(k - 1)]);
            EXPECT_EQ(run.soundFramesFrom(kRubbing, down), rubs);
            const int64_t done = moves.back();
            const std::vector<Cue> doneCues = forTreatment(t, s.doneCues);
            const int64_t end = done + run.frameOfCue(doneCues.back().at);
            run.runUntilFrame(end);
            ASSERT_EQ(run.stageCues(done, end), run.expected(doneCues));
        }
        const int64_t lastTap = run.lastDownFrame();
        if (t == 0) {
            SCOPED_TRACE("the hand-over");
            const int64_t end = lastTap + run.frameOfCue(kHandOver.back().at);
            run.runUntilFrame(end);
            std::vector<std::string> handOver = run.stageCues(lastTap, end);
            ASSERT_GE(handOver.size(), 4u);
            handOver.erase(handOver.begin(), handOver.begin() + 4); // stage 7's own cues, checked above
            EXPECT_EQ(handOver, run.expected(kHandOver));
            EXPECT_EQ(run.node("spa2")->getPosition(), rt::Vec2(0, 0))
                << "the second set on the scene's coordinates";
            EXPECT_FALSE(run.node("spa2/hand")->isVisible());
        } else {
            SCOPED_TRACE("the popup");
            const int64_t at = lastTap + run.frameOfCue(kLevelUpAt);
            run.runUntilFrame(at - 1);
            EXPECT_EQ(run.popup(), nullptr) << "not yet";
            run.runUntilFrame(at);
            LevelUp* popup = run.popup();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->activityNumber(), kLevelUpNumber);
            auto* number =
                dynamic_cast<rt::Sprite*>(rt::SceneFile::find(popup, "levelUpMenu.csb/bg/levelNo"));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getPictureFile(), kLevelUpPicture);
        }
    }
}

// A rub may take several touches: moves away from the target count nothing, a release keeps what was
// done, and the stage still completes on the move its row says, counted over all the touches. The soap
// hand goes back to rest when let go; the sponge stays where it was let go, with its normal picture.
TEST(Spa, ARubSplitAcrossTouchesStillCompletesOnItsMove) {
    struct Case {
        int stage;
        int awayMoves, firstMoves; // the first touch: moves away from the target, then over it
        const char* progressAfterFirst;
    } cases[] = {{2, 20, 80, "foam 0.4801"}, {4, 20, 100, "mask opacity 100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const StageRow& s = kStages[static_cast<size_t>(c.stage - 1)];
        SpaRun run;
        run.playTo(0, c.stage);
        rt::Node* tool = run.node(s.tool);
        std::string first = std::string("down @") + s.tool + "\n";
        for (int k = 0; k < c.awayMoves; ++k)
            first += "move 820 120\nframes 1\n";
        for (int k = 0; k < c.firstMoves; ++k)
            first += std::string("move @") + s.target + "\nframes 1\n";
        run.script(first + "up @" + s.target);
        const int64_t up = run.frame();
        const std::vector<int64_t> firstMoves = run.movesSinceDown();
        std::vector<int64_t> expectedRubs;
        for (int k = 30; k <= c.firstMoves; k += 30)
            expectedRubs.push_back(firstMoves[static_cast<size_t>(c.awayMoves + k - 1)]);
        EXPECT_EQ(run.soundFramesFrom(kRubbing, firstMoves.front()), expectedRubs)
            << "only the moves over the target count";
        if (c.stage == 2)
            EXPECT_NEAR(run.spa()->foamScale(0), 0.0001f + 80 * 0.006f, 1e-4f) << c.progressAfterFirst;
        else
            EXPECT_EQ(run.node("girl/centerB/bodyB/faceB/mask")->getOpacity(), 100) << c.progressAfterFirst;

        // Let go: the stage stays open and shows its hint again 0.2 s later.
        run.script("wait 0.5");
        EXPECT_TRUE(run.soundFramesFrom(kWellDone, firstMoves.front()).empty());
        EXPECT_EQ(run.animFramesOn("spa.csb", s.hint).back(), up + run.frameOfCue(0.2)) << "the hint again";
        if (c.stage == 2) {
            EXPECT_EQ(tool->getPosition(), rt::Vec2(kHandRest[0], kHandRest[1]))
                << "the hand is back at rest";
        } else {
            EXPECT_EQ(tool->getPosition(), run.node("dumy1")->getPosition())
                << "the sponge stays where it was let go";
            EXPECT_EQ(run.pictures("item_1"),
                      (std::vector<std::string>{"mainDress/spunch_0.png", "mainDress/spunch.png"}));
            EXPECT_EQ(run.node("hand")->getPosition(), rt::Vec2(kSpongeRest[0], kSpongeRest[1]))
                << "the hand, not the sponge, goes to the sponge's rest";
            EXPECT_EQ(run.animFramesOn("spa.csb", "hand1").back(), up) << "the sponge's last shake";
        }

        // Grabbed again where it lies, the rest of the moves complete it.
        const int rest = s.touchingMoves - c.firstMoves;
        run.script(std::string("rub @") + s.tool + " @" + s.target + " " + std::to_string(rest - 1));
        const std::vector<int64_t> second = run.movesSinceDown();
        EXPECT_EQ(run.soundFramesFrom(kWellDone, second.front()), std::vector<int64_t>{second.back()})
            << "on move " << s.touchingMoves << " in all";
        run.waitFor(s.nextHint);
    }
}

TEST(Spa, ATouchDownTurnsTheFirstGirlsEyeAMoveTurnsBothAndTheyComeBackOnRelease) {
    SpaRun run;
    run.afterTheInterstitial(); // before, the exit dialog's gate and the host's ad keep touches away
    const std::string lensPath = "girl/centerB/bodyB/faceB/lensB/lens";
    rt::Node* lens[2] = {run.node(lensPath), run.node("spa2/" + lensPath)};
    const rt::Vec2 rest[2] = {lens[0]->getPosition(), lens[1]->getPosition()};
    run.script("down 900 100");
    EXPECT_NE(lens[0]->getPosition(), rest[0]) << "the first girl looks";
    EXPECT_EQ(lens[1]->getPosition(), rest[1]) << "the second does not, on a touch down";
    run.script("move 100 100");
    EXPECT_NE(lens[0]->getPosition(), rest[0]);
    EXPECT_NE(lens[1]->getPosition(), rest[1]) << "a move turns the second girl's eye, even out of view";
    run.script("up 100 100");
    EXPECT_EQ(lens[0]->getPosition(), rest[0]);
    EXPECT_EQ(lens[1]->getPosition(), rest[1]);
}

// The second set's taps and drags take the touch point as it is and compare it with the boxes of the
// set's nodes as the set reports them. With the set moved off the scene's coordinates (which the scene
// file never does), the fixture shows it: the tool's visible place misses, its reported place hits.
TEST(Spa, TheSecondSetTakesTouchPointsAsTheyAre) {
    SpaRun run;
    run.playTo(1, 1);
    run.node("spa2")->setPosition(100, 0);
    rt::Node* shampoo = run.node("spa2/item_0");
    const rt::Vec2 reported = shampoo->getPosition();
    run.script("tap " + std::to_string(reported.x + 100) + " " +
               std::to_string(reported.y)); // where it is seen
    EXPECT_TRUE(run.animFramesOn("spa2.csb", "shampo").empty());
    run.script("tap " + std::to_string(reported.x) + " " + std::to_string(reported.y));
    EXPECT_EQ(run.animFramesOn("spa2.csb", "shampo").size(), 1u);

    run.waitFor("hand_ready");
    rt::Node* hand = run.node("spa2/hand");
    const rt::Vec2 head = run.node("spa2/dumy")->getPosition();
    run.script("down " + std::to_string(kHandRest[0]) + " " + std::to_string(kHandRest[1]) + "\nmove " +
               std::to_string(head.x) + " " + std::to_string(head.y));
    EXPECT_EQ(hand->getPosition(), head) << "placed at the touch point itself";
    EXPECT_NEAR(run.spa()->foamScale(1), 0.0061f, 1e-5f) << "a touching move, by the reported boxes";
    EXPECT_NEAR(run.spa()->foamScale(0), 1.0021f, 1e-3f) << "the first girl's foam is done and stays";
}

// Where a leaving button's press shows: the target scene built.
int64_t leftFor(const SpaRun& run, const std::string& target) {
    return run.harness.trace.frameOf("scene", "name", target);
}

TEST(Spa, TheNextButtonLeavesAtOnceAndHomeLeadsToTheHub) {
    struct Phase {
        const char* name;
        const char* script;
    } phases[] = {
        {"during the introduction", "wait 3.1"},
        {"with the soap hand held", "until anim hand_ready 20\ndown @hand\nmove @dumy"},
        {"during the shower",
         "until anim hand_ready 20\nrub @hand @dumy 166\nuntil anim shawer_ready 2\ntap @item_2\nwait 2"},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.name);
        SpaRun run;
        if (std::string(p.name) != "during the introduction") run.playTo(0, 1), run.tap("item_0");
        run.script(p.script);
        run.script("tap 140 550");
        EXPECT_EQ(leftFor(run, "GamePlaySceneMakeUp"), run.lastDownFrame());
    }
    SpaRun run;
    run.playTo(0, 3);
    run.script("tap 60 550\nwait 1");
    EXPECT_EQ(leftFor(run, "GamePlaySceneSelection"), run.lastDownFrame());
}

// The playthrough CI runs: from the hub's spa board, both girls, the popup with number 5 and its next
// button, which leads to make-up.
TEST(Spa, PlaythroughFromTheHubToTheNextActivity) {
    const std::string script = ActivityRun::playthroughText("spa.script");
    const size_t next = script.find("tap @levelUpMenu.csb/bg/next");
    ASSERT_NE(next, std::string::npos);
    SpaRun::Hub run;
    run.script(script.substr(0, next));
    std::vector<std::string> hints;
    for (const std::string timeline : {"spa.csb", "spa2.csb"})
        for (const std::string& name : run.animsOf(timeline))
            if (name.ends_with("_ready") || name == "ready_0") hints.push_back(name);
    std::vector<std::string> expected;
    for (int t = 0; t < 2; ++t)
        for (const StageRow& s : kStages)
            expected.push_back(s.hint);
    EXPECT_EQ(hints, expected) << "each hint once, in order";
    LevelUp* popup = run.popup();
    ASSERT_NE(popup, nullptr);
    auto* number = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(popup, "levelUpMenu.csb/bg/levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureFile(), kLevelUpPicture);
    run.script(script.substr(next));
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneMakeUp")) << "the popup's next button leads to make-up";
    for (const auto& e : run.harness.trace.of("log"))
        EXPECT_EQ(e.text("text").find("not found"), std::string::npos) << e.text("text");
}

} // namespace
