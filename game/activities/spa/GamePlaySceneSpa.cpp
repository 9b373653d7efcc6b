/*
 * Plays the same seven-stage hair and face treatment on two girls in turn. buildStages() fills one
 * Treatment record per girl with nodes and timelines and declares both runs of stages;
 * introduction() then starts the scenery loops and presents the first treatment. Each stage's
 * reaction ends by opening the next, except the last, which runs the follow-up it was given:
 * bringing in the second girl, or the level-up. The stage callbacks keep references to the
 * records, so these must stay in place while the stages exist.
 */
#include "activities/spa/GamePlaySceneSpa.h"

#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <algorithm>

using namespace rt::actions;
namespace a = spaAssets;

GamePlaySceneSpa::GamePlaySceneSpa() : ActivityScene(activityRow(kClassName)) {}
GamePlaySceneSpa::~GamePlaySceneSpa() = default;

// The second set's timeline has to be loaded and started before findTreatment(), which stores a
// plain pointer to it. Both treatments get their stages here, so the second one's first stage is
// already known when the first treatment ends.
void GamePlaySceneSpa::buildStages() {
    rt::Node* root = sceneRoot();
    rt::Node* secondSet = rt::SceneFile::node(root, a::kSecondSet);
    secondSetTimeline_ = rt::SceneFile::loadTimeline(a::kSecondFile);
    secondSetTimeline_->startOn(secondSet);
    findTreatment(treatments_[0], root, sceneTimeline(), girl(), girlTimeline());
    findTreatment(treatments_[1], secondSet, secondSetTimeline_.get(), secondGirl(), secondGirlTimeline());
    // Each set fills four scenery slots: 0 to 3 for the first, 4 to 7 for the second.
    startScenery(root, 0);
    startScenery(secondSet, 4);
    // The follow-up is passed as a function, so its action is built when the last cut is tapped
    // and not while the stages are being declared.
    addTreatmentStages(treatments_[0], [this] { return bringSecondGirl(); });
    addTreatmentStages(treatments_[1], [this] { return sequence(wait(3.3), levelUp()); });
}

// The tools, head and face are looked up under the set, but the foam and the mask under the girl,
// whose node is passed in separately.
void GamePlaySceneSpa::findTreatment(Treatment& t, rt::Node* set, rt::Timeline* timeline, rt::Node* girl,
                                     rt::Timeline* girlTimeline) {
    t.timeline = timeline;
    t.girlTimeline = girlTimeline;
    // Found breadth-first, a name under the root is the first set's node, not the second set's below it.
    auto own = [set](std::string_view name) { return rt::SceneFile::node(set, name); };
    t.hand = own(a::kHand);
    t.head = own(a::kHead);
    t.face = own(a::kFace);
    t.shampoo = own(a::kShampoo);
    t.sponge = own(a::kSponge);
    t.shower = own(a::kShower);
    t.cutter = own(a::kCutter);
    for (int k = 0; k < 6; ++k)
        t.foam[k] = rt::SceneFile::node(girl, a::kFoam[k]);
    t.mask = rt::SceneFile::node(girl, a::kMask);
}

// Ball and trees each have a scene file of their own, whose name is read from the node, so all
// four nodes must exist in the set. The order ball, tree 0, tree 1, tree 2 is the one
// introduction() relies on: with first = 4, slot 6 is the second set's tree 1.
void GamePlaySceneSpa::startScenery(rt::Node* set, int first) {
    rt::Node* nodes[4] = {rt::SceneFile::node(set, a::kBall), rt::SceneFile::node(set, a::kTrees[0]),
                          rt::SceneFile::node(set, a::kTrees[1]), rt::SceneFile::node(set, a::kTrees[2])};
    for (int k = 0; k < 4; ++k) {
        scenery_[first + k] = rt::SceneFile::loadTimeline(nodes[k]->getSourceFile());
        scenery_[first + k]->startOn(nodes[k]);
    }
}

