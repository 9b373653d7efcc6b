/*
 * Runs the garden activity as a chain of tap, rub and drag stages. buildStages finds the nodes,
 * attaches the extra timelines and declares the stages in the order they are played; introduction
 * then opens the first one. Each reaction plays its animation and sounds as a timed sequence, and
 * an openNext in that sequence opens the stage declared after it, so moving a declaration changes
 * the course of the game. The last meal has no openNext and ends in the level-up instead. Nodes
 * are plain pointers shared by the stages, while the extra timelines are owned by timelines_.
 */
#include "activities/playground/GamePlaySceneModeling.h"

#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

#include <cstdlib>

using namespace rt::actions;
namespace a = playgroundAssets;

namespace {
// Rest positions: the sponge in scene coordinates, the brush and the plant tool in bg's.
constexpr rt::Vec2 kSpongeRest{284, 301};
constexpr rt::Vec2 kSpongeGone{200, 1100}; // off the top of the screen
// Both rest points are in the space of bg, the parent of the two tools, so they can't be compared
// with kSpongeRest directly.
constexpr rt::Vec2 kBrushRest{42.18f, 244.52f};
constexpr rt::Vec2 kPlantToolRest{46.18f, 151.52f};

// One wipe of a rubbing stage: a layer at 20 or less is clean; otherwise it loses one step of opacity.
bool wipedClean(rt::Node* layer) {
    // The test comes before the step, so a layer at 21 drops to 20 and still counts as dirty; the
    // next wipe finds 20 and reports it clean. From full opacity, 255, that makes 235 lowering
    // wipes and one more to finish. The layer is left faintly visible, and the stage's reaction
    // sets it to 0.
    if (layer->getOpacity() <= 20) return true;
    // Runs only above 20, so the subtraction can't go below zero.
    layer->setOpacity(layer->getOpacity() - 1);
    return false;
}
} // namespace

GamePlaySceneModeling::GamePlaySceneModeling() : ActivityScene(activityRow(kClassName)) {}
// Defined here, where Timeline.h is included, because destroying the unique_ptrs in timelines_
// needs the complete Timeline type.
GamePlaySceneModeling::~GamePlaySceneModeling() = default;

// Loads the timeline, hands its ownership to timelines_ and returns a plain pointer for later use.
// The pointer stays good when the vector grows, since only the unique_ptrs move and not the
// timelines they own. It must not be deleted by the caller.
rt::Timeline* GamePlaySceneModeling::attach(rt::Node* node, std::string_view file) {
    timelines_.push_back(rt::SceneFile::loadTimeline(file));
    timelines_.back()->startOn(node);
    return timelines_.back().get();
}

// --- Entry and introduction --------------------------------------------------------------------------------

void GamePlaySceneModeling::onEnter() {
    ActivityScene::onEnter();
    // Uses feedingGirl_, which findNodes sets, so the nodes must have been found by this point.
    // The two waits alone make one round last 15 seconds.
    loopForever(
        sequence(anim(feedingGirl_, a::kBreathing), wait(2), anim(feedingGirl_, a::kRingMove), wait(13)));
    pointingHand_->setVisible(true);
    // A sideways sway, 5 in x and 0 in y, unlike bobHint, which moves a node in y.
    shakeNode(pointingHand_, 5, 0, 0.2);
}

void GamePlaySceneModeling::introduction() {
    // Started once here and left running; the brush stage later only shows and hides this hand.
    shakeNode(hintHand_, 0, 5, 0.2);
    // first_ is -1 until declareRepairStages has stored the door's stage in it, so the stages have
    // to be built before this runs. The door is open at once, and the spoken start comes 5.5
    // seconds later.
    openStage(first_);
    run(this, sequence(wait(5.5), sound(a::kStart), call([this] { playEffect(a::kBirds, true); })));
}

// --- Stages ------------------------------------------------------------------------------------------------

void GamePlaySceneModeling::buildStages() {
    // Must come first: the stage declarations copy the node pointers as they are at that moment,
    // so a stage declared before this call would keep a null node.
    findNodes();
    declareRepairStages();
    declareToolStages();
    declarePlayStages();
}

