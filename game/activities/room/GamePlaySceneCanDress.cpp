/*
 * Lets the child dress two cans with hair, eyes and a mouth from a grid, then leads through a
 * craft part from the paper to two coloured balloons. Dressing runs beside the stages: touchStages
 * first offers each touch to the photo button and, while a dressing_ flag is set, to the grid, and
 * only then to the stage machinery. A chosen piece flies to the large can and is copied to the
 * small one in the room, and chosen_ decides when the done button appears. finishDressing leads to
 * the second can or to the paper, from where the craft stages open one another.
 */
#include "activities/room/GamePlaySceneCanDress.h"

#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <algorithm>

using namespace rt::actions;
namespace a = roomAssets;

namespace {
// Where each pencil stands when it is not in the hand (in its parent's space).
constexpr rt::Vec2 kPencilRest{242.36f, 86.6f};
// In the order of the balloons: entry 0 belongs to the first pen, entry 1 to the second.
constexpr rt::Vec2 kBalloonPenRest[] = {{514.66f, 315.97f}, {469.74f, 316.29f}};
// The grid: two pages of three slots for each of hair, eyes and mouth; the up arrow turns back a page.
constexpr int kCategories = 3;
// Two pages of three slots give six pieces in each category, 18 in all.
constexpr int kPages = 2;
constexpr int kSlots = 3;
// One column: the three cells share their x and differ only in y. There must be as many as kSlots.
const std::vector<rt::Vec2> kCells = {
    {a::kCellX, a::kCellY[0]}, {a::kCellX, a::kCellY[1]}, {a::kCellX, a::kCellY[2]}};
// The pieces fly onto the large can growing from this scale to that; on the cans in the room they are small.
constexpr float kFlightStart = 0.52f;
// Also differs from kOnRoomCan because the piece lands on the large can, while the copy in the
// room is less than half that size.
constexpr float kFlightEnd = 0.75f;
constexpr float kOnRoomCan = 0.35f;
// The number of pictures the frame goes through; it is the modulus for pictureIndex_, which
// therefore stays within 0 to 5.
constexpr int kFramePictures = 6;
constexpr int kScissorsSounds = 13;
} // namespace

GamePlaySceneCanDress::GamePlaySceneCanDress() : ActivityScene(activityRow(kClassName)) {}
// Defined here, after the includes, because the unique_ptrs to the timelines need the complete
// Timeline type when they are destroyed.
GamePlaySceneCanDress::~GamePlaySceneCanDress() = default;

// The index of the can in the dressing view, or -1 for none. Can 0 wins should both flags be set.
int GamePlaySceneCanDress::dressing() const {
    return dressing_[0] ? 0 : dressing_[1] ? 1 : -1;
}

void GamePlaySceneCanDress::introduction() {
    // Needs cans_[0], which addCanStages fills, so the stages must be built first.
    runStagePopup(cans_[0]);
    // The large can and both small ones start bare; putOn and finishDressing bring the parts back.
    setPartsVisible(viewParts_, false);
    setPartsVisible(canParts_[0], false);
    setPartsVisible(canParts_[1], false);
    run(this, sequence(wait(14), sound(a::kStart)));
}

void GamePlaySceneCanDress::buildStages() {
    // Everything below uses the nodes found here: the grid and the photo setup copy the category
    // buttons, and the sparkle is stopped through its pointer.
    findNodes();
    girlTimeline()->play(a::kDhool, true);
    // Kept quiet until a balloon is finished, when it runs for a second.
    itemSparkle_->stop();
    std::vector<std::string> folders(std::begin(a::kCategoryFolders), std::end(a::kCategoryFolders));
    grid_ = std::make_unique<ItemGrid>(
        *this, ItemGridSetup{.grid = rt::SceneFile::node(sceneRoot(), a::kGrid),
                             .buttons = {categoryButtons_[0], categoryButtons_[1], categoryButtons_[2]},
                             .categories = kCategories,
                             .pages = kPages,
                             .slots = kSlots,
                             .cells = kCells,
                             .folders = folders,
                             .upStep = -1,
                             .words = {"hair", "eyes", "mouth"}});
    grid_->build();
    // Comes after the grid because it asks grid_ for its node.
    photo_ = std::make_unique<PhotoFlow>(
        PhotoSetup{.layer = this,
                   .frame = frameSprite(),
                   .shown = {homeButton(), nextButton(), captureButton(), categoryButtons_[0],
                             categoryButtons_[1], categoryButtons_[2]},
                   .closed = {grid_->grid()}});
    addCanStages();
    addCraftStages();
}

