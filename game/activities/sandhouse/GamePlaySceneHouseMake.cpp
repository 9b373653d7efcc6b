/*
 * Plays the building of a sand house as a chain of stages: start button, choice of shape, four
 * digs, sieve, bucket, four heaps to scoop, walls, paint and two plants, then the start button
 * again. buildStages() finds the nodes first and then declares the stages, whose order matters
 * because most reactions end in openNext(), while the jumps open a stage by its id. The chosen
 * shape_ decides which parts the later stages show, drag and paint. sandIndex_ counts the finished
 * tool steps and tells startOver() whether there is an old house to clear.
 */
#include "activities/sandhouse/GamePlaySceneHouseMake.h"

#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

#include <algorithm>
#include <span>

using namespace rt::actions;
namespace a = sandHouseAssets;

namespace {
// Where the tools go back to (scene coordinates, which the scene root's are).
constexpr rt::Vec2 kScoopRest{603.15f, 83.61f};
constexpr rt::Vec2 kWallsToolRest{55.4f, 456.12f};
constexpr rt::Vec2 kPaintToolRest{55.4f, 294.7f};
constexpr rt::Vec2 kPlantToolRest{57.17f, 113.77f};

// The shape each of the three buttons builds.
constexpr int kShapeOfButton[] = {1, 2, 0};
// Per shape, as indices into its parts: those shown after the bucket, the walls, and the painted ones (the
// last of them decides when the painting is done).
struct ShapeParts {
    // The names of the shape's nodes. The other three fields are positions in this list, so
    // inserting a name in the middle shifts them.
    std::span<const std::string_view> all;
    std::span<const int> built;
    int walls;
    // Must not be empty, because the painting reads its last entry to see whether it is finished.
    std::span<const int> painted;
};
// No index is used twice within a shape. Shape 1, for example, has 0, 2, 3 and 4 built, 1 and 5
// painted and 6 as its walls, which covers its parts 0 to 6. A part left out of these lists would
// stay hidden.
constexpr int kBuilt0[] = {0}, kPainted0[] = {1};
constexpr int kBuilt1[] = {0, 2, 3, 4}, kPainted1[] = {1, 5};
constexpr int kBuilt2[] = {0, 2, 3}, kPainted2[] = {1, 4};
// Rows are in order of shape number, not of button: button 0 builds shape 1 and so uses the second
// row.
constexpr ShapeParts kShapeParts[] = {
    {a::kShape0, kBuilt0, 2, kPainted0},
    {a::kShape1, kBuilt1, 6, kPainted1},
    {a::kShape2, kBuilt2, 5, kPainted2},
};
} // namespace

GamePlaySceneHouseMake::GamePlaySceneHouseMake() : ActivityScene(activityRow(kClassName)) {}
GamePlaySceneHouseMake::~GamePlaySceneHouseMake() = default;

// The sun's timeline is loaded only once the base class has succeeded. buildStages() and
// introduction() use it without a test, so they have to run after this.
bool GamePlaySceneHouseMake::init(rt::PhysicsWorld* world) {
    if (!ActivityScene::init(world)) return false;
    sunTimeline_ = rt::SceneFile::loadTimeline(a::kSunFile);
    return true;
}

rt::Node* GamePlaySceneHouseMake::n(std::string_view name) const {
    return rt::SceneFile::node(sceneRoot(), name);
}

// --- Introduction ------------------------------------------------------------------------------------------

void GamePlaySceneHouseMake::introduction() {
    // Needs the id that declareTapStages() stored, so the stages must have been built before the
    // introduction runs.
    runStagePopup(startStage_);
    run(this, sequence(anim(sunTimeline_.get(), a::kSunMove, true), wait(11), sound(a::kStart)));
    rt::Timeline* girl = girlTimeline();
    // One round takes five seconds: watering, and breathing from 2.5 seconds on. The waits set the
    // pace, as anim() only starts an animation.
    loopForever(sequence(anim(girl, a::kWater), wait(2.5), anim(girl, a::kBreathing), wait(2.5)));
    // The hands start swinging while still hidden, so a hand is already moving when a grabbed tool
    // makes it visible.
    for (rt::Node* hand : hands_)
        shakeNode(hand, 5, 0, 0.2);
}

// --- Stages ------------------------------------------------------------------------------------------------

