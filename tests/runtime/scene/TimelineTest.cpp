/*
 * Tests playback of the animations in a scene file: stepping, looping, pausing, replacement and
 * the lifetime of timeline and nodes. The fixture loads one file twice over, as a node tree placed
 * in the stage's scene and as a Timeline started on that tree. A test then calls play or
 * gotoFrameAndPause, advances the stage by whole frames, and reads the result from the nodes.
 * Since one stage frame is one timeline frame, the expected values can be worked out by hand from
 * the keys.
 */
#include "scene/Timeline.h"

#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// At 30 frames a second one game frame is one timeline frame. On the file's timeline "grow" covers
// frames 0..30, "slide" 31..46, "blink" 47..57 and "wink" 58..68.
const char* kFile = R"({
  "format": "lumora-scene/1", "fps": 30,
  "root": {"name": "root", "size": [100, 100], "children": [
    {"name": "box", "kind": "sprite", "size": [10, 10]},
    {"name": "arm", "visible": false}
  ]},
  "animations": [
    {"name": "grow", "length": 30, "tracks": [{"node": "box", "scale": [[0, 1], [30, 2]]}]},
    {"name": "slide", "length": 15, "tracks": [{"node": "box", "position": [[0, [0, 0]], [15, [150, 0]]]}]},
    {"name": "blink", "length": 10, "tracks": [{"node": "arm", "visible": [[0, false], [5, true]]}]},
    {"name": "wink", "length": 10, "tracks": [{"node": "box", "picture": [[0, "open.png"], [4, "shut.png"]]}]}
  ]
})";

class TimelineTest : public ::testing::Test {
protected:
    // The file is written before the Stage is built, through the same comma expression and member
    // order as in the scene file tests. play() needs a node to move, so startOn comes before any
    // test body. root_ and box_ are plain pointers into a tree the scene owns, and hold only as
    // long as it does.
    TimelineTest() : stage_((write(), dir_.path().string())) {
        root_ = stage_.scene()->addChild(rt::SceneFile::load("anim.csb"));
        timeline_ = rt::SceneFile::loadTimeline("anim.csb");
        timeline_->startOn(root_);
        box_ = rt::SceneFile::find(root_, "box");
    }
    void write() { dir_.write("anim.csb", kFile); }

    TempDir dir_;
    Stage stage_;
    rt::Node* root_ = nullptr;
    rt::Node* box_ = nullptr;
    std::unique_ptr<rt::Timeline> timeline_;
};

TEST_F(TimelineTest, LengthsAreKnown) {
    // Seconds are the length over the file's fps: 30 / 30 = 1.0 and 15 / 30 = 0.5. An unknown name
    // gives 0 instead of an error.
    EXPECT_DOUBLE_EQ(timeline_->duration("grow"), 1.0);
    EXPECT_DOUBLE_EQ(timeline_->duration("slide"), 0.5);
    EXPECT_EQ(timeline_->lengthInFrames("blink"), 10);
    EXPECT_DOUBLE_EQ(timeline_->duration("nothing"), 0.0);
}

TEST_F(TimelineTest, OncePlayedAnimationEndsOnItsLastFrame) {
    int finished = 0;
    timeline_->setFinishedCallback([&](const std::string& name) {
        EXPECT_EQ(name, "grow");
        ++finished;
    });
    timeline_->play("grow", false);
    EXPECT_FLOAT_EQ(box_->getScale(), 1.0f);
    stage_.frames(15);
    // Halfway between the keys: 1 + (2 - 1) * 15 / 30 = 1.5.
    EXPECT_NEAR(box_->getScale(), 1.5f, 1e-4);
    // 15 + 14 = 29 frames, one short of the length; the single frame after this reaches 30 and
    // fires the callback.
    stage_.frames(14);
    EXPECT_TRUE(timeline_->isPlaying()) << "one frame before the end";
    EXPECT_EQ(finished, 0);
    stage_.frames(1);
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_FLOAT_EQ(box_->getScale(), 2.0f);
    EXPECT_EQ(timeline_->currentFrame(), 30);
    EXPECT_EQ(finished, 1);
    stage_.frames(10);
    EXPECT_FLOAT_EQ(box_->getScale(), 2.0f) << "it stays on the last frame";
    EXPECT_EQ(finished, 1);
}

TEST_F(TimelineTest, LoopedAnimationWrapsAround) {
    timeline_->play("slide", true);
    // A loop lasts 15 frames, so frame 20 is frame 5 of the second round: 150 * 5 / 15 = 50. If
    // the last frame counted as one more step, the box would be at frame 4, at 40.
    stage_.frames(15 + 5);
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_NEAR(box_->getPositionX(), 50.0f, 1e-3);
    stage_.frames(15 * 3);
    EXPECT_NEAR(box_->getPositionX(), 50.0f, 1e-3) << "whole loops later it is at the same place";
}

