/*
 * Runs a two-part activity: six items are each rubbed into view with a pencil and dragged into a
 * basket, then a book is unlocked, its page filled slot by slot, photographed and mailed.
 * buildStages finds the nodes and registers the stages in play order, and introduction starts the
 * first one through its popup. From there each stage's reaction runs a sequence that calls
 * openNext(), until the mail stage ends in levelUp(). itemIndex_, pageIndex_ and decorationIndex_
 * hold the progress; the sequences raise them before opening the next stage, because nextItem and
 * nextSlot decide from them what to show.
 */
#include "activities/invitation/GamePlaySceneDrawing.h"

#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <algorithm>

using namespace rt::actions;
namespace a = invitationAssets;

GamePlaySceneDrawing::GamePlaySceneDrawing() : ActivityScene(activityRow(kClassName)) {}
GamePlaySceneDrawing::~GamePlaySceneDrawing() = default;

int GamePlaySceneDrawing::rubCount() const {
    // The stored stage id doubles as an index into stages(). After the last item itemIndex_ equals
    // kItems, one past the end of pencilStages_, so the check comes first and the result is 0.
    return itemIndex_ < kItems ? stages()[static_cast<size_t>(pencilStages_[itemIndex_])].count : 0;
}

// --- Building ----------------------------------------------------------------------------------------------

void GamePlaySceneDrawing::findNodes() {
    using rt::SceneFile;
    rt::Node* root = sceneRoot();
    picture_ = SceneFile::node(root, a::kPicture);
    bookLayer_ = SceneFile::node(root, a::kBookLayer);
    lockLayer_ = SceneFile::node(root, a::kLockLayer);
    fillLayer_ = SceneFile::node(root, a::kFillLayer);
    mailLayer_ = SceneFile::node(root, a::kMailLayer);
    itemSparkle_ = SceneFile::node<rt::ParticleSystem>(root, a::kItemSparkle);
    // The sparkle stays off until a drawing is finished; the pencil stages then run it for one
    // second.
    itemSparkle_->stop();
    // Outline, shade and item of one drawing share an index, and the stages rely on that.
    for (int i = 0; i < kItems; ++i) {
        outlines_[i] = SceneFile::node(root, a::kOutlines[i]);
        shades_[i] = SceneFile::node(root, a::kShades[i]);
        items_[i] = SceneFile::node<rt::Sprite>(root, a::kItems[i]);
    }
    for (int p = 0; p < 3; ++p)
        pens_[p] = SceneFile::node(root, a::kPens[p]);
    basket_ = SceneFile::node(root, a::kBasket);
    basketDummy_ = SceneFile::node<rt::Sprite>(root, a::kBasketDummy);
    book_ = SceneFile::node(root, a::kBook);
    key_ = SceneFile::node(root, a::kKey);
    // Four decorations serve six slots; kSlotDecoration says which one belongs to which slot.
    for (int d = 0; d < 4; ++d)
        decorations_[d] = SceneFile::node<rt::Sprite>(root, a::kDecorations[d]);
    for (int k = 0; k < kSlots; ++k)
        slots_[k] = SceneFile::node(root, a::kSlots[k]);
    phone_ = SceneFile::node(root, a::kPhone);
    mail_ = SceneFile::node(root, a::kMail);

    // Gives every node its own timeline, started on it at once. The result has to be stored, as it
    // is destroyed when the pointer goes.
    auto timelineOn = [](std::string_view file, rt::Node* node) {
        auto t = SceneFile::loadTimeline(file);
        t->startOn(node);
        return t;
    };
    pictureTimeline_ = timelineOn(a::kPictureFile, picture_);
    bookTimeline_ = timelineOn(a::kBookFile, bookLayer_);
    bookGirlTimeline_ = timelineOn(a::kGirlFile, SceneFile::node(root, a::kBookGirl));
    // The picture file is loaded a second time, for the copy inside the book. introduction starts
    // both copies together so that they move alike.
    bookPictureTimeline_ = timelineOn(a::kPictureFile, SceneFile::node(root, a::kBookPicture));
    lockTimeline_ = timelineOn(a::kLockFile, lockLayer_);
    fillTimeline_ = timelineOn(a::kFillFile, fillLayer_);
    mailTimeline_ = timelineOn(a::kMailFile, mailLayer_);
}