void GamePlaySceneHouseMake::buildStages() {
    dust_ = n(a::kDust);
    // Keeps the dust from rising until a dig restarts it. The cast guards against a node that is
    // not a particle system.
    if (auto* dust = dynamic_cast<rt::ParticleSystem*>(dust_)) dust->stop();
    sunTimeline_->startOn(n(a::kSun));
    findNodes();
    // Parts of all three shapes wait hidden and at half size. They grow to full size once the
    // fourth heap is gone.
    for (rt::Node* part : parts_) {
        part->setVisible(false);
        part->setScale(0.5f);
    }
    // The paint starts fully transparent, because the brush brings it out by raising the opacity
    // one step at a time.
    for (const Shape& shape : shapes_)
        for (rt::Node* part : shape.painted)
            part->setOpacity(0);
    for (rt::Node* plant : plants_)
        plant->setVisible(false);
    for (rt::Node* hand : hands_)
        hand->setVisible(false);
    // These three calls keep the order of play, on which openNext() relies. A reaction may still
    // name a stage declared later, such as the bucket opening the first heap, since it reads the
    // id through this when it runs.
    declareTapStages();
    declareScoopStages();
    declareToolStages();
}

// Has to run once and before the rest of buildStages(). The stages take their node pointers from
// here, and a second call would append the parts again.
void GamePlaySceneHouseMake::findNodes() {
    start_ = n(a::kStartButton);
    spade_ = n(a::kSpade);
    scoop_ = n(a::kScoop);
    wallsTool_ = n(a::kHouseBodyTool);
    paintTool_ = n(a::kPaintTool);
    plantTool_ = n(a::kPlantTool);
    paintTarget_ = n(a::kPaintTarget);
    // There are three lines for four heaps, so clearHeap() tests the index before it touches one.
    for (int i = 0; i < 3; ++i) {
        shapeButtons_[i] = n(a::kShapeButtons[i]);
        lines_[i] = n(a::kLines[i]);
    }
    for (int i = 0; i < 4; ++i) {
        heaps_[i] = n(a::kHeaps[i]);
        hands_[i] = n(a::kHands[i]);
    }
    for (int p = 0; p < 2; ++p)
        plants_[p] = n(a::kPlants[p]);
    for (int s = 0; s < 3; ++s) {
        const ShapeParts& parts = kShapeParts[s];
        // The flat list holds the parts of all shapes, so they can be hidden and scaled without
        // knowing which shape was chosen.
        for (std::string_view name : parts.all)
            parts_.push_back(n(name));
        for (int k : parts.built)
            shapes_[s].built.push_back(n(parts.all[k]));
        shapes_[s].walls = n(parts.all[parts.walls]);
        // Keeps the order of the table, so back() is the part that decides when the painting is
        // done: part 5 for shape 1.
        for (int k : parts.painted)
            shapes_[s].painted.push_back(n(parts.all[k]));
    }
}

// Wraps the shaking in an action, so it begins when the sequence reaches it and not while the
// sequence is being put together.
ActivityScene::ActionPtr GamePlaySceneHouseMake::shake(rt::Node* node, float dx, float dy, float t) {
    return call([this, node, dx, dy, t] { shakeNode(node, dx, dy, t); });
}

