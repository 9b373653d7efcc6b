/*
 * Runs the planting activity as a chain of stages: tapping tools to dig, plough, sow, water and
 * cut, dragging two bad crops into the basket, calling the rain, cutting again and dragging in
 * five fresh crops. buildStages looks up the nodes and registers the stages in playing order. Each
 * reaction ends by opening the next stage, except the last crop's, which brings the level-up
 * popup. introduction uses the nodes, the waves' timeline and the first stage's id, so buildStages
 * has to come first.
 */
#include "activities/planting/GamePlayScenePlanting.h"

#include "scene/SceneFile.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = plantingAssets;

namespace {
// Where each crop goes back to when it is let go away from the basket (the root's space, the scene's).
constexpr rt::Vec2 kBadCropRest[] = {{406.75f, 276.01f}, {293.76f, 207.97f}};
// Entry k belongs to crops_[k], so this list must keep the order of kCrops.
constexpr rt::Vec2 kCropRest[] = {
    {489.66f, 322.99f}, {307.58f, 311.61f}, {407.41f, 275.35f}, {295.8f, 205.93f}, {484.06f, 213.9f}};
// A crop dropped into the basket: a falling picture starts this far above its place and falls back.
constexpr rt::Vec2 kFallFrom = {0, 100};
} // namespace

GamePlayScenePlanting::GamePlayScenePlanting() : ActivityScene(activityRow(kClassName)) {}
GamePlayScenePlanting::~GamePlayScenePlanting() = default;

void GamePlayScenePlanting::introduction() {
    runStagePopup(first_);
    // The falling pictures are shown again when the basket comes in, and crops 2 and 3 when the
    // rain is called. The array is copied into the call, which runs 12 seconds after this method
    // has returned.
    rt::Node* hidden[] = {falling_[0], falling_[1], crops_[2], crops_[3]};
    run(this,
        sequence(wait(12), sound(a::kStart), anim(wavesTimeline_.get(), a::kWavesMove, true), call([hidden] {
                     for (rt::Node* n : hidden)
                         n->setVisible(false);
                 })));
    rt::Timeline* girl = girlTimeline();
    // Alternates the two animations for as long as the scene runs, with a wait of 2.5 seconds
    // after each.
    loopForever(sequence(anim(girl, a::kWater), wait(2.5), anim(girl, a::kBreathing), wait(2.5)));
}

void GamePlayScenePlanting::buildStages() {
    rt::Node* root = sceneRoot();
    wavesTimeline_ = rt::SceneFile::loadTimeline(a::kWavesFile);
    // Bound to its node here, so that introduction only has to play the loop.
    wavesTimeline_->startOn(rt::SceneFile::node(root, a::kWaves));
    basket_ = rt::SceneFile::node(root, a::kBasket);
    for (int f = 0; f < 2; ++f)
        falling_[f] = rt::SceneFile::node(root, a::kFalling[f]);
    for (int k = 0; k < 5; ++k)
        crops_[k] = rt::SceneFile::node(root, a::kCrops[k]);

    // The order of these calls is the order of play. The rain stages must stay ahead of the crop
    // stages, because they bring back crops 2 and 3 and the basket.
    addFieldStages();
    addCutStage();
    addBadCropStage(0);
    addBadCropStage(1);
    addRainStages();
    for (int k = 0; k < 5; ++k)
        addCropStage(k);
}

// Registers a tap on button b, which also picks the word from kWhat. A button may serve several
// stages, as the scissors do. The steps come as a function called at the tap, so the actions are
// built only then and anything else in the function also happens at that moment.
void GamePlayScenePlanting::tapButton(int b, std::string_view hint, std::function<ActionPtr()> steps) {
    static constexpr std::string_view kWhat[] = {"dig", "plough", "seeds", "water", "scissors", "rain"};
    rt::Node* button = rt::SceneFile::node(sceneRoot(), a::kButtons[b]);
    const StageId id = tapStage({.words = {kWhat[b]},
                                 .node = button,
                                 .hint = hint,
                                 .react = [this, button, steps = std::move(steps)] {
                                     stageClick();
                                     run(button, steps());
                                 }});
    // Negative means no stage has been registered yet, so only the first tap stage, the first
    // digging, is kept for the popup in introduction.
    if (first_ < 0) first_ = id;
}

void GamePlayScenePlanting::addFieldStages() {
    // Dug twice with the first tool, ploughed twice with the second.
    tapButton(0, a::kDig0Ready, [this] {
        // The waits add up to 0.5 + 1 + 4.83 = 6.33 seconds before the next stage opens; the
        // second digging and both ploughings take 5.33.
        return sequence(wait(0.5), anim(a::kDig0), wait(1), sound(a::kDig), wait(4.83), openNext());
    });
    tapButton(0, a::kDig1Ready, [this] {
        return sequence(wait(0.5), anim(a::kDig1), wait(1), sound(a::kDig), wait(3.83), openNext());
    });
    tapButton(1, a::kPlough0Ready, [this] {
        return sequence(wait(0.5), anim(a::kPlough0), wait(1), sound(a::kDig), wait(3.83), openNext());
    });
    tapButton(1, a::kPlough1Ready, [this] {
        return sequence(wait(0.5), anim(a::kPlough1), wait(1), sound(a::kDig), wait(3.83), openNext());
    });
    tapButton(2, a::kSeedReady, [this] {
        // Five pouring sounds, one second apart, then 1.83 seconds of rest before the water
        // button's turn.
        return sequence(wait(0.5), anim(a::kSeed), sound(a::kWhenSeedsAdd), sound(a::kSeedPouring), wait(1),
                        sound(a::kSeedPouring), wait(1), sound(a::kSeedPouring), wait(1),
                        sound(a::kSeedPouring), wait(1), sound(a::kSeedPouring), wait(1.83), openNext());
    });
    // Watered, the crops grow, and the basket comes for them.
    rt::Node* falling = falling_[0];
    // The falling picture appears one second after the basket starts to come in, ready for the
    // first bad crop.
    tapButton(3, a::kWaterReady, [this, falling] {
        return sequence(wait(0.5), anim(a::kPlant), sound(a::kWaterThePlants), wait(2), sound(a::kShowCrops),
                        wait(2), sound(a::kShowCrops), wait(2), sound(a::kShowCrops), wait(2.5),
                        sound(a::kAllGrown), anim(a::kBasketIn), sound(a::kApply), wait(1),
                        call([falling] { falling->setVisible(true); }), openNext());
    });
}