// The stages in the order the touch tests them: the pencil and the item of each of the six items, the
// book, the key, the six page slots, the phone and the mail.
void GamePlaySceneDrawing::buildStages() {
    // Has to come first: the stages below copy node and timeline pointers when they are
    // registered.
    findNodes();
    for (int i = 0; i < kItems; ++i) {
        addPencilStage(i);
        addItemStage(i);
    }
    addBookStages();
    // The written slot is registered in its own place among the others, as a tap where the rest
    // are drags, so the page is still filled in slot order.
    for (int k = 0; k < kSlots; ++k)
        k == kWrittenSlot ? addWrittenSlotStage() : addSlotStage(k);
    addPhoneStages();
}

void GamePlaySceneDrawing::introduction() {
    // The board says what to do and, once gone, hands the first pencil over.
    runStagePopup(pencilStages_[0]);
    // The looping animations and the first outline start after 5.5 seconds and the voice after
    // 15.5. Later outlines are shown by nextItem.
    run(this, sequence(wait(5.5), call([this] {
                           pictureTimeline_->play(a::kMove, true);
                           girlTimeline()->play(a::kDhool, true);
                           bookPictureTimeline_->play(a::kMove, true);
                           bookGirlTimeline_->play(a::kDhool, true);
                           outlines_[0]->setVisible(true);
                       }),
                       wait(10), sound(a::kStart)));
}

// --- First half: the six items --------------------------------------------------------------------------

void GamePlaySceneDrawing::addPencilStage(int i) {
    // Three pens serve six items: items 0 to 5 use pens 0, 1, 2, 0, 1, 2.
    const int p = i % 3;
    rt::Sprite* item = items_[i];
    const StageId id = rubStage(
        {.words = {"pencil", kItemWords[i]},
         .tool = {.node = pens_[p], .rest = kPenRest[p], .pauseAfterBack = 0.2, .grabEndsTouchDown = true},
         .target = shades_[i],
         .progress = {.soundEvery = kRubSoundEvery,
                      .sound = a::kRub,
                      .step =
                          [item](int) {
                              // Each step of rubbing makes the item one level more opaque. The sum
                              // is limited to 255 before the cast, since a uint8_t would wrap to 0
                              // and the drawing would vanish.
                              item->setOpacity(static_cast<uint8_t>(std::min(255, item->getOpacity() + 1)));
                          },
                      .done = [item](int) { return item->getOpacity() > kDrawnOpacity; }},
         .hint = a::kPenReady[p],
         .grabbed =
             [this, i, p] {
                 stageClick();
                 sceneTimeline()->play(a::kPenWorking.name(p), false);
                 // The shade is both the area to rub and a picture shown only while the pencil is
                 // in use; a miss or the finished drawing hides it again.
                 shades_[i]->setVisible(true);
             },
         // The item keeps the opacity it has reached.
         .missed = [this, i] { shades_[i]->setVisible(false); },
         .react =
             [this, i, item] {
                 // Rubbing ends as soon as the opacity passes kDrawnOpacity, so the rest is filled
                 // in here.
                 item->setOpacity(255);
                 run(tool(), sequence(backToRest(), wait(0.2), call([this, i] {
                                          // Only the first and the third item have a spoken line;
                                          // the others finish without one.
                                          if (i == 0) playEffect(a::kFirstItemDone, false);
                                          if (i == 2) playEffect(a::kThirdItemDone, false);
                                          shades_[i]->setVisible(false);
                                          itemSparkle_->restart();
                                      }),
                                      wait(1), call([this, i] {
                                          // One second after the restart above, the sparkle and
                                          // the outline go together, before the reward sounds and
                                          // the item's own stage.
                                          itemSparkle_->stop();
                                          outlines_[i]->setVisible(false);
                                      }),
                                      rewardSounds(), openNext()));
             }});
    // Kept by item, for introduction to open the first pencil and for rubCount to find the current
    // one.
    pencilStages_[i] = id;
}