void GamePlaySceneHouseMake::declareTapStages() {
    // The dust rises and the decoration voice plays at the end of each dig, then the part voice.
    auto dug = [this] {
        return sequence(call([this] {
                            if (auto* dust = dynamic_cast<rt::ParticleSystem*>(dust_)) dust->restart();
                        }),
                        sound(a::kDecorationVoice), wait(0.33), sound(a::kPartDone));
    };

    // After the tap the grid comes in at 0.5 seconds, and 1.16 seconds later the button disappears
    // and the shapes open. Opening them earlier would let a choice be made while the grid is still
    // arriving.
    startStage_ = tapStage(
        {.words = {"build a house"}, .node = start_, .hint = a::kReadyStart, .react = [this] {
             stageClick();
             // Clears the old house before the grid comes in, so the new choice starts from
             // untouched sand.
             startOver();
             run(start_, sequence(wait(0.5), anim(a::kGridIn), sound(a::kDecorationVoice), wait(1.16),
                                  call([this] { start_->setVisible(false); }), call([this] {
                                      for (StageId s : shapeStages_)
                                          openStage(s);
                                  })));
         }});
    // One choice between three buttons: the first one hit closes the other two.
    static constexpr std::string_view kShapeWords[] = {"castle", "tower house", "little hut"};
    // The three buttons are open together, so only the first names the ready animation as its
    // hint.
    for (int b = 0; b < 3; ++b)
        shapeStages_[b] = tapStage({.words = {kShapeWords[b]},
                                    .node = shapeButtons_[b],
                                    .hint = b == 0 ? a::kHouseReady : "",
                                    .react = [this, b] {
                                        stageClick();
                                        // Must come before the run below: it closes the other
                                        // buttons at once and sets shape_, which the bucket's
                                        // reaction uses as an index.
                                        chooseShape(b);
                                        // Opens the spade by its id after two waits of two
                                        // seconds. openNext() would not do here, as the stage
                                        // declared after the first button is the second button.
                                        run(shapeButtons_[b],
                                            sequence(anim(a::kGridOut), sound(a::kDecorationVoice), wait(2),
                                                     sound(a::kDecorationVoice), wait(2), open(spadeStage_)));
                                    }});
    // Four digs with the spade, each with a hint of its own.
    static constexpr double kDigSeconds[] = {3.5, 4, 3.5, 4};
    // The hints are numbered from 1 and the digs from 0, so the first dig has hint 1 and plays dig
    // 0.
    for (int d = 0; d < 4; ++d) {
        // The helper dug is captured by copy, because the reaction runs long after this function
        // has returned.
        const StageId id = tapStage(
            {.words = {"spade"}, .node = spade_, .hint = a::kSpadeReady.name(d + 1), .react = [this, d, dug] {
                 stageClick();
                 auto steps = sequence(anim(a::kDig.name(d)), wait(kDigSeconds[d]), dug());
                 // After digs 0 to 2 the spade is used again. The fourth brings in the sieve and
                 // gives it a second to arrive before its stage opens.
                 if (d < 3)
                     run(spade_, sequence(std::move(steps), openNext()));
                 else
                     run(spade_, sequence(std::move(steps), anim(a::kSieveIn), sound(a::kDecorationVoice),
                                          wait(1), openNext()));
             }});
        // Only the first dig's id is kept, as the other three are reached through openNext().
        if (d == 0) spadeStage_ = id;
    }
    rt::Node* sieve = n(a::kSieve);
    tapStage({.words = {"sieve"}, .node = sieve, .hint = a::kSieveReady, .react = [this, sieve] {
                  stageClick();
                  run(sieve, sequence(anim(a::kSift), sound(a::kDigSound), wait(4.66), openNext()));
              }});
    rt::Node* bucket = n(a::kBucket);
    tapStage({.words = {"bucket"}, .node = bucket, .hint = a::kBucketReady, .react = [this, bucket] {
                  stageClick();
                  run(bucket, sequence(anim(a::kBucketDig), sound(a::kDigSound), wait(3), anim(a::kScoopIn),
                                       wait(0.66), call([this] {
                                           // Needs a shape chosen earlier, since shape_ is -1
                                           // after a restart. The walls and the painted parts stay
                                           // hidden until their own tools are grabbed.
                                           for (rt::Node* part : shapes_[shape_].built)
                                               part->setVisible(true);
                                       }),
                                       open(scoopStages_[0]), shake(scoop_, 10, 0, 0.5)));
              }});
}

void GamePlaySceneHouseMake::chooseShape(int button) {
    shape_ = kShapeOfButton[button];
    // Closes the tapped button as well as the other two, so a second tap cannot choose again
    // during the wait.
    for (StageId s : shapeStages_)
        stage(s).ready = false;
    // The walls stage was declared with the walls of shape 0. Its target is swapped here, well
    // before the stage opens.
    stage(wallsStage_).node = shapes_[shape_].walls;
}

void GamePlaySceneHouseMake::declareScoopStages() {
    // The four stages share one scoop and differ in their heap. Each step takes 1 from the heap's
    // opacity and the stage is done below 10, so a heap at 255 needs 246 steps to reach 9.
    for (int heap = 0; heap < 4; ++heap)
        scoopStages_[heap] = rubStage(
            {.words = {"scoop", "sand heap"},
             .tool = {.node = scoop_, .rest = kScoopRest, .grabEndsTouchDown = true},
             .target = heaps_[heap],
             .progress = {.soundEvery = 30,
                          .sound = a::kScoopSound,
                          .step = [this,
                                   heap](int) { heaps_[heap]->setOpacity(heaps_[heap]->getOpacity() - 1); },
                          .done = [this, heap](int) { return heaps_[heap]->getOpacity() < 10; }},
             .grabbed =
                 [this, heap] {
                     stageClick();
                     // The hand appears on grabbing and goes again at the first move, in
                     // moveStages(), or when the scoop is let go without success.
                     hands_[heap]->setVisible(true);
                 },
             .missed = [this, heap] { hands_[heap]->setVisible(false); },
             .rested = [this] { shakeNode(scoop_, 10, 0, 0.5); },
             .react = [this, heap] { clearHeap(heap); }});
}