void GamePlaySceneModeling::findNodes() {
    rt::Node* root = sceneRoot();
    auto n = [root](std::string_view path) { return rt::SceneFile::node(root, path); };
    bg_ = n(a::kBg);
    pointingHand_ = n(a::kPointingHand);
    door_ = n(a::kDoor);
    nutButton_ = n(a::kNutButton);
    showerButton_ = n(a::kShowerButton);
    brush_ = n(a::kBrush);
    plantTool_ = n(a::kPlantTool);
    plant_ = n(a::kPlant);
    hintHand_ = n(a::kHintHand);
    drops_ = n(a::kDrops);
    oldPaint_ = n(a::kOldPaint);
    paintParticle_ = n(a::kPaintParticle);
    sponge_ = n(a::kSponge);
    playButton_ = n(a::kPlayButton);
    feeding_ = n(a::kFeeding);
    // The bag and the hand are looked up from feeding_, not from the root. This matters for the
    // hand, because kFeedingHand and kPointingHand are the same string and only the starting node
    // tells them apart.
    bag_ = rt::SceneFile::node(feeding_, a::kBag);
    feedingHand_ = rt::SceneFile::node(feeding_, a::kFeedingHand);

    girlTimeline()->play(a::kBansari, true);
    secondGirlTimeline()->play(a::kBreathing, true);
    feedingTimeline_ = attach(feeding_, a::kFeedingFile);
    // The girl in the feeding corner gets a timeline of her own from the second girl's file,
    // separate from the one secondGirlTimeline() returns; onEnter drives it.
    feedingGirl_ = attach(rt::SceneFile::node(feeding_, a::kFeedingGirl), a::kSecondGirlFile);
    for (int k = 0; k < 2; ++k) {
        rt::Timeline* duck = attach(rt::SceneFile::node(feeding_, a::kDucks[k]), a::kDuckFile);
        duck->play(a::kDuckIdle, true);
        rt::Timeline* hen = attach(rt::SceneFile::node(feeding_, a::kHens[k]), a::kHenFile);
        hen->play(a::kHenIdle, true);
        // Both ducks and both hens idle, but only the first of each is remembered, since only that
        // pair eats. The second pair's timelines still live in timelines_.
        if (k == 0) duck_ = duck, hen_ = hen;
    }
}

// Builds an action and plays nothing yet: the sound and the burst come when the running sequence
// reaches it. The other methods here that return an ActionPtr work the same way.
ActivityScene::ActionPtr GamePlaySceneModeling::reward() {
    return call([this] {
        playEffect(a::kReward, false);
        burstEffect()->restart();
    });
}

void GamePlaySceneModeling::bobHint(rt::Node* node) {
    shakeNode(node, 0, 8, 0.2);
}

ActivityScene::ActionPtr GamePlaySceneModeling::bob(rt::Node* node) {
    return call([this, node] { bobHint(node); });
}

ActivityScene::ActionPtr GamePlaySceneModeling::stopEffects() {
    return call([this] { stopAllEffect(); });
}

ActivityScene::ActionPtr GamePlaySceneModeling::pointAtBag() {
    return call([this] {
        feedingHand_->setVisible(true);
        // Hidden at each meal, the hand keeps bobbing: a second bobbing would add to the first, and
        // stopping one midway would leave the hand off its place.
        if (feedingHand_->getNumberOfRunningActions() == 0) bobHint(feedingHand_);
    });
}