void GamePlaySceneDrawing::addItemStage(int i) {
    // The sprite that the pencil stage has just made visible now becomes the tool that is dragged.
    rt::Sprite* item = items_[i];
    dragStage({.words = {kItemWords[i], "basket"},
               .tool = {.node = item,
                        .rest = kItemHome,
                        .heldPicture = a::kItemPictures.name(i),
                        .restPicture = a::kDrawingPictures.name(i),
                        .restPictureOnDrop = false,
                        .grabEndsTouchDown = true},
               .target = basket_,
               .hint = a::kItemReady[i],
               .grabbed =
                   [this, i] {
                       stageClick();
                       sceneTimeline()->play(a::kItemWorking.name(i), false);
                       sceneTimeline()->play(a::kHand, true);
                   },
               .react =
                   [this, i, item] {
                       // Into the basket: a copy falls in from above while the item itself vanishes.
                       basketDummy_->setTexture(a::kItemPictures.name(i));
                       sceneTimeline()->play(a::kHand, false);
                       item->setScale(0);
                       // Two sequences run side by side on the copy: this one starts the basket's
                       // animation and sound after half a second, while the one below handles the
                       // fall, the reward and the move to the next item.
                       run(basketDummy_, sequence(wait(0.5), anim(a::kBasketAni), sound(a::kApply)));
                       // nextItem comes before openNext() so that the new outline is already
                       // visible when its pencil stage opens.
                       run(basketDummy_,
                           sequence(fallInto(basketDummy_, {0, 100}, 0.5, 1), reward(), wait(0.5),
                                    call([this] { nextItem(); }), openNext(), wait(1.5)));
                   }});
}

void GamePlaySceneDrawing::nextItem() {
    // The index is raised first, so i is the item to come. After the last one it equals kItems,
    // and the return below keeps outlines_ from being read past its end.
    const int i = ++itemIndex_;
    // After the sixth item the book comes in; its stage is the next one.
    if (i >= kItems) {
        sceneTimeline()->play(a::kBookIn, false);
        return;
    }
    outlines_[i]->setVisible(true);
}

// --- Second half: the book, the pages and the mail ----------------------------------------------------

void GamePlaySceneDrawing::addBookStages() {
    tapStage({.words = {"book"},
              .node = book_,
              .hint = a::kBookReady,
              .timeline = bookTimeline_.get(),
              .react = [this] {
                  stageClick();
                  // The key stage is opened at once, while the lock is still coming in. Its
                  // looping hint is started here a second later, which is why the key stage names
                  // no hint of its own.
                  run(book_, sequence(anim(a::kBookLockIn), openNext(), sound(a::kDrag), wait(1),
                                      anim(lockTimeline_.get(), a::kKeyReady, true)));
              }});
    // The key turns and the lock opens; meanwhile the lock goes and the pages come.
    tapStage({.words = {"key"}, .node = key_, .react = [this] {
                  stageClick();
                  // The key and the book each run a sequence from the same moment. The book node
                  // is hidden straight away but still carries the second one.
                  run(key_, sequence(anim(lockTimeline_.get(), a::kLock),
                                     call([this] { book_->setVisible(false); }), sound(a::kKeyLock), wait(2),
                                     sound(a::kBookOpens)));
                  // By the waits, the lock leaves at 2 seconds, the page arrives at 3.5 and the
                  // first slot opens at 4.5. The first wait matches the one before the opening
                  // sound above.
                  run(book_, sequence(wait(2), anim(a::kBookLockOut), sound(a::kDrag), wait(1.5),
                                      anim(a::kBookFillIn), sound(a::kDrag), wait(1), openNext()));
              }});
}

void GamePlaySceneDrawing::addSlotStage(int k) {
    // Two indexes are in play: d picks what is dragged (sprite, rest position, button picture),
    // and k where it goes (target, held picture, hint). The place named in the words counts from
    // 1, so slot 0 is "place 1".
    const int d = kSlotDecoration[k];
    dragStage({.words = {kDecorationWords[d], "page, place " + std::to_string(k + 1)},
               .tool = {.node = decorations_[d],
                        .rest = kDecorationRest[d],
                        .pauseAfterBack = 0.2,
                        .heldPicture = a::kFillPictures.name(k),
                        .restPicture = a::kButtonPictures.name(d)},
               .target = slots_[k],
               .hint = a::kSlotReady.name(k),
               .timeline = fillTimeline_.get(),
               .grabbed =
                   [this, k] {
                       stageClick();
                       fillTimeline_->play(a::kSlotWorking.name(k), false);
                       // The slot's picture appears while its decoration is held, disappears on a
                       // miss, and is shown for good by slotFilled.
                       slots_[k]->setVisible(true);
                   },
               .missed = [this, k] { slots_[k]->setVisible(false); },
               .react = [this, k] { slotFilled(k); }});
}