void GamePlayScenePlanting::addCutStage() {
    tapButton(4, a::kCut0Ready, [this] {
        return sequence(wait(0.5), anim(a::kCut0), sound(a::kCropNotOk), wait(0.83), sound(a::kScissor),
                        wait(1), sound(a::kScissor), wait(1.17), openNext());
    });
}

void GamePlayScenePlanting::addBadCropStage(int b) {
    rt::Node* crop = rt::SceneFile::node(sceneRoot(), a::kBadCrops[b]);
    rt::Node* falling = falling_[0];
    dragStage({
        .words = {"bad crop", "basket"},
        .tool = {.node = crop,
                 .rest = kBadCropRest[b],
                 .heldHint = a::kBadWorking[b],
                 .heldHintLoops = false,
                 .grabEndsTouchDown = true},
        .target = basket_,
        .hint = a::kBadHints[b],
        .grabbed = [this] { stageClick(); },
        .react =
            [this, b, crop, falling] {
                // Shrinks the dropped crop out of sight at once; the falling picture takes its
                // place.
                crop->setScale(0);
                ActionPtr fall = fallInto(falling, kFallFrom, 0.5, 1.0);
                // Runs beside the fall on the same node, so the basket's hit animation starts half
                // a second after the drop without holding up the fall.
                run(falling, sequence(wait(0.5), anim(a::kBasketHit), sound(a::kApply)));
                if (b == 0) {
                    // The basket stays for the second bad crop. The return matters: fall has been
                    // moved from and must not be used again below.
                    run(falling, sequence(std::move(fall), reward(), wait(0.5), openNext()));
                    return;
                }
                // The second bad crop is the last: the basket goes away before the rain is called.
                run(falling, sequence(std::move(fall), reward(), wait(0.5),
                                      call([falling] { falling->setVisible(false); }), anim(a::kBasketOut),
                                      sound(a::kApply), wait(1), openNext()));
            },
    });
}

void GamePlayScenePlanting::addRainStages() {
    rt::Node* grown[] = {crops_[3], crops_[2]};
    // The two crops appear at the tap itself, before the half second that precedes the rain
    // animation.
    tapButton(5, a::kCloudReady, [this, grown] {
        for (rt::Node* n : grown)
            n->setVisible(true);
        return sequence(wait(0.5), anim(a::kRain), sound(a::kRainStart), wait(2), sound(a::kRaining), wait(4),
                        sound(a::kRaining), wait(4), openNext());
    });
    rt::Node* falling = falling_[1];
    // The scissors button again, with another hint and animation. Five cutting sounds match the
    // five crops; then the basket comes back, and the second falling picture is shown a second
    // later.
    tapButton(4, a::kCut1Ready, [this, falling] {
        return sequence(wait(0.5), anim(a::kCut1), wait(1.16), sound(a::kScissor), wait(1.5),
                        sound(a::kScissor), wait(1.5), sound(a::kScissor), wait(2), sound(a::kScissor),
                        wait(1.66), sound(a::kScissor), wait(1.34), anim(a::kBasketIn1), wait(1),
                        call([falling] { falling->setVisible(true); }), openNext());
    });
}

// Fresh crops share falling_[1], as the bad ones share falling_[0].
void GamePlayScenePlanting::addCropStage(int k) {
    rt::Node* crop = crops_[k];
    rt::Node* falling = falling_[1];
    dragStage({
        .words = {"carrot", "basket"},
        // Let go away from the basket, a fresh crop rests a moment before its hint comes back.
        .tool = {.node = crop,
                 .rest = kCropRest[k],
                 .pauseAfterBack = 0.2,
                 .heldHint = a::kCropWorking.name(k),
                 .heldHintLoops = false},
        .target = basket_,
        .hint = a::kCropHint.name(k),
        .grabbed = [this] { stageClick(); },
        .react =
            [this, k, crop, falling] {
                crop->setScale(0);
                // Used by just one of the two branches below. Crops 0 to 3 open the next stage
                // half a second after the reward; crop 4 waits 0.5 + 1.5 = 2 seconds and then
                // brings the popup.
                ActionPtr fall = fallInto(falling, kFallFrom, 0.5, 1.0);
                // The scale is set to zero a second time just before the hit animation, so the
                // crop is out of sight then even if it was given a size again in the meantime.
                run(falling, sequence(wait(0.5), call([crop] { crop->setScale(0); }),
                                      anim(a::kCropHit.name(k)), sound(a::kApply)));
                // Only the fifth crop's own drop ends the activity, so the popup comes once however
                // quickly the last two crops are dropped.
                if (k < 4)
                    run(falling, sequence(std::move(fall), reward(), wait(0.5), openNext()));
                else
                    run(falling, sequence(std::move(fall), reward(), wait(0.5), wait(1.5), levelUp()));
            },
    });
}