void GamePlaySceneCanDress::findNodes() {
    rt::Node* root = sceneRoot();
    // Each timeline drives only its own layer; the scene's own timeline is separate. Both are
    // owned by the scene and outlive the stages that hold plain pointers to them.
    dressTimeline_ = rt::SceneFile::loadTimeline(a::kDressFile);
    dressTimeline_->startOn(rt::SceneFile::node(root, a::kDressLayer));
    craftTimeline_ = rt::SceneFile::loadTimeline(a::kCraftFile);
    craftTimeline_->startOn(rt::SceneFile::node(root, a::kCraftLayer));
    for (int c = 0; c < kCategories; ++c) {
        viewParts_[c] = rt::SceneFile::node(root, a::kViewParts[c]);
        // The first index is the can, the second the category, so canParts_[1][0] is the hair of
        // the second can.
        canParts_[0][c] = rt::SceneFile::node(root, a::kCanParts[0][c]);
        canParts_[1][c] = rt::SceneFile::node(root, a::kCanParts[1][c]);
        categoryButtons_[c] = rt::SceneFile::node(root, a::kCategoryButtons[c]);
    }
    viewCan_ = rt::SceneFile::node(root, a::kViewCan);
    done_ = rt::SceneFile::node(root, a::kDone);
    garland_ = rt::SceneFile::node(root, a::kGarland);
    picture_ = rt::SceneFile::node(root, a::kPicture);
    ok_ = rt::SceneFile::node(root, a::kOk);
    itemSparkle_ = rt::SceneFile::node<rt::ParticleSystem>(root, a::kItemSparkle);
}

void GamePlaySceneCanDress::addCanStages() {
    rt::Node* root = sceneRoot();
    rt::Node* can0 = rt::SceneFile::node(root, a::kCans[0]);
    rt::Node* can1 = rt::SceneFile::node(root, a::kCans[1]);
    // The first can comes into the dressing view, which greets it, and the grid opens.
    cans_[0] = tapStage({.words = {"can 1"}, .node = can0, .hint = a::kCanReady[0], .react = [this, can0] {
                             stageClick();
                             // dressing_[0] is set last, after waits of 1.66 and 1 seconds. Until
                             // then touches pass the grid by, so no piece can be picked while the
                             // view is still coming in.
                             run(can0, sequence(anim(a::kDressIn), sound(a::kDrag), wait(1.66),
                                                anim(dressTimeline_.get(), a::kMove), wait(1),
                                                call([this] { dressing_[0] = true; })));
                         }});
    // The second one is shown as the large can of its own.
    cans_[1] = tapStage({.words = {"can 2"}, .node = can1, .hint = a::kCanReady[1], .react = [this, can1] {
                             stageClick();
                             // Both cans share the one large can node, so its picture is changed
                             // before the view comes in.
                             static_cast<rt::Sprite*>(viewCan_)->setTexture(a::kSecondCan);
                             // Shorter than for the first can: the dressing view's kMove is not
                             // played again, and dressing begins straight after the 1.66 seconds.
                             run(can1, sequence(anim(a::kDressIn), sound(a::kDrag), wait(1.66),
                                                call([this] { dressing_[1] = true; })));
                         }});
}