void GamePlaySceneDrawing::slotFilled(int k) {
    // Every touch is refused until the next slot is open.
    setBusy(true);
    rt::Node* slot = slots_[k];
    slot->setVisible(true);
    // Each decoration vanishes after its last slot.
    if (k == 1) decorations_[0]->setScale(0);
    if (k == 3) decorations_[1]->setScale(0);
    if (k == 5) decorations_[3]->setScale(0);
    // decorationIndex_ is tested here before the next step raises it, so it still stands for the
    // decoration just used. The 0.2 second wait that follows lasts as long as the move back.
    run(slot, sequence(fallInto(slot, {30, -50}, 0.5, 0.5), call([this] {
                           if (decorationIndex_ == 0)
                               decorations_[0]->runAction(moveTo(0.2, kDecorationRest[0]));
                       }),
                       wait(0.2), call([this] {
                           // Counts the filled slot and moves to the next decoration at fixed
                           // points: going from 1 to 2 raises decorationIndex_, going from 2 to 3
                           // leaves it. These numbers have to agree with kSlotDecoration.
                           const int next = ++pageIndex_;
                           if (next == 2 || next == 4 || next == 5) ++decorationIndex_;
                       }),
                       reward(a::kPageDecoration), wait(0.5), call([this] { nextSlot(); }), openNext()));
}

void GamePlaySceneDrawing::nextSlot() {
    // After the last slot the page is done: the phone comes to take its picture (its stage is next).
    if (pageIndex_ >= kSlots) {
        sceneTimeline()->play(a::kMobileIn, false);
        // All four decorations are cleared, including those already shrunk after their last slot,
        // so nothing is left beside the page when the phone comes in.
        for (rt::Sprite* decoration : decorations_) {
            decoration->setOpacity(0);
            decoration->setScale(0);
        }
    }
    // Undoes the setBusy(true) in slotFilled. It is reached after the last slot too, and runs just
    // before openNext(); otherwise the next stage would open with touches still refused.
    setBusy(false);
}

void GamePlaySceneDrawing::addWrittenSlotStage() {
    // The pen writes by itself, with a rub sound every two seconds; nothing is dragged.
    rt::Node* pen = decorations_[kSlotDecoration[kWrittenSlot]];
    tapStage({.words = {"pen"},
              .node = pen,
              .hint = a::kSlotReady.name(kWrittenSlot),
              .timeline = fillTimeline_.get(),
              .react = [this, pen] {
                  stageClick();
                  rt::Timeline* fill = fillTimeline_.get();
                  // The rub sounds cover the writing animation; the closing voice follows after
                  // 0.5 + 2 + 2 + 2 + 1.7 = 8.2 seconds of waits. If the animation's length
                  // changes, these waits must change with it.
                  run(pen, sequence(wait(0.5), anim(fill, a::kWrite), sound(a::kRub), wait(2), sound(a::kRub),
                                    wait(2), sound(a::kRub), wait(2), sound(a::kRub), wait(1.7),
                                    sound(a::kWritingDone), call([this] {
                                        // This stage does not go through slotFilled, so it raises
                                        // both counters itself. If pageIndex_ were left behind
                                        // here, it would not reach kSlots and nextSlot would never
                                        // bring in the phone.
                                        ++pageIndex_;
                                        ++decorationIndex_;
                                    }),
                                    openNext()));
              }});
}

void GamePlaySceneDrawing::addPhoneStages() {
    // Both stages play their hints and reactions on this one timeline. The lambdas hold a plain
    // pointer, while mailTimeline_ keeps ownership.
    rt::Timeline* mail = mailTimeline_.get();
    // The phone or the mail takes the touch whole: it is refused and nothing else is tested.
    tapStage({.words = {"phone"},
              .node = phone_,
              .hint = a::kPhoneHand,
              .timeline = mail,
              .after = AfterTap::Refuse,
              .react = [this, mail] {
                  stageClick();
                  // The flash and the shutter sound start together after half a second, and the
                  // mail stage opens one second later.
                  run(phone_,
                      sequence(wait(0.5), anim(mail, a::kFlash), sound(a::kCamera), wait(1), openNext()));
              }});
    tapStage({.words = {"mail"},
              .node = mail_,
              .hint = a::kMailReady,
              .timeline = mail,
              .after = AfterTap::Refuse,
              .react = [this, mail] {
                  stageClick();
                  // This sequence runs on the phone's node although the mail was tapped. The phone
                  // leaves after 2.5 seconds of waits, the page after 4, and levelUp() ends the
                  // activity after 5.5.
                  run(phone_, sequence(wait(0.5), anim(mail, a::kSend), sound(a::kApply), wait(2),
                                       anim(a::kMobileOut), sound(a::kDrag), wait(1.5), anim(a::kBookFillOut),
                                       sound(a::kDrag), wait(1.5), levelUp()));
              }});
}
