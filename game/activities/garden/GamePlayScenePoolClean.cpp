/*
 * Runs the garden cleaning activity as a chain of stages. buildStages looks up the nodes, gives
 * the ball, each animal and each tree its own timeline, and then registers the stages in play
 * order; it has to run before introduction, which uses those nodes and timelines and opens the
 * stage stored in first_. Each stage answers a finished touch by running a sequence of animations,
 * sounds and waits that ends in openNext(), except painting, which ends in levelUp(). The huts and
 * the ball are shared between stages, so the state one stage leaves them in is what a later one
 * starts from.
 */
#include "activities/garden/GamePlayScenePoolClean.h"

#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <algorithm>

using namespace rt::actions;
namespace a = gardenAssets;

namespace {
// Where the net waits in each of its two stages, and the brush (the root's space, which is the scene's).
constexpr rt::Vec2 kNetRest[] = {{51.1f, 437.67f}, {52.21f, 329.84f}};
constexpr rt::Vec2 kBrushRest = {62.71f, 128.42f};

// Plays `name` once on every timeline of a herd.
rt::ActionPtr playAll(const std::vector<std::unique_ptr<rt::Timeline>>& herd, std::string_view name) {
    // Nothing plays until the returned action runs, and the herd is held by reference and the name
    // as a view. Both must outlive the action; the callers pass member vectors and constants.
    return call([&herd, name] {
        for (const auto& t : herd)
            t->play(name, false);
    });
}
} // namespace

GamePlayScenePoolClean::GamePlayScenePoolClean() : ActivityScene(activityRow(kClassName)) {}
// Defined here, where scene/Timeline.h is included, because the unique_ptr members need the
// complete rt::Timeline to delete it.
GamePlayScenePoolClean::~GamePlayScenePoolClean() = default;

void GamePlayScenePoolClean::introduction() {
    startHerds();
    // The painted overlay is made transparent, not invisible: the same node is tapped in the "old
    // hut" stage, and painting then raises its opacity from 0.
    rt::Node* paintedHut = huts_[4];
    // Counting the waits alone, the first stage opens after 7 + 4.5 + 0.85 + 0.25 + 0.25 = 12.85
    // seconds. Until then no stage has been opened, so changing a wait also moves the moment the
    // child can start.
    run(this, sequence(wait(7), call([paintedHut] { paintedHut->setOpacity(0); }), anim(a::kMove),
                       anim(girlTimeline(), a::kBansari, true), anim(ballTimeline_.get(), a::kBallMove, true),
                       wait(4.5), anim(a::kPresentation), sound(a::kApply), wait(0.85), sound(a::kApply),
                       wait(0.25), sound(a::kApply), wait(0.25), open(first_), sound(a::kStart)));
}

void GamePlayScenePoolClean::startHerds() {
    // One round takes 2 + 1.66 = 3.66 seconds: breathing, then relaxing, with the whole herd in
    // step. The sheep below keep the same round.
    loopForever(sequence(playAll(deer_, a::kBreathing), wait(2), playAll(deer_, a::kRelax), wait(1.66)));
    // The trees take turns two seconds apart, so each one moves once in six seconds. The indexes
    // need trees_ to hold at least three timelines.
    loopForever(sequence(anim(trees_[0].get(), a::kTreeMove), wait(2), anim(trees_[1].get(), a::kTreeMove),
                         wait(2), anim(trees_[2].get(), a::kTreeMove), wait(2)));
    loopForever(sequence(playAll(sheep_, a::kBreathing), wait(2), playAll(sheep_, a::kRelax), wait(1.66)));
}

// The members are filled before any stage is added, because the stages copy the pointers in ball_
// and huts_ when they are registered; looking the nodes up later would leave those copies null.
void GamePlayScenePoolClean::buildStages() {
    rt::Node* root = sceneRoot();
    // Loads a separate timeline for every call, even from the same file, so that each node has its
    // own playback. The caller must keep the returned pointer for as long as it should play.
    auto timelineOn = [root](std::string_view path, std::string_view file) {
        auto t = rt::SceneFile::loadTimeline(file);
        t->startOn(rt::SceneFile::node(root, path));
        return t;
    };
    ball_ = rt::SceneFile::node(root, a::kBall);
    ballTimeline_ = timelineOn(a::kBall, a::kBallFile);
    for (std::string_view d : a::kDeer)
        deer_.push_back(timelineOn(d, a::kDeerFile));
    for (std::string_view s : a::kSheep)
        sheep_.push_back(timelineOn(s, a::kSheepFile));
    for (std::string_view t : a::kTrees)
        trees_.push_back(timelineOn(t, a::kTreeFile));
    for (int h = 0; h < 5; ++h)
        huts_[h] = rt::SceneFile::node(root, a::kHuts[h]);

    // These calls fix the order of play, since openNext() moves along the registered stages. Pass
    // 0 must come before pass 1.
    addNetStage(0);
    addNetStage(1);
    addPoolStages();
    addFoodStages();
    addHutStages();
    addPaintingStage();
}