// Returns false when the grid has used the touch for a category or a page, which keeps it from the
// stages. A touch on the capture button is not used up and goes on to the checks below.
bool GamePlaySceneCanDress::touchStages(const rt::Touch& touch, rt::Vec2 p) {
    // Until the first piece is on, the button is hidden at scale 0: its empty box still holds its own
    // centre, so it is asked to be shown as well.
    rt::Node* capture = captureButton();
    if (capture->isVisible() && capture->getBoundingBox().containsPoint(p) && photo_->isReady())
        photo_->take();
    // At most one can is in dressing: finishDressing clears the first flag before the second can's
    // stage is opened, so the loop serves a single can per touch.
    for (int can = 0; can < 2; ++can)
        if (dressing_[can] && !dressingTouch(can, p)) return false;
    return ActivityScene::touchStages(touch, p);
}

// Serves one touch while `can` is being dressed. A category or page touch returns false at once; a
// picked item or a miss goes on to the done button and returns true, so the stages may look at it
// too.
bool GamePlaySceneCanDress::dressingTouch(int can, rt::Vec2 p) {
    const ItemGrid::Hit hit = grid_->touch(p);
    switch (hit.kind) {
    case ItemGrid::Hit::Category:
        playEffect(a::kSelection, false);
        tellMoment(grid_->pageShown());
        return false;
    case ItemGrid::Hit::Page:
        tellMoment(grid_->pageShown());
        return false;
    case ItemGrid::Hit::Item:
        playEffect(a::kSelection, false);
        tellMoment(grid_->itemPut(hit.category, hit.item, viewCan_, "can"));
        // Called before the grid is closed, because the flight starts from the thumbnail that was
        // touched.
        putOn(hit.category, grid_->itemPicture(hit.category, hit.item), hit.thumbnail);
        // Gives the capture button a size from the first piece on; later pieces set the same
        // values again.
        captureButton()->setScale(1);
        captureButton()->setVisible(true);
        grid_->close();
        break;
    case ItemGrid::Hit::None:
        break;
    }
    // The done button acts only while it is shown, that is once all three pieces are on.
    if (done_->isVisible() && done_->getBoundingBox().containsPoint(p) && dressing_[can]) finishDressing(can);
    return true;
}

// Starts the flight and leaves the rest to its callback, so the textures, the sounds and chosen_
// change only when the piece lands, not when it is picked.
void GamePlaySceneCanDress::putOn(int category, const std::string& picture, rt::Node* thumbnail) {
    rt::Node* part = viewParts_[category];
    // The target is turned into this layer's space, since the flying picture is not a child of the
    // part it lands on.
    ItemGrid::fly(this, picture, thumbnail, ItemGrid::positionIn(this, part), kFlightStart, kFlightEnd,
                  [this, category, picture, part] {
                      playSuccess();
                      playDecoration();
                      playEffect(a::kTreatment, false);
                      burstEffect()->restart();
                      static_cast<rt::Sprite*>(part)->setTexture(picture);
                      part->setVisible(true);
                      for (int can = 0; can < 2; ++can) {
                          // The small copy goes only to the can being dressed. It gets its picture
                          // and scale here but is not shown until finishDressing.
                          if (!dressing_[can]) continue;
                          auto* onCan = static_cast<rt::Sprite*>(canParts_[can][category]);
                          onCan->setTexture(picture);
                          onCan->setScale(kOnRoomCan);
                      }
                      // Marks the category, not the piece. Hair picked twice and eyes once give
                      // true, true, false, so the done button stays away until a mouth lands.
                      // Replacing a piece later changes nothing here.
                      chosen_[category] = true;
                      if (std::all_of(std::begin(chosen_), std::end(chosen_), [](bool b) { return b; }))
                          done_->setVisible(true);
                  });
}

