/*
 * Plays cake making as a fixed chain of taps, from four ingredients and two eggs through stirring,
 * baking, cream and cutting to the topping. buildStages loads the clock and egg timelines and
 * registers sixteen stages in playing order; introduction relies on that and opens the first. Each
 * tap's reaction runs a sequence of animations, sounds and waits that opens the next stage, or,
 * for the topping, calls levelUp. The scene, the girl, the clock and each egg have separate
 * timelines, so their animations can overlap.
 */
#include "activities/cake/GamePlaySceneCackMake.h"

#include "activities/cake/CakeAssets.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = cakeAssets;

GamePlaySceneCackMake::GamePlaySceneCackMake() : ActivityScene(activityRow(kClassName)) {}
GamePlaySceneCackMake::~GamePlaySceneCackMake() = default;

// Needs buildStages to have run, since it uses clockTimeline_ and first_. The first container
// opens only after the opening wait and the start of the voice line.
void GamePlaySceneCackMake::introduction() {
    rt::Timeline* girl = girlTimeline();
    rt::Timeline* clock = clockTimeline_.get();
    run(this, sequence(wait(5), anim(girl, a::kBreathing, true), anim(clock, a::kTime, true),
                       sound(a::kStart), open(first_)));
}

// The order of the calls is the order of play. The timelines come first because addEggStage takes
// a raw pointer from eggTimelines_, which would still be null otherwise.
void GamePlaySceneCackMake::buildStages() {
    rt::Node* root = sceneRoot();
    clock_ = rt::SceneFile::node(root, a::kClock);
    clockTimeline_ = rt::SceneFile::loadTimeline(a::kClockFile);
    clockTimeline_->startOn(clock_);
    for (int e = 0; e < 2; ++e) {
        eggTimelines_[e] = rt::SceneFile::loadTimeline(a::kEggFile);
        eggTimelines_[e]->startOn(rt::SceneFile::node(root, a::kEggs[e]));
    }
    for (int c = 0; c < 4; ++c)
        addContainerStages(c);
    for (int e = 0; e < 2; ++e)
        addEggStage(e);
    addKitchenStages();
}

// Registers two stages on the same node, pour and return, so each container is tapped twice before
// the next one opens.
void GamePlaySceneCackMake::addContainerStages(int c) {
    // The voice line while each ingredient is poured; the last one has none.
    static constexpr std::string_view kPourVoice[] = {a::kAddFlour, a::kAddFlour, a::kAddSugar, {}};
    // Both this table and the voices are static, so the reactions can use them after this method
    // has returned without capturing them.
    static constexpr std::string_view kWhat[] = {"flour", "flour", "sugar", "milk"};
    rt::Node* container = rt::SceneFile::node(sceneRoot(), a::kContainers[c]);
    rt::Timeline* girl = girlTimeline();

    // Picked up and poured: the second half opens only when the pouring is over.
    const StageId pour = tapStage(
        {.words = {kWhat[c]}, .node = container, .hint = a::kReady.name(c), .react = [this, c, container] {
             stageClick();
             // The milk, c = 3, has no voice line and puts a null step in the sequence instead.
             // The wait holds back openNext while flour_<c> plays.
             run(container,
                 sequence(anim(a::kFlour.name(c)), kPourVoice[c].empty() ? nullptr : sound(kPourVoice[c]),
                          wait(2.16), openNext()));
         }});
    // Only this stage is opened by name, from introduction; the later ones are reached through
    // openNext.
    if (c == 0) first_ = pour;
    // Put back while the girl looks round; the first container's return is silent.
    tapStage({.words = {kWhat[c]},
              .node = container,
              .hint = a::kReadyAgain.name(c),
              .react = [this, c, container, girl] {
                  if (c != 0) stageClick();
                  // The two waits add up to 5 before the next stage opens. "back" replaces the
                  // girl's looping "breathing", so the last step starts it again.
                  run(container,
                      sequence(anim(a::kGo.name(c)), anim(girl, a::kBack), wait(2), sound(a::kPour), wait(3),
                               openNext(), anim(girl, a::kBreathing, true)));
              }});
}

