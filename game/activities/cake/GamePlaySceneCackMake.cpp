#include "activities/cake/GamePlaySceneCackMake.h"

#include "activities/cake/CakeAssets.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = cakeAssets;

namespace {
std::string str(std::string_view s) {
    return std::string(s);
}
} // namespace

GamePlaySceneCackMake::GamePlaySceneCackMake() : ActivityScene(kTraits) {}
GamePlaySceneCackMake::~GamePlaySceneCackMake() = default;

void GamePlaySceneCackMake::buttonClick() {
    playEffect(str(a::kClick), false);
}

void GamePlaySceneCackMake::introduction() {
    rt::Timeline* girl = girlTimeline();
    rt::Timeline* clock = clockTimeline_.get();
    run(this, sequence(wait(5), anim(girl, str(a::kBreathing), true), anim(clock, str(a::kTime), true),
                       sound(a::kStart), open(0, a::kReady.name(0))));
}

void GamePlaySceneCackMake::buildStages() {
    rt::Node* root = sceneRoot();
    clock_ = rt::SceneFile::node(root, a::kClock);
    clockTimeline_ = rt::SceneFile::loadTimeline(str(a::kClockFile));
    clockTimeline_->startOn(clock_);
    for (int e = 0; e < 2; ++e) {
        eggTimelines_[e] = rt::SceneFile::loadTimeline(str(a::kEggFile));
        eggTimelines_[e]->startOn(rt::SceneFile::node(root, a::kEggs[e]));
    }
    for (int c = 0; c < 4; ++c)
        addContainerStages(c);
    for (int e = 0; e < 2; ++e)
        addEggStage(e);
    addKitchenStages();
}

void GamePlaySceneCackMake::addContainerStages(int c) {
    // The voice line while each ingredient is poured; the last one has none.
    static constexpr std::string_view kPourVoice[] = {a::kAddFlour, a::kAddFlour, a::kAddSugar, {}};
    rt::Node* container = rt::SceneFile::node(sceneRoot(), a::kContainers[c]);
    rt::Timeline* girl = girlTimeline();
    const int first = 2 * c;

    // Picked up and poured: the second half opens only when the pouring is over.
    tapStage(container, [this, c, container, first] {
        buttonClick();
        run(container,
            sequence(anim(a::kFlour.name(c)), kPourVoice[c].empty() ? nullptr : sound(kPourVoice[c]),
                     wait(2.16), open(first + 1, a::kReadyAgain.name(c))));
    });
    // Put back while the girl looks round; the first container's return is silent.
    tapStage(container, [this, c, container, first, girl] {
        if (c != 0) buttonClick();
        run(container,
            sequence(anim(a::kGo.name(c)), anim(girl, str(a::kBack)), wait(2), sound(a::kPour), wait(3),
                     open(first + 2, a::kReady.name(c + 1)), anim(girl, str(a::kBreathing), true)));
    });
}

void GamePlaySceneCackMake::addEggStage(int e) {
    rt::Node* egg = rt::SceneFile::node(sceneRoot(), a::kEggs[e]);
    rt::Timeline* shell = eggTimelines_[e].get();
    const int stage = 8 + e;
    tapStage(egg, [this, e, stage, shell] {
        sceneTimeline()->play(str(a::kPauseEgg[e]), false);
        buttonClick();
        auto cracked =
            sequence(anim(a::kFlour.name(4 + e)), wait(1), anim(shell, str(a::kBreak)), sound(a::kEggCrack),
                     wait(2.16), anim(shell, str(a::kTake)), sound(a::kWhenEggCrack), wait(1.66));
        if (e == 0)
            run(this, sequence(std::move(cracked), open(stage + 1, a::kReady.name(5))));
        else
            run(this, sequence(std::move(cracked), anim(str(a::kOut)), sound(a::kToBasket), wait(1.66),
                               open(stage + 1, a::kReady.name(6))));
    });
}

void GamePlaySceneCackMake::addKitchenStages() {
    rt::Node* root = sceneRoot();
    // Stirring, then the bowl goes into the oven.
    tapStage(rt::SceneFile::node(root, a::kSpoon), [this] {
        buttonClick();
        run(this, sequence(anim(a::kFlour.name(6)), sound(a::kMixWithSpoon), sound(a::kMixBySpoon), wait(5.5),
                           anim(str(a::kOvenIn)), sound(a::kToBasket), wait(1), open(11, a::kReady.name(7))));
    });
    // The oven's two buttons sound like an oven instead of the click.
    tapStage(rt::SceneFile::node(root, a::kOvenButtons[0]), [this] {
        playEffect(str(a::kOvenButton), false);
        playEffect(str(a::kOvenDoor), false);
        run(this,
            sequence(anim(a::kFlour.name(7)), sound(a::kOvenSound), wait(6.5), open(12, a::kReady.name(8))));
    });
    tapStage(rt::SceneFile::node(root, a::kOvenButtons[1]), [this] {
        playEffect(str(a::kOvenButton), false);
        run(this,
            sequence(anim(str(a::kBackOut)), sound(a::kToBasket), wait(4.5), open(13, a::kReady.name(9))));
    });
    tapStage(rt::SceneFile::node(root, a::kCone), [this] {
        buttonClick();
        run(this, sequence(anim(str(a::kCream)), wait(7.16), open(14, a::kReady.name(10)),
                           sound(a::kWhileCutting)));
    });
    tapStage(rt::SceneFile::node(root, a::kKnife), [this] {
        buttonClick();
        run(this, sequence(anim(str(a::kCut)), wait(6.16), open(15, a::kReady.name(11))));
    });
    tapStage(rt::SceneFile::node(root, a::kTopping), [this] {
        buttonClick();
        run(this, sequence(anim(str(a::kTop)), wait(1.5), sound(a::kCakeDone), wait(3.3), levelUp()));
    });
}