void GamePlaySceneSpa::introduction() {
    const std::string_view move = a::kMove;
    // Both sets get their loop now, including the one that is brought in later. In each round the
    // ball moves twice, with the first tree and again with the last.
    for (int first : {0, 4}) {
        rt::Timeline* ball = scenery_[first].get();
        rt::Timeline* tree0 = scenery_[first + 1].get();
        rt::Timeline* tree1 = scenery_[first + 2].get();
        rt::Timeline* tree2 = scenery_[first + 3].get();
        loopForever(sequence(anim(tree0, move), anim(ball, move), wait(2), anim(tree1, move), wait(2),
                             anim(tree2, move), anim(ball, move), wait(2)));
    }
    run(this, sequence(wait(5.5), presentTreatment(treatments_[0], a::kStart)));
}

// Going by the waits, the tool sound comes at 1.5, 2.5, 3.5 and 4.5 s, once directly and three
// times from the repeat, and the first stage opens at 5.5 s. t.first is read while the sequence is
// being built, so the stages must have been declared before. An empty voice means that none is
// played, as for the second girl.
GamePlaySceneSpa::ActionPtr GamePlaySceneSpa::presentTreatment(Treatment& t, std::string_view voice) {
    return sequence(call([this, &t, voice] {
                        t.hand->setVisible(false);
                        t.girlTimeline->play(a::kBreathing, true);
                        t.timeline->play(a::kPresentation, false);
                        if (!voice.empty()) playEffect(voice, false);
                    }),
                    wait(1.5), sound(a::kToolShown), repeat(sequence(wait(1), sound(a::kToolShown)), 3),
                    wait(1), open(t.first));
}

GamePlaySceneSpa::ActionPtr GamePlaySceneSpa::bringSecondGirl() {
    return sequence(wait(1), anim(a::kBringSecondSet), wait(2), presentTreatment(treatments_[1], {}));
}

// Four sounds, at 1.66, 2.66, 3.66 and 4.66 s. Both callers add 3.5 s, so a shower stage lasts
// about 8.16 s, longer than the 6.5 s in which the foam shrinks or the mask fades.
GamePlaySceneSpa::ActionPtr GamePlaySceneSpa::showerSounds() {
    return sequence(wait(1.66), sound(a::kShowerSound), repeat(sequence(wait(1), sound(a::kShowerSound)), 3));
}

// Stages are declared in playing order, since openNext() names no stage. The callbacks outlive
// this call: they hold t by reference, and tl, showHand and then by copy.
void GamePlaySceneSpa::addTreatmentStages(Treatment& t, std::function<ActionPtr()> then) {
    rt::Timeline* tl = t.timeline;
    const Hit asReported{.rule = HitRule::ReportedBox};
    auto showHand = [&t] { return call([&t] { t.hand->setVisible(true); }); };

    t.first =
        tapStage({.words = {"shampoo"},
                  .node = t.shampoo,
                  .hint = a::kShampooReady,
                  .timeline = tl,
                  .hit = asReported,
                  .react = [this, &t, tl, showHand] {
                      stageClick();
                      // presentTreatment() hid the hand; it is shown again here because the soap
                      // stage that opens next uses it as its tool.
                      run(t.shampoo, sequence(anim(tl, a::kShampooing), wait(6.16), showHand(), openNext()));
                  }});
    addSoapStage(t);
    tapStage({.words = {"shower"},
              .node = t.shower,
              .hint = a::kShowerReady,
              .timeline = tl,
              .hit = asReported,
              .react = [this, &t, tl, showHand] {
                  stageClick();
                  // Each blob runs its own action, so all six shrink at the same time while the
                  // shower plays.
                  for (rt::Node* foam : t.foam)
                      run(foam, scaleTo(6.5, 0));
                  run(t.shower,
                      sequence(anim(tl, a::kShowering), showerSounds(), wait(3.5), showHand(), openNext()));
              }});
    addMaskStage(t);
    tapStage({.words = {"shower"},
              .node = t.shower,
              .hint = a::kRinseReady,
              .timeline = tl,
              .hit = asReported,
              .react = [this, &t, tl] {
                  stageClick();
                  run(t.mask, fadeOut(6.5));
                  run(t.shower, sequence(anim(tl, a::kRinsing), showerSounds(), wait(3.5),
                                         anim(t.girlTimeline, a::kBreathing), openNext()));
              }});
    tapStage({.words = {"scissors"},
              .node = t.cutter,
              .hint = a::kCutterReady[0],
              .timeline = tl,
              .hit = asReported,
              .react = [this, &t, tl] {
                  stageClick();
                  run(t.cutter, sequence(anim(tl, a::kCutting[0]), wait(3.66), openNext()));
              }});
    tapStage({.words = {"scissors"},
              .node = t.cutter,
              .hint = a::kCutterReady[1],
              .timeline = tl,
              .hit = asReported,
              .react = [this, &t, tl, then] {
                  stageClick();
                  // then() takes the place of openNext(), because the second treatment must not
                  // open before it has been presented.
                  run(t.cutter, sequence(anim(tl, a::kCutting[1]), sound(a::kScissorsVoice), wait(3.66),
                                         anim(t.girlTimeline, a::kBreathing, true), then()));
              }});
}