// Egg e uses the scene animations numbered 4 + e, after those of the four containers: egg 1 has
// ready_5, pause_5 and flour_5.
void GamePlaySceneCackMake::addEggStage(int e) {
    rt::Node* egg = rt::SceneFile::node(sceneRoot(), a::kEggs[e]);
    rt::Timeline* shell = eggTimelines_[e].get();
    tapStage({.words = {"egg"}, .node = egg, .hint = a::kReady.name(4 + e), .react = [this, e, shell] {
                  sceneTimeline()->play(a::kPauseEgg[e], false);
                  stageClick();
                  // The part common to both eggs. The scene timeline moves the egg while the
                  // shell's own timeline breaks and is taken away; the waits, 4.82 in all, keep
                  // the two in step.
                  auto cracked = sequence(anim(a::kFlour.name(4 + e)), wait(1), anim(shell, a::kBreak),
                                          sound(a::kEggCrack), wait(2.16), anim(shell, a::kTake),
                                          sound(a::kWhenEggCrack), wait(1.66));
                  // The second egg ends the ingredients, so it also plays "out" and waits another
                  // 1.66 before the spoon opens.
                  if (e == 0)
                      run(this, sequence(std::move(cracked), openNext()));
                  else
                      run(this, sequence(std::move(cracked), anim(a::kOut), sound(a::kToBasket), wait(1.66),
                                         openNext()));
              }});
}

// Has to run after the containers and eggs are registered, as these six stages continue both the
// chain and the hint numbers, from 6 to 11.
void GamePlaySceneCackMake::addKitchenStages() {
    rt::Node* root = sceneRoot();
    // Stirring, then the bowl goes into the oven.
    tapStage({.words = {"spoon"},
              .node = rt::SceneFile::node(root, a::kSpoon),
              .hint = a::kReady.name(6),
              .react = [this] {
                  stageClick();
                  // The voice line and the stirring sound start together, with no wait between
                  // them; the 5.5 after them covers the stirring before "oven_in" begins.
                  run(this, sequence(anim(a::kFlour.name(6)), sound(a::kMixWithSpoon), sound(a::kMixBySpoon),
                                     wait(5.5), anim(a::kOvenIn), sound(a::kToBasket), wait(1), openNext()));
              }});
    // The oven's two buttons sound like an oven instead of the click.
    tapStage({.words = {"oven start"},
              .node = rt::SceneFile::node(root, a::kOvenButtons[0]),
              .hint = a::kReady.name(7),
              .react = [this] {
                  playEffect(a::kOvenButton, false);
                  playEffect(a::kOvenDoor, false);
                  run(this, sequence(anim(a::kFlour.name(7)), sound(a::kOvenSound), wait(6.5), openNext()));
              }});
    tapStage({.words = {"oven open"},
              .node = rt::SceneFile::node(root, a::kOvenButtons[1]),
              .hint = a::kReady.name(8),
              .react = [this] {
                  playEffect(a::kOvenButton, false);
                  run(this, sequence(anim(a::kBackOut), sound(a::kToBasket), wait(4.5), openNext()));
              }});
    tapStage({.words = {"cream"},
              .node = rt::SceneFile::node(root, a::kCone),
              .hint = a::kReady.name(9),
              .react = [this] {
                  stageClick();
                  // The knife's stage opens before the cutting line starts, so the child can
                  // already cut while it is spoken.
                  run(this, sequence(anim(a::kCream), wait(7.16), openNext(), sound(a::kWhileCutting)));
              }});
    tapStage({.words = {"knife"},
              .node = rt::SceneFile::node(root, a::kKnife),
              .hint = a::kReady.name(10),
              .react = [this] {
                  stageClick();
                  run(this, sequence(anim(a::kCut), wait(6.16), openNext()));
              }});
    tapStage({.words = {"berry"},
              .node = rt::SceneFile::node(root, a::kTopping),
              .hint = a::kReady.name(11),
              .react = [this] {
                  stageClick();
                  // The last stage: levelUp takes the place of openNext, after a wait of 3.3 that
                  // leaves time for the closing voice line.
                  run(this, sequence(anim(a::kTop), wait(1.5), sound(a::kCakeDone), wait(3.3), levelUp()));
              }});
}