void GamePlaySceneCanDress::finishDressing(int can) {
    stageClick();
    // Cleared at once, before the view has left, so that further touches reach neither the grid
    // nor the done button.
    dressing_[can] = false;
    auto back = [this, can] {
        // The small can in the room shows its pieces only now, after the dressing view has gone
        // out.
        setPartsVisible(canParts_[can], true);
        // The second can has to collect all three categories anew; left as they were, the flags
        // would bring up the done button with its first piece.
        std::fill(std::begin(chosen_), std::end(chosen_), false);
    };
    if (can == 0) {
        // The large can is shared, so its parts are hidden before the second can is dressed. The
        // second branch has no further can to prepare and opens the paper instead.
        run(done_, sequence(anim(a::kDressOut), sound(a::kDrag), wait(1.66), call(back), open(cans_[1]),
                            call([this] {
                                done_->setVisible(false);
                                setPartsVisible(viewParts_, false);
                            })));
    } else {
        run(done_, sequence(anim(a::kDressOut), sound(a::kDrag), wait(1.66), call(back), open(paper_)));
    }
}

// Takes the array by reference, so its length of three is part of the type and an array of another
// size won't compile.
void GamePlaySceneCanDress::setPartsVisible(rt::Node* const (&parts)[3], bool visible) {
    for (rt::Node* part : parts)
        part->setVisible(visible);
}

// Makes the progress rules shared by the drawing and the two balloons: every step makes the target
// one unit more opaque, and the work is done once it is above 250.
Progress GamePlaySceneCanDress::colouring(rt::Node* target) {
    return {.soundEvery = 30,
            .sound = a::kRub,
            .step =
                [target](int) {
                    // Limited to 255 because the value is cast to eight bits: 256 would turn into
                    // 0 and the picture would vanish.
                    target->setOpacity(static_cast<uint8_t>(std::min(255, target->getOpacity() + 1)));
                },
            .done =
                [target](int) {
                    // 250 is not yet enough, 251 is. The last few units are then filled in at one
                    // go.
                    if (target->getOpacity() <= 250) return false;
                    target->setOpacity(255);
                    return true;
                }};
}