void GamePlaySceneModeling::declareRepairStages() {
    first_ = tapStage({.words = {"door"}, .node = door_, .react = [this] {
                           pointingHand_->setVisible(false);
                           sceneTimeline()->play(a::kDoorPlaced, false);
                           playEffect(a::kClick, false);
                           // Opens the first nut stage and starts the nut button bobbing. That one
                           // bobbing serves all four nuts and is stopped at the fourth.
                           run(this, sequence(wait(1), sound(a::kNutsVoice), openNext(),
                                              anim(a::kNutCome.name(1)), bob(nutButton_)));
                       }});
    // Four nuts, one tap each; the nut button comes back for the next one.
    for (int nut = 1; nut <= 4; ++nut)
        tapStage({.words = {"nut"}, .node = nutButton_, .react = [this, nut] {
                      if (nut == 1) playEffect(a::kClick, false);
                      // Only the last nut ends the bobbing begun after the door. Stopping it
                      // earlier would leave the button still for the remaining nuts, as nothing
                      // starts it again.
                      if (nut == 4) nutButton_->stopAllActions();
                      nutButton_->setVisible(false);
                      sceneTimeline()->play(a::kNutFix.name(nut), false);
                      // The first nut's click was played above and its voice came after the door,
                      // so only nuts 2 to 4 play both here.
                      if (nut > 1) {
                          playEffect(a::kNutsVoice, false);
                          playEffect(a::kClick, false);
                      }
                      // The part shared by all four nuts. It is moved into whichever branch runs,
                      // so it can be used only once.
                      auto fixed = sequence(wait(2.67), sound(a::kAppliedVoice), reward());
                      // After nut 2, for example, "nut2Fix" plays, the reward follows, the next
                      // nut stage opens and "nut3Come" brings the button back. Nut 4 has no
                      // successor in the family, which ends at 4, so it starts the shower button's
                      // bobbing and opens the shower.
                      if (nut < 4)
                          run(this, sequence(std::move(fixed), openNext(), anim(a::kNutCome.name(nut + 1)),
                                             call([this] { nutButton_->setVisible(true); })));
                      else
                          run(this, sequence(std::move(fixed), call([this] { nutButton_->setVisible(true); }),
                                             bob(showerButton_), openNext()));
                  }});
    tapStage({.words = {"shower"}, .node = showerButton_, .react = [this] {
                  // Loops until stopEffects five seconds later. That stop has to stand before
                  // reward in the sequence, or it would cut off the reward sound as well.
                  playEffect(a::kShowerSound, true);
                  showerButton_->stopAllActions();
                  sceneTimeline()->play(a::kShower, false);
                  playEffect(a::kSelect, false);
                  playEffect(a::kJump, false);
                  run(this, sequence(wait(5), stopEffects(), reward(), sound(a::kJump), anim(a::kSpongeCome),
                                     openNext(), bob(sponge_)));
              }});
}

void GamePlaySceneModeling::declareToolStages() {
    // The sponge wipes the drops off the door, the brush the old paint; progress stays when let go.
    rubStage(
        {.words = {"sponge", "water drops"},
         .tool = {.node = sponge_, .rest = kSpongeRest, .backSeconds = 0.5, .follow = Follow::ScenePoint},
         .target = door_,
         .progress = {.soundEvery = 20,
                      .sound = a::kRubSound,
                      .done = [this](int) { return wipedClean(drops_); }},
         .grabbed = [this] { playEffect(a::kSelect, false); },
         .rested = [this] { bobHint(sponge_); },
         .react =
             [this] {
                 // Silences the rubbing before the reward sound starts; in the other order the
                 // reward would be stopped too.
                 stopAllEffect();
                 playEffect(a::kReward, false);
                 burstEffect()->restart();
                 // wipedClean stops at 20, so the last trace of the drops is removed here.
                 drops_->setOpacity(0);
                 // The sponge is finished with, so it leaves the screen instead of going back to
                 // its rest place. The brush stage opens only after that one-second move.
                 run(sponge_, sequence(moveTo(1, kSpongeGone), openNext(), bob(brush_)));
             }});
    rubStage({.words = {"brush", "old paint"},
              .tool = {.node = brush_, .rest = kBrushRest, .backSeconds = 0.5},
              .target = door_,
              .progress = {.soundEvery = 20,
                           .sound = a::kRubSound,
                           .step = [this](int) { hintHand_->setVisible(false); },
                           .done = [this](int) { return wipedClean(oldPaint_); }},
              .grabbed =
                  [this] {
                      // The hint hand shows from the moment the brush is taken until the first
                      // rubbing step hides it, or until the brush is let go. The paint particles
                      // stay for as long as the brush is held.
                      hintHand_->setVisible(true);
                      playEffect(a::kSelect, false);
                      paintParticle_->setVisible(true);
                  },
              .missed =
                  [this] {
                      hintHand_->setVisible(false);
                      paintParticle_->setVisible(false);
                  },
              .rested = [this] { bobHint(brush_); },
              .react =
                  [this] {
                      stopAllEffect();
                      playEffect(a::kReward, false);
                      burstEffect()->restart();
                      playEffect(a::kPaintDone, false);
                      paintParticle_->setVisible(false);
                      oldPaint_->setOpacity(0);
                      // Unlike the sponge, the brush goes back to its place before the plant stage
                      // opens.
                      run(brush_, sequence(backToRest(), openNext(), bob(plantTool_)));
                  }});
    dragStage({.words = {"plant", "plant place"},
               .tool = {.node = plantTool_, .rest = kPlantToolRest, .backSeconds = 0.5},
               .target = plant_,
               .grabbed =
                   [this] {
                       playEffect(a::kSelect, false);
                       plant_->setOpacity(120); // where it goes
                   },
               .rested = [this] { bobHint(plantTool_); },
               .react =
                   [this] {
                       // Undoes the faint preview set when the tool was grabbed, and the tool
                       // itself is made invisible, as if it had turned into the plant.
                       plant_->setOpacity(255);
                       plantTool_->setOpacity(0);
                       playEffect(a::kPlantApplied, false);
                       run(this, sequence(wait(0.5), reward(), anim(a::kSecondPartCome), wait(2),
                                          anim(a::kPlayReady, true), openNext()));
                   }});
}