void GamePlayScenePoolClean::tapOn(std::string_view what, rt::Node* node, std::string_view hint,
                                   std::function<ActionPtr()> steps) {
    // The steps are stored as a function and called on each tap, so the sequence is built at that
    // moment and not while the stages are set up. The tapped node also carries the sequence.
    tapStage({.words = {what}, .node = node, .hint = hint, .react = [this, node, steps = std::move(steps)] {
                  stageClick();
                  run(node, steps());
              }});
}

// `pass` is 0 or 1 and picks one entry from each two-entry table. Pass 1, for example, rests at
// (52.21, 329.84), hints with "ready_00" and cleans with "clean_1". Both passes use the same net
// node.
void GamePlayScenePoolClean::addNetStage(int pass) {
    rt::Node* net = rt::SceneFile::node(sceneRoot(), a::kButtons[0]);
    static constexpr std::string_view kLeaves[] = {"leaves", "more leaves"};
    const StageId id = dragStage({
        .words = {"net", kLeaves[pass]},
        .tool = {.node = net,
                 .rest = kNetRest[pass],
                 .heldPicture = a::kNetHeld,
                 .restPicture = a::kNetButton,
                 .heldHint = a::kNetHands[pass],
                 .heldHintEveryMove = true,
                 .grabEndsTouchDown = true},
        .target = rt::SceneFile::node(sceneRoot(), a::kNetTargets[pass]),
        .hint = a::kNetHints[pass],
        .grabbed =
            [this, pass] {
                stageClick();
                playEffect(a::kWhenNetUse, false);
                sceneTimeline()->play(a::kNetWorking[pass], false);
            },
        .missed = [this, pass] { sceneTimeline()->play(a::kNetHands[pass], false); },
        .react =
            [this, pass, net] {
                sceneTimeline()->play(a::kNetHands[pass], false);
                // The net is shrunk to nothing while the cleaning animation plays, and set back to
                // full scale just before openNext(). Without that the second pass would open with
                // a net nobody can see.
                net->setScale(0);
                run(net, sequence(backToRest(), anim(a::kNetCleans[pass]), wait(4), sound(a::kNetUse),
                                  wait(2.66), reward(), call([net] { net->setScale(1.0f); }), openNext()));
            },
    });
    // Only the first pass is remembered, as the stage that introduction opens; every later stage
    // is reached through openNext().
    if (pass == 0) first_ = id;
}

void GamePlayScenePoolClean::addPoolStages() {
    rt::Node* root = sceneRoot();
    rt::Node* ball = ball_;
    // The dirty water drains away; the ball is taken out first.
    tapOn("drain", rt::SceneFile::node(root, a::kButtons[1]), a::kReady1, [this, ball] {
        // Hidden at the tap itself, ahead of the half-second wait, so the ball is gone before the
        // water starts to fall. The next stage shows it again.
        ball->setVisible(false);
        return sequence(wait(0.5), anim(a::kWaterOut), sound(a::kDirtyWaterRemove), sound(a::kWaterSinking),
                        wait(4.33), openNext());
    });
    // New water, the ball back on it, the girl steps back and the spoiled food is shown.
    tapOn("fill water", rt::SceneFile::node(root, a::kButtons[2]), a::kReady2, [this, ball] {
        // The water sound is started four times, a second apart, to cover the filling. The ball
        // returns after 0.5 + 3 + 1.33 = 4.83 seconds of waits, and the next stage opens after
        // 13.83.
        return sequence(wait(0.5), anim(a::kWaterFill), sound(a::kAddNewWater), sound(a::kWaterAdding),
                        wait(1), sound(a::kWaterAdding), wait(1), sound(a::kWaterAdding), wait(1),
                        sound(a::kWaterAdding), wait(1.33), call([ball] { ball->setVisible(true); }), wait(1),
                        anim(a::kMoveBack), wait(4), anim(a::kPresentation1), sound(a::kApply), wait(1),
                        sound(a::kApply), wait(1), sound(a::kApply), wait(1), sound(a::kApply), wait(1),
                        openNext());
    });
}