void GamePlaySceneCanDress::addCraftStages() {
    rt::Node* root = sceneRoot();
    rt::Timeline* craft = craftTimeline_.get();
    rt::Node* paper = rt::SceneFile::node(root, a::kPaper);
    // A function and not a ready action, so that each of the three reactions using it gets a new
    // sequence of its own.
    auto sounds = [this] {
        return sequence(sound(a::kTreatment), call([this] { playDecoration(); }),
                        call([this] { playSuccess(); }));
    };

    // The paper: the craft view comes in with the pencil ready.
    paper_ = tapStage({.words = {"paper"}, .node = paper, .hint = a::kPaperReady, .react = [this, paper] {
                           stageClick();
                           // The pencil's stage, declared next, opens only after the craft view
                           // has had 1.66 seconds to come in.
                           run(paper, sequence(anim(a::kStarIn), sound(a::kDrag), wait(1.66), openNext()));
                       }});
    // The drawing, rubbed out of the paper with the pencil.
    rt::Node* drawing = rt::SceneFile::node(root, a::kDrawing);
    // The pencil, the scissors and the star name the craft timeline for their hints, unlike the
    // paper and the balloon pens.
    rubStage({.words = {"pencil", "star drawing"},
              .tool = {.node = rt::SceneFile::node(root, a::kPencil),
                       .rest = kPencilRest,
                       .heldHint = a::kPenWorking,
                       .heldHintLoops = false,
                       .grabEndsTouchDown = true},
              .target = drawing,
              .progress = colouring(drawing),
              .hint = a::kPenReady,
              .timeline = craft,
              .grabbed = [this] { stageClick(); },
              .react = [this, sounds] { run(tool(), sequence(backToRest(), sounds(), openNext())); }});
    // The scissors cut the drawing out, one snip a second.
    rt::Node* scissors = rt::SceneFile::node(root, a::kScissors);
    tapStage({.words = {"scissors"},
              .node = scissors,
              .hint = a::kScissorsReady,
              .timeline = craft,
              .react = [this, scissors, craft] {
                  stageClick();
                  // Built as a list because the number of snips comes from a constant.
                  std::vector<ActionPtr> cut;
                  cut.push_back(anim(craft, a::kCut));
                  cut.push_back(wait(2));
                  // Thirteen snips with a one-second wait before each but the first make 12
                  // seconds. With the 2 seconds before and 1.66 after, the star opens after at
                  // least 15.66 seconds.
                  for (int i = 0; i < kScissorsSounds; ++i) {
                      if (i > 0) cut.push_back(wait(1));
                      cut.push_back(sound(a::kScissorsSound));
                  }
                  cut.push_back(wait(1.66));
                  cut.push_back(openNext());
                  run(scissors, sequence(std::move(cut)));
              }});
    // The cut-out star goes up and hangs as the garland; the craft view leaves and the picture frame waits.
    rt::Node* star = rt::SceneFile::node(root, a::kStar);
    tapStage({.words = {"star"},
              .node = star,
              .hint = a::kStarReady,
              .timeline = craft,
              .react = [this, star, craft] {
                  stageClick();
                  // Two stages are opened together: openNext opens the picture frame, declared
                  // next, and open(okStage_) the OK button. okStage_ is assigned further down,
                  // which works because this runs only on a tap, long after the stages are
                  // declared.
                  run(star, sequence(anim(craft, a::kStarMove), sound(a::kDrag), wait(1.5),
                                     call([this] { garland_->setVisible(true); }), anim(a::kStarOut),
                                     sound(a::kDrag), openNext(), open(okStage_)));
              }});
    // Each tap on the frame shows the next picture, 0 to 5 and round again; OK keeps the one shown.
    picturesStage_ =
        tapStage({.words = {"picture frame"}, .node = picture_, .hint = a::kHand, .react = [this] {
                      stageClick();
                      sceneTimeline()->play(a::kHandPause, false);
                      // The OK button appears with the first picture chosen.
                      ok_->setVisible(true);
                      // Shows the picture at the index first and moves the index on afterwards, so
                      // pictureIndex_ is the next picture, not the one on view. After 5 it returns
                      // to 0.
                      static_cast<rt::Sprite*>(picture_)->setTexture(a::kFramePictures.name(pictureIndex_));
                      pictureIndex_ = (pictureIndex_ + 1) % kFramePictures;
                      // Opens this same stage again in place of the next one, so the child can go
                      // through the pictures as often as they like.
                      openStage(picturesStage_);
                  }});
    okStage_ = tapStage({.words = {"OK"}, .node = ok_, .react = [this] {
                             stageClick();
                             // The frame's stage reopens itself at each tap and would still take
                             // taps after OK, so it is closed by hand.
                             stage(picturesStage_).ready = false;
                             ok_->setVisible(false);
                             sceneTimeline()->play(a::kHandPause, false);
                             openStage(balloonPens_[0]);
                         }});
    // The balloons, coloured one after the other; after the second nothing more opens.
    for (int b = 0; b < 2; ++b) {
        rt::Node* balloon = rt::SceneFile::node(root, a::kBalloons[b]);
        // The id is kept because the OK button opens the first pen by it; the second is reached
        // through openNext from the first.
        balloonPens_[b] =
            rubStage({.words = {"pen", b == 0 ? "balloon 1" : "balloon 2"},
                      .tool = {.node = rt::SceneFile::node(root, a::kBalloonPens[b]),
                               .rest = kBalloonPenRest[b],
                               .heldHint = a::kBalloonPenWorking[b],
                               .heldHintLoops = false,
                               .grabEndsTouchDown = true},
                      .target = balloon,
                      .progress = colouring(balloon),
                      .hint = a::kBalloonPenReady[b],
                      .grabbed = [this] { stageClick(); },
                      .react =
                          [this, b, sounds] {
                              // Once the pen is back, the sparkle runs for the one second between
                              // restart and stop, and then the closing sounds follow. The next pen
                              // opens only after them.
                              run(tool(), sequence(backToRest(), call([this] { itemSparkle_->restart(); }),
                                                   wait(1), call([this] { itemSparkle_->stop(); }), sounds(),
                                                   b == 0 ? openNext() : nullptr));
                          }});
    }
}