void GamePlaySceneModeling::declarePlayStages() {
    // Three rides, each 7 s long.
    for (int ride = 0; ride < 3; ++ride)
        tapStage({.words = {"ride"}, .node = playButton_, .react = [this, ride] {
                      sceneTimeline()->play(a::kPlaying, false);
                      playEffect(a::kSelect, false);
                      // Looped, so each ride has to end with stopEffects after its 7 seconds,
                      // placed before any sound that should still be heard.
                      playEffect(a::kRide, true);
                      // Rides 0 and 1 bring the ride button back for another turn. Ride 2 brings
                      // in the feeding corner and opens the first meal with the hand over the bag.
                      if (ride < 2)
                          run(this, sequence(wait(7), stopEffects(), reward(), anim(a::kPlayReady, true),
                                             openNext()));
                      else
                          run(this, sequence(wait(7), stopEffects(), anim(a::kFeedingCome), wait(1),
                                             sound(a::kHen), reward(), openNext(), pointAtBag()));
                  }});
    // The feed bag is tested in the feeding corner's own space, against the scene point as it is.
    const Hit inFeeding{.rule = HitRule::ReportedBox};
    for (int meal = 0; meal < 4; ++meal) {
        // Meals 0 and 1 feed the hen, 2 and 3 the duck.
        const bool hen = meal < 2;
        tapStage({.words = {"feed bag"}, .node = bag_, .hit = inFeeding, .react = [this, meal, hen] {
                      feedingHand_->setVisible(false);
                      playEffect(a::kSelect, false);
                      // Two timelines take part in a meal: the feeding corner's own plays the
                      // pouring animation named for the bird, and the bird's plays kEating a
                      // second later, looped until its idle animation replaces it.
                      feedingTimeline_->play(hen ? a::kHenEat : a::kDuckEat, false);
                      if (hen) playEffect(a::kHen, false);
                      rt::Timeline* bird = hen ? hen_ : duck_;
                      const std::string_view idle = hen ? a::kHenIdle : a::kDuckIdle;
                      auto eats = sequence(wait(1), sound(a::kEat), anim(bird, a::kEating, true), wait(1));
                      // The first meal of each bird is handled alike. Meal 1 adds the hen's sound
                      // before the duck's turn. Meal 3 falls to the default, where levelUp takes
                      // the place of openNext and pointAtBag.
                      switch (meal) {
                      case 0:
                      case 2:
                          run(this, sequence(std::move(eats), reward(), anim(bird, idle, true), openNext(),
                                             pointAtBag()));
                          break;
                      case 1:
                          run(this, sequence(std::move(eats), sound(a::kHen), reward(),
                                             anim(bird, idle, true), openNext(), pointAtBag()));
                          break;
                      default:
                          run(this, sequence(std::move(eats), anim(bird, idle, true), reward(), wait(1.5),
                                             levelUp()));
                      }
                  }});
    }
}