void GamePlayScenePoolClean::addFoodStages() {
    rt::Node* root = sceneRoot();
    // The bin is brought in by this stage and taken out at the end of the "old cheese" sequence,
    // so the two spoiled foods have to stay between them in this order.
    tapOn("dustbin", rt::SceneFile::node(root, a::kButtons[3]), a::kReady3, [this] {
        return sequence(wait(0.5), anim(a::kDustbinIn), sound(a::kFoodNotOk), wait(1.5), openNext());
    });
    tapOn("old bread", rt::SceneFile::node(root, a::kFoodGreen), a::kFood1Ready, [this] {
        return sequence(anim(a::kFood1Anim), sound(a::kFoodInBasketVoice), sound(a::kFoodInBasket),
                        wait(1.66), openNext());
    });
    tapOn("old cheese", rt::SceneFile::node(root, a::kFoodGold), a::kFood2Ready, [this] {
        return sequence(anim(a::kFood2Anim), sound(a::kFoodInBasketVoice), sound(a::kFoodInBasket),
                        wait(2.16), anim(a::kDustbinOut), wait(2.66), openNext());
    });
    tapOn("basket", rt::SceneFile::node(root, a::kButtons[4]), a::kReady4,
          [this] { return sequence(wait(0.5), anim(a::kDustbinIn1), wait(2.16), openNext()); });
    // Node and animation numbers cross here: node "food2" goes with "food1_rady" and "foood1", and
    // node "food1" below with "food2_rady" and "foood2". Keep the pairs together when changing
    // either.
    tapOn("apple", rt::SceneFile::node(root, a::kFood2), a::kFood1Rady, [this] {
        return sequence(anim(a::kFoood1), sound(a::kFoodBackVoice), sound(a::kFoodInBasket), wait(1.66),
                        openNext());
    });
    tapOn("cake", rt::SceneFile::node(root, a::kFood1), a::kFood2Rady, [this] {
        return sequence(anim(a::kFoood2), sound(a::kFoodBackVoice), sound(a::kFoodInBasket), wait(1.66),
                        anim(a::kDustbinOut1), wait(2), openNext());
    });
}

void GamePlayScenePoolClean::addHutStages() {
    tapOn("kitty huts", rt::SceneFile::node(sceneRoot(), a::kButtons[5]), a::kReady5,
          [this] { return sequence(anim(a::kHutIn.name(0)), wait(0.33), openNext()); });
    // Huts 0 to 2 each lead to the next; the last one is tapped through its painted overlay, hut 4,
    // which counts by its box even while it is transparent.
    static constexpr std::string_view kHutWords[] = {"hut 1", "hut 2", "hut 3"};
    for (int h = 0; h < 3; ++h)
        tapOn(kHutWords[h], huts_[h], a::kHutReady.name(h), [this, h] {
            // Each hut plays its own animation and then brings in the next, so h + 1 runs from 1
            // to 3, and 3 is the last number in the kHutIn family. The tap on hut 2 therefore
            // brings in the old hut.
            return sequence(wait(0.5), anim(a::kHut.name(h)), wait(1), anim(a::kHutIn.name(h + 1)),
                            wait(0.33), openNext());
        });
    tapOn("old hut", huts_[4], a::kHutReady.name(3),
          [this] { return sequence(wait(0.5), anim(a::kHut.name(3)), wait(1), openNext()); });
}

void GamePlayScenePoolClean::addPaintingStage() {
    rt::Node* brush = rt::SceneFile::node(sceneRoot(), a::kButtons[6]);
    rt::Node* plain = huts_[3];
    rt::Node* painted = huts_[4];
    rubStage({
        .words = {"brush", "old hut"},
        .tool = {.node = brush,
                 .rest = kBrushRest,
                 .heldPicture = a::kBrushHeld,
                 .restPicture = a::kBrushButton,
                 .heldHint = a::kBrushHand,
                 .heldHintEveryMove = true},
        .target = rt::SceneFile::node(sceneRoot(), a::kPaintTarget),
        .overlap = Overlap::Reported,
        .progress = {.soundEvery = 30,
                     .sound = a::kPaintBrush,
                     .step =
                         [plain, painted](int) {
                             // One step of a cross-fade: the painted hut gains one level of
                             // opacity and the plain one loses one. The sum is clamped as an int
                             // before the cast, as a uint8_t would wrap from 255 to 0.
                             painted->setOpacity(
                                 static_cast<uint8_t>(std::min(255, painted->getOpacity() + 1)));
                             plain->setOpacity(static_cast<uint8_t>(std::max(0, plain->getOpacity() - 1)));
                         },
                     .done = [painted](int) { return painted->getOpacity() > 250; }},
        .hint = a::kReady6,
        .grabbed =
            [this] {
                stageClick();
                sceneTimeline()->play(a::kBrushWorking, false);
            },
        .missed = [this] { sceneTimeline()->play(a::kBrushHand, false); },
        .react =
            [this, brush, plain, painted] {
                // Painting counts as done above 250, which from 0 takes 251 steps, so both huts
                // are set to their end values here to remove the last trace of the blend.
                painted->setOpacity(255);
                plain->setOpacity(0);
                sceneTimeline()->play(a::kBrushHand, false);
                // The brush was looked up as a plain node, and setTexture needs a sprite; if the
                // node is of another type the picture is left alone.
                if (auto* sprite = dynamic_cast<rt::Sprite*>(brush)) sprite->setTexture(a::kBrushButton);
                // The last stage: it ends in levelUp() where the others call openNext().
                run(brush, sequence(backToRest(), reward(frameAssets::kMusicNote), sound(a::kPaintingDone),
                                    wait(3.3), levelUp()));
            },
    });
}