TEST_F(TimelineTest, NewPlayReplacesTheRunningAnimation) {
    timeline_->play("grow", true);
    stage_.frames(10);
    float grownTo = box_->getScale();
    timeline_->play("slide", false);
    EXPECT_EQ(timeline_->currentAnimation(), "slide");
    // 30 frames are twice the length of "slide", so it has ended at 150. "slide" has no scale
    // track, so the scale stays at what "grow" left after 10 frames, about 1.33.
    stage_.frames(30);
    EXPECT_FLOAT_EQ(box_->getScale(), grownTo) << "the replaced animation no longer moves its node";
    EXPECT_NEAR(box_->getPositionX(), 150.0f, 1e-3);
    EXPECT_FALSE(timeline_->isPlaying());
}

TEST_F(TimelineTest, GotoFrameAndPauseShowsThatFrameAndStays) {
    timeline_->play("grow", true);
    stage_.frames(3);
    // Frames here count along the whole file, not within one animation. Each animation takes its
    // length plus one frame, which is why "slide" starts at 31 after a length of 30. Seven frames
    // in, the box is at 150 * 7 / 15 = 70.
    timeline_->gotoFrameAndPause(31 + 7); // "slide", 7 frames in
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_NEAR(box_->getPositionX(), 70.0f, 1e-3);
    float scale = box_->getScale();
    stage_.frames(20);
    EXPECT_NEAR(box_->getPositionX(), 70.0f, 1e-3);
    EXPECT_FLOAT_EQ(box_->getScale(), scale);
    EXPECT_EQ(timeline_->currentFrame(), 38);

    timeline_->gotoFrameAndPause(47 + 6); // "blink" past its step to visible
    EXPECT_TRUE(rt::SceneFile::find(root_, "arm")->isVisible());
    // Going back to the first frame of "blink" must apply its key at 0 again and hide the arm, so
    // a jump backwards works as well as one forwards.
    timeline_->gotoFrameAndPause(47);
    EXPECT_FALSE(rt::SceneFile::find(root_, "arm")->isVisible());
}

TEST_F(TimelineTest, EveryPlayIsTracedAndUnknownNamesAreLoggedOnce) {
    TraceRecorder rec;
    timeline_->play("grow", false);
    timeline_->play("slide", true);
    timeline_->play("jump", false);
    timeline_->play("jump", true);
    auto anims = rec.of("anim");
    ASSERT_EQ(anims.size(), 2u);
    // Cuts off whatever precedes the "ev" field, so the comparison covers the event itself and the
    // exact order of its fields.
    EXPECT_EQ(anims[0].toJson().substr(anims[0].toJson().find("\"ev\"")),
              R"("ev":"anim","timeline":"anim.csb","node":"root","name":"grow","loop":false})");
    EXPECT_EQ(anims[1].text("name"), "slide");
    EXPECT_EQ(anims[1].text("loop"), "true");
    auto logs = rec.logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("anim.csb"), std::string::npos);
    EXPECT_NE(logs[0].find("'jump'"), std::string::npos);
    EXPECT_EQ(timeline_->currentAnimation(), "slide") << "an unknown name changes nothing";
}

TEST_F(TimelineTest, SteppingFollowsTheNodeAndSurvivesEitherDyingFirst) {
    timeline_->play("grow", true);
    // The scene's tree owned this node, so root_ and box_ must not be used from here on. The
    // timeline notices by itself: target() turns null, and play() with no target does no harm.
    root_->removeFromParent();
    stage_.frames(5); // the node is gone; the timeline has nothing to move
    timeline_->play("slide", false);
    EXPECT_EQ(timeline_->target(), nullptr);

    auto other = rt::SceneFile::load("anim.csb");
    rt::Node* node = stage_.scene()->addChild(std::move(other));
    timeline_->startOn(node);
    timeline_->play("grow", false);
    timeline_.reset(); // the timeline dies while its stepping action is still on the node
    stage_.frames(5);
    // The scale is still that of frame 0; five more steps of "grow" would have made it about 1.17.
    EXPECT_FLOAT_EQ(rt::SceneFile::find(node, "box")->getScale(), 1.0f);
}

TEST_F(TimelineTest, PictureKeysStepAndAreNotTracedAsTheGameChangingAPicture) {
    auto* box = dynamic_cast<rt::Sprite*>(box_);
    ASSERT_NE(box, nullptr);
    TraceRecorder rec;
    timeline_->play("wink", false);
    EXPECT_EQ(box->getPictureFile(), "open.png");
    // The second key is at frame 4, so three frames still show the first picture and the fourth
    // switches it.
    stage_.frames(3);
    EXPECT_EQ(box->getPictureFile(), "open.png") << "pictures step; they do not blend";
    stage_.frames(1);
    EXPECT_EQ(box->getPictureFile(), "shut.png");
    EXPECT_TRUE(rec.of("picture").empty());
}

// startOn replaces the target the fixture set, so a timeline drives one tree at a time even when
// both were loaded from the same file.
TEST_F(TimelineTest, StartingOnAnotherNodeMovesTheOtherTree) {
    rt::Node* second = stage_.scene()->addChild(rt::SceneFile::load("anim.csb"));
    timeline_->startOn(second);
    timeline_->play("grow", false);
    stage_.frames(30);
    EXPECT_FLOAT_EQ(rt::SceneFile::find(second, "box")->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(box_->getScale(), 1.0f) << "the first tree is no longer driven";
}

} // namespace