void GamePlaySceneSpa::addSoapStage(Treatment& t) {
    rubStage({.words = {"soap", "hair"},
              .tool = {.node = t.hand,
                       .rest = kHandRest,
                       .follow = Follow::ScenePoint,
                       .grab = {.rule = HitRule::ReportedBox},
                       .heldHint = a::kHandWorking,
                       .heldHintLoops = false,
                       .grabEndsTouchDown = true},
              .target = t.head,
              .progress = {.soundEvery = 30,
                           .sound = a::kRubbing,
                           // Each blob grows a little more than the one before it.
                           .step =
                               [&t](int) {
                                   // One scale is shared by the six blobs and raised before each
                                   // is set, so a step adds 0.006 in all. From 0.4, one step gives
                                   // the blobs 0.401 to 0.406, and about 100 steps reach the 1.0
                                   // that ends the stage.
                                   for (rt::Node* foam : t.foam) {
                                       t.foamScale =
                                           static_cast<float>(static_cast<double>(t.foamScale) + 0.001);
                                       foam->setScale(t.foamScale);
                                   }
                               },
                           .done = [&t](int) { return t.foamScale >= 1.0f; }},
              .hint = a::kHandReady,
              .timeline = t.timeline,
              .grabbed = [this] { stageClick(); },
              .react =
                  [this, &t] {
                      // Scale 0 makes the hand vanish at once, while its node still carries the
                      // sequence that returns it, gives the reward and opens the next stage.
                      t.hand->setScale(0);
                      playEffect(a::kWellDone, false);
                      run(t.hand, sequence(backToRest(), reward(), hide(), openNext()));
                  }});
}

void GamePlaySceneSpa::addMaskStage(Treatment& t) {
    rt::Timeline* tl = t.timeline;
    rubStage({.words = {"sponge", "face"},
              .tool = {.node = t.sponge,
                       .rest = kSpongeRest,
                       .follow = Follow::ScenePoint,
                       .grab = {.rule = HitRule::ReportedBox},
                       .heldPicture = a::kSpongeHeldPicture,
                       .restPicture = a::kSpongePicture,
                       .grabHint = a::kMaskWorking,
                       .heldHint = a::kSponging,
                       .heldHintLoops = false,
                       .heldHintEveryMove = true,
                       .grabEndsTouchDown = true,
                       // Let go early, the sponge stays where it is; the (by now invisible) hand goes to
                       // the sponge's rest before the hint shows again.
                       .goesBack = t.hand},
              .target = t.face,
              .progress = {.soundEvery = 30,
                           .sound = a::kRubbing,
                           .step =
                               [&t](int) {
                                   // The sum is an int, so 255 + 1 is capped at 255 and does not
                                   // wrap round to 0. A mask starting at 0 needs 251 steps to pass
                                   // the limit of 250.
                                   t.mask->setOpacity(
                                       static_cast<uint8_t>(std::min(255, t.mask->getOpacity() + 1)));
                               },
                           .done = [&t](int) { return t.mask->getOpacity() > 250; }},
              .hint = a::kMaskReady,
              .timeline = tl,
              .grabbed = [this] { stageClick(); },
              .missed = [tl] { tl->play(a::kSponging, false); },
              .react =
                  [this, &t] {
                      // The stage ends at opacity 251, so the last bit is filled in here.
                      t.mask->setOpacity(255);
                      // The sponge may still show its held picture at this point. If the node is
                      // not a sprite, the cast gives null and the picture is left alone.
                      if (auto* sprite = dynamic_cast<rt::Sprite*>(t.sponge))
                          sprite->setTexture(a::kSpongePicture);
                      playEffect(a::kWellDone, false);
                      run(t.sponge, sequence(backToRest(), reward(), openNext()));
                  }});
}