void GamePlaySceneHouseMake::clearHeap(int heap) {
    // Rubbing stops with a faint rest of the heap left, at opacity 9, so it is removed here.
    heaps_[heap]->setOpacity(0);
    heaps_[heap]->setVisible(false);
    if (heap < 3) lines_[heap]->setVisible(false);
    // Ends the scoop's shaking before the way back is run on the same node. Stopping after run()
    // would cancel the return too.
    scoop_->stopAllActions();
    hands_[heap]->setVisible(false);
    // The heaps are cleared in their order, so `heap` is the sand index until the scoop is back.
    auto back = sequence(backToRest(), reward(), call([this] { ++sandIndex_; }));
    // Opens the next heap by its id once the scoop is back at rest and the reward has been given,
    // then shakes the scoop again to invite the next grab.
    if (heap < 3) {
        run(scoop_, sequence(std::move(back), open(scoopStages_[heap + 1]), shake(scoop_, 10, 0, 0.5)));
        return;
    }
    // The heaps are gone: the walls come next, and the house grows to its size.
    run(scoop_, sequence(std::move(back), open(wallsStage_, ""), anim(a::kScoopOut), wait(2), call([this] {
                             // The count was raised in the first part of this sequence, so after
                             // the fourth heap it is 4. The hint for the walls starts and the
                             // parts go from half to full size.
                             if (sandIndex_ != 4) return;
                             sceneTimeline()->play(a::kHouseBodyReady, true);
                             for (rt::Node* part : parts_)
                                 part->setScale(1.0f);
                         })));
}

void GamePlaySceneHouseMake::declareToolStages() {
    // Shape 0 only fills the target until chooseShape() sets the real one. The callbacks therefore
    // read the node from the stage each time and do not capture it.
    wallsStage_ =
        dragStage({.words = {"house walls", "the house"},
                   .tool = {.node = wallsTool_,
                            .rest = kWallsToolRest,
                            .heldHint = a::kHouseBodyWorking,
                            .heldHintLoops = false,
                            .grabEndsTouchDown = true},
                   .target = shapes_[0].walls,
                   .hint = a::kHouseBodyReady,
                   .grabbed =
                       [this] {
                           stageClick();
                           rt::Node* walls = stage(wallsStage_).node;
                           walls->setVisible(true);
                           // Shows the walls faintly in their place while the tool is held, as a
                           // mark for where to drop it. A miss hides them again and a hit makes
                           // them solid.
                           walls->setOpacity(100);
                       },
                   .missed = [this] { stage(wallsStage_).node->setVisible(false); },
                   .react =
                       [this] {
                           stage(wallsStage_).node->setOpacity(255);
                           // Hides the tool by its scale, as it has turned into the walls.
                           // startOver() sets the scale back to 1 for the next house.
                           wallsTool_->setScale(0);
                           run(wallsTool_, sequence(backToRest(), reward(), call([this] { ++sandIndex_; }),
                                                    openNext(), shake(paintTool_, 0, 10, 0.5)));
                       }});
    // The brush rubs over one fixed target whatever the shape. Which parts gain colour depends on
    // shape_ at the moment of each step.
    paintStage_ = rubStage({.words = {"paint", "the house"},
                            .tool = {.node = paintTool_, .rest = kPaintToolRest, .grabEndsTouchDown = true},
                            .target = paintTarget_,
                            .progress = {.soundEvery = 30,
                                         .sound = a::kPaintSound,
                                         .step =
                                             [this](int) {
                                                 for (rt::Node* part : shapes_[shape_].painted)
                                                     part->setOpacity(std::min(255, part->getOpacity() + 1));
                                             },
                                         .done =
                                             [this](int) {
                                                 const auto& painted = shapes_[shape_].painted;
                                                 // Starting from 0, the last painted part passes this
                                                 // test at 251. The painted parts are then set to
                                                 // 255, so none is left slightly transparent.
                                                 if (painted.back()->getOpacity() > 250) {
                                                     for (rt::Node* part : painted)
                                                         part->setOpacity(255);
                                                     // Stays set until startOver() clears it, so the test
                                                     // keeps reporting the painting as done.
                                                     paintingDone_ = true;
                                                 }
                                                 return paintingDone_;
                                             }},
                            .grabbed =
                                [this] {
                                    stageClick();
                                    // Borrows the hand of the third heap, which is free again once
                                    // the heaps are cleared.
                                    hands_[2]->setVisible(true);
                                    // The painted parts become visible only now, but at opacity 0,
                                    // so nothing shows until the first steps.
                                    for (rt::Node* part : shapes_[shape_].painted)
                                        part->setVisible(true);
                                },
                            .missed = [this] { hands_[2]->setVisible(false); },
                            .rested = [this] { shakeNode(paintTool_, 0, 10, 0.5); },
                            .react =
                                [this] {
                                    // Stops the shaking that began when the walls were finished,
                                    // before the brush is sent back.
                                    paintTool_->stopAllActions();
                                    hands_[2]->setVisible(false);
                                    run(paintTool_, sequence(backToRest(), reward(),
                                                             call([this] { ++sandIndex_; }), openNext()));
                                }});
    static constexpr std::string_view kPlantWords[] = {"flower place", "bush place"};
    // Both plants use the same tool and rest position, one after the other. The second stage
    // follows through openNext() in the first one's reaction.
    for (int p = 0; p < 2; ++p)
        dragStage({.words = {"plant", kPlantWords[p]},
                   .tool = {.node = plantTool_,
                            .rest = kPlantToolRest,
                            .heldHint = a::kPlantWorking,
                            .heldHintLoops = false,
                            .grabEndsTouchDown = true},
                   .target = plants_[p],
                   .hint = a::kPlantReady,
                   .grabbed =
                       [this, p] {
                           stageClick();
                           plants_[p]->setVisible(true);
                           // A faint preview, as with the walls: the plant shows where it belongs
                           // while the tool is held, and a miss hides it.
                           plants_[p]->setOpacity(100);
                       },
                   .missed = [this, p] { plants_[p]->setVisible(false); },
                   .react =
                       [this, p] {
                           rt::Node* plant = plants_[p];
                           plant->setVisible(true);
                           run(plant, fallInto(plant, {0, 100}, 0.5, 0.5, easeCubicIn));
                           // The first plant raises the count to 7, after four heaps, walls and
                           // paint. The second does not count; it ends the game and opens the
                           // start button with a different hint.
                           if (p == 0)
                               run(plantTool_, sequence(backToRest(), reward(),
                                                        call([this] { ++sandIndex_; }), openNext()));
                           else
                               run(plantTool_, sequence(backToRest(), reward(), anim(a::kHouseDone), wait(1),
                                                        call([this] {
                                                            tellMoment({.kind = ActivityMoment::Kind::End,
                                                                        .act = "the house is built",
                                                                        .node = stage(wallsStage_).node});
                                                            // The start button was hidden when this house was
                                                            // begun, so it has to be shown before its stage
                                                            // opens again.
                                                            start_->setVisible(true);
                                                        }),
                                                        open(startStage_, std::string(a::kReadyAgain))));
                       }});
}

