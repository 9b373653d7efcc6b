/*
 * Builds one layer from a scene file and plays three timelines on it: the whole scene's, the
 * girl's and the board's. init() loads them and binds each to its node;
 * onEnterTransitionDidFinish() starts them, so it relies on init() having succeeded.
 */
#include "demos/AssetDemo.h"

#include "action/Actions.h"
#include "activities/frame/FrameAssets.h"
#include "base/SceneFactory.h"
#include "frontend/LevelUpAssets.h"
#include "scene/Button.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

using namespace rt::actions;

namespace {
std::string str(std::string_view s) {
    return std::string(s);
}
} // namespace

AssetDemo::AssetDemo() = default;
AssetDemo::~AssetDemo() = default;

std::unique_ptr<rt::Scene> AssetDemo::createScene() {
    return createSceneWithLayer<AssetDemo>();
}

std::unique_ptr<AssetDemo> AssetDemo::create() {
    return createLayer<AssetDemo>();
}

bool AssetDemo::init() {
    if (!loadAd::init()) return false;
    namespace a = assetDemoAssets;
    auto root = rt::SceneFile::load(str(a::kFile));
    rt::Node* r = addChild(std::move(root));
    timeline_ = rt::SceneFile::loadTimeline(str(a::kFile));
    timeline_->startOn(r);

    rt::Node* girl = rt::SceneFile::node(r, a::kGirl);
    // The file name is read from the girl's node, so no second name has to be kept in step with
    // the scene file.
    girlTimeline_ = rt::SceneFile::loadTimeline(girl->getSourceFile());
    girlTimeline_->startOn(girl);

    rt::Node* board = rt::SceneFile::node(r, a::kBoard);
    boardTimeline_ = rt::SceneFile::loadTimeline(str(levelUpAssets::kFile));
    boardTimeline_->startOn(board);

    // The buttons answer with the click sound, so a person can try them.
    for (std::string_view name : {a::kHome, a::kNext})
        rt::SceneFile::node<rt::Button>(r, name)->setTouchHandler(
            [this](rt::Button*, rt::Button::Phase phase, const rt::Touch&) {
                if (phase == rt::Button::Phase::Up) playEffect(str(levelUpAssets::kClick), false);
            });
    return true;
}

void AssetDemo::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    girlTimeline_->play(str(frameAssets::kBreathing), true);
    timeline_->play(str(assetDemoAssets::kPulse), true);
    rt::Timeline* board = boardTimeline_.get();
    // The wait lasts as long as the enter animation, so the first star animation starts once the
    // board is in: with an enter of 1.2 s, after 1.2 s. Both play on the board's one timeline, so
    // they have to follow each other.
    runAction(sequence(call([board] { board->play(str(levelUpAssets::kEnter), false); }),
                       wait(board->duration(str(levelUpAssets::kEnter))),
                       call([board] { board->play(str(levelUpAssets::kStarAnimations[0]), false); })));
}