// Hides the hand as soon as a held tool moves, then lets the base class do the actual moving and
// rubbing. The paint needs its own test because it shares a hand with the third heap.
void GamePlaySceneHouseMake::moveStages(const rt::Touch& touch, rt::Vec2 point) {
    for (int heap = 0; heap < 4; ++heap)
        if (stage(scoopStages_[heap]).held) hands_[heap]->setVisible(false);
    if (stage(paintStage_).held) hands_[2]->setVisible(false);
    ActivityScene::moveStages(touch, point);
}

// A new house starts from the sand: the heaps, their marks and the paint come back, and the walls tool
// with them. (Left as the first house left them, a second house could not get past the bucket.)
void GamePlaySceneHouseMake::startOver() {
    for (rt::Node* part : parts_)
        part->setVisible(false);
    for (rt::Node* plant : plants_)
        plant->setVisible(false);
    // Before the first house the count is 0 and buildStages() has already set the starting state.
    // After a finished house it is 7, so the rest is restored.
    if (sandIndex_ == 0) return;
    sandIndex_ = 0;
    // Left set, it would end the next painting at its first step.
    paintingDone_ = false;
    // Not a valid index: chooseShape() has to run before a stage uses shape_ again.
    shape_ = -1;
    for (rt::Node* heap : heaps_) {
        heap->setVisible(true);
        // The scooping counts down from here, so a heap left at 0 would be invisible and already
        // below the limit for being done.
        heap->setOpacity(255);
    }
    for (rt::Node* line : lines_)
        line->setVisible(true);
    for (rt::Node* part : parts_)
        part->setScale(0.5f);
    // Covers the paint of all three shapes, since the next house may be a different one.
    for (const Shape& shape : shapes_)
        for (rt::Node* part : shape.painted)
            part->setOpacity(0);
    wallsTool_->setScale(1.0f);
}
