#include "activities/invitation/GamePlaySceneDrawing.h"

#include "activities/frame/FrameAssets.h"
#include "activities/invitation/InvitationAssets.h"
#include "input/EventListener.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <cstdlib>

using namespace rt::actions;
namespace a = invitationAssets;

namespace {
std::string str(std::string_view s) {
    return std::string(s);
}
} // namespace

GamePlaySceneDrawing::GamePlaySceneDrawing() : ActivityScene(kTraits) {}
GamePlaySceneDrawing::~GamePlaySceneDrawing() = default;

// --- Building
// -----------------------------------------------------------------------------------------------

void GamePlaySceneDrawing::buildStages() {
    using rt::SceneFile;
    rt::Node* root = sceneRoot();
    picture_ = SceneFile::node(root, a::kPicture);
    bookLayer_ = SceneFile::node(root, a::kBookLayer);
    lockLayer_ = SceneFile::node(root, a::kLockLayer);
    fillLayer_ = SceneFile::node(root, a::kFillLayer);
    mailLayer_ = SceneFile::node(root, a::kMailLayer);
    itemSparkle_ = SceneFile::node<rt::ParticleSystem>(root, a::kItemSparkle);
    itemSparkle_->stop();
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
    for (int d = 0; d < 4; ++d)
        decorations_[d] = SceneFile::node<rt::Sprite>(root, a::kDecorations[d]);
    for (int k = 0; k < kSlots; ++k)
        slots_[k] = SceneFile::node(root, a::kSlots[k]);
    phone_ = SceneFile::node(root, a::kPhone);
    mail_ = SceneFile::node(root, a::kMail);

    auto timelineOn = [](std::string_view file, rt::Node* node) {
        auto t = SceneFile::loadTimeline(str(file));
        t->startOn(node);
        return t;
    };
    pictureTimeline_ = timelineOn(a::kPictureFile, picture_);
    bookTimeline_ = timelineOn(a::kBookFile, bookLayer_);
    bookGirlTimeline_ = timelineOn(a::kGirlFile, SceneFile::node(root, a::kBookGirl));
    bookPictureTimeline_ = timelineOn(a::kPictureFile, SceneFile::node(root, a::kBookPicture));
    lockTimeline_ = timelineOn(a::kLockFile, lockLayer_);
    fillTimeline_ = timelineOn(a::kFillFile, fillLayer_);
    mailTimeline_ = timelineOn(a::kMailFile, mailLayer_);
}

void GamePlaySceneDrawing::introduction() {
    // The board says what to do and, once gone, hands the first pencil over.
    runStagePopup(call([this] {
        penReady_[0] = true;
        sceneTimeline()->play(str(a::kPenReady[0]), true);
    }));
    run(this, sequence(wait(5.5), call([this] {
                           pictureTimeline_->play(str(a::kMove), true);
                           girlTimeline()->play(str(a::kDhool), true);
                           bookPictureTimeline_->play(str(a::kMove), true);
                           bookGirlTimeline_->play(str(a::kDhool), true);
                           outlines_[0]->setVisible(true);
                       }),
                       wait(10), sound(a::kStart)));
}

// --- Helpers
// ------------------------------------------------------------------------------------------------

bool GamePlaySceneDrawing::contains(rt::Node* node, rt::Vec2 point) const {
    if (!node || !node->getParent()) return false;
    rt::Vec2 p = node->getParent()->convertToNodeSpace(convertToWorldSpace(point));
    return node->getBoundingBox().containsPoint(p);
}

rt::Vec2 GamePlaySceneDrawing::finger(rt::Node* node, const rt::Touch& touch) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(touch.getLocation())
                             : touch.getLocation();
}

void GamePlaySceneDrawing::buttonClick() {
    playEffect(str(a::kClick), false);
}

void GamePlaySceneDrawing::playPageDecoration() {
    playEffect(a::kPageDecoration.name(static_cast<int>(lrand48() % 4)), false);
}

// --- Touches
// ------------------------------------------------------------------------------------------------

bool GamePlaySceneDrawing::touchStages(const rt::Touch&, rt::Vec2 point) {
    const int i = itemIndex_;
    if (i < kItems && contains(pens_[penIndex_], point) && pickUpPencil(i)) return true;
    if (i < kItems && contains(items_[i], point) && pickUpItem(i)) return true;
    tapBook(point);
    tapKey(point);
    if (tapPhoneOrMail(point)) return false;
    pickUpDecoration(point);
    return true;
}

void GamePlaySceneDrawing::moveStages(const rt::Touch& touch, rt::Vec2) {
    const int i = itemIndex_;
    if (i < kItems && penHeld_[i]) rub(i, touch);
    if (i < kItems && itemHeld_[i]) dragItem(i, touch);
    if (pageIndex_ < kSlots && pageHeld_[pageIndex_]) dragDecoration(touch);
}

void GamePlaySceneDrawing::releaseStages(const rt::Touch&, rt::Vec2) {
    const int i = itemIndex_;
    if (i < kItems && penHeld_[i]) {
        // The pencil goes back; the item keeps the opacity it has reached.
        penHeld_[i] = false;
        shades_[i]->setVisible(false);
        const int p = penIndex_;
        pens_[p]->runAction(sequence(moveTo(0.2, kPenRest[p]), wait(0.2), anim(str(a::kPenReady[p]), true)));
    }
    if (i < kItems && itemHeld_[i]) {
        itemHeld_[i] = false;
        items_[i]->setTexture(a::kDrawingPictures.name(i));
        items_[i]->runAction(sequence(moveTo(0.2, kItemHome), anim(str(a::kItemReady[i]), true)));
    }
    const int k = pageIndex_;
    if (k < kSlots && pageHeld_[k]) {
        pageHeld_[k] = false;
        slots_[k]->setVisible(false);
        const int d = decorationIndex_;
        decorations_[d]->setTexture(a::kButtonPictures.name(d));
        decorations_[d]->runAction(sequence(moveTo(0.2, kDecorationRest[d]), wait(0.2), call([this] {
                                                if (pageIndex_ <= 5)
                                                    fillTimeline_->play(a::kSlotReady.name(pageIndex_), true);
                                            })));
    }
}

// --- First half: the six items --------------------------------------------------------------------------

bool GamePlaySceneDrawing::pickUpPencil(int i) {
    if (!penReady_[i] || penHeld_[i]) return false;
    buttonClick();
    penHeld_[i] = true;
    // A pencil picked up again while it was still going back stays in the hand.
    pens_[penIndex_]->stopAllActions();
    sceneTimeline()->play(a::kPenWorking.name(penIndex_), false);
    shades_[i]->setVisible(true);
    return true;
}

bool GamePlaySceneDrawing::pickUpItem(int i) {
    if (!itemReady_[i] || itemHeld_[i]) return false;
    buttonClick();
    items_[i]->stopAllActions();
    items_[i]->setTexture(a::kItemPictures.name(i));
    itemHeld_[i] = true;
    sceneTimeline()->play(a::kItemWorking.name(i), false);
    sceneTimeline()->play(str(a::kHand), true);
    return true;
}

void GamePlaySceneDrawing::rub(int i, const rt::Touch& touch) {
    rt::Node* pen = pens_[penIndex_];
    pen->setPosition(finger(pen, touch));
    if (!checkCollosion(pen, shades_[i])) return;
    if (++rubCount_ % kRubSoundEvery == 0) playEffect(str(a::kRub), false);
    rt::Sprite* item = items_[i];
    const int opacity = item->getOpacity() + 1;
    item->setOpacity(static_cast<uint8_t>(std::min(opacity, 255)));
    if (opacity > kDrawnOpacity) itemDrawn(i);
}

void GamePlaySceneDrawing::itemDrawn(int i) {
    items_[i]->setOpacity(255);
    rubCount_ = 0;
    penReady_[i] = false;
    penHeld_[i] = false;
    const int p = penIndex_;
    pens_[p]->runAction(sequence(moveTo(0.2, kPenRest[p]), wait(0.2), call([this, i] {
                                     if (i == 0) playEffect(str(a::kFirstItemDone), false);
                                     if (i == 2) playEffect(str(a::kThirdItemDone), false);
                                     shades_[i]->setVisible(false);
                                     itemSparkle_->restart();
                                 }),
                                 wait(1), call([this, i] {
                                     itemSparkle_->stop();
                                     playEffect(str(frameAssets::kTreatmentBoard), false);
                                     playDecoration();
                                     playSuccess();
                                     outlines_[i]->setVisible(false);
                                     itemReady_[i] = true;
                                     sceneTimeline()->play(str(a::kItemReady[i]), true);
                                 })));
}

void GamePlaySceneDrawing::dragItem(int i, const rt::Touch& touch) {
    rt::Sprite* item = items_[i];
    item->setPosition(finger(item, touch));
    if (!checkCollosion(item, basket_)) return;
    // Into the basket: a copy falls in from above while the item itself vanishes.
    basketDummy_->setTexture(a::kItemPictures.name(i));
    basketDummy_->setOpacity(0);
    sceneTimeline()->play(str(a::kHand), false);
    const rt::Vec2 p = basketDummy_->getPosition();
    basketDummy_->setPosition(p + rt::Vec2{0, 100});
    itemHeld_[i] = false;
    itemReady_[i] = false;
    item->setScale(0);
    basketDummy_->runAction(sequence(wait(0.5), anim(str(a::kBasketAni)), sound(a::kApply)));
    basketDummy_->runAction(sequence(together(fadeIn(0.5), easeCubicIn(moveTo(1, p))), call([this] {
                                         burstEffect()->restart();
                                         playEffect(str(frameAssets::kTreatmentBoard), false);
                                         playDecoration();
                                         playSuccess();
                                     }),
                                     wait(0.5), call([this] { nextItem(); }), wait(1.5)));
}

void GamePlaySceneDrawing::nextItem() {
    const int i = ++itemIndex_;
    if (i >= kItems) {
        bookEntrance();
        return;
    }
    penReady_[i] = true;
    outlines_[i]->setVisible(true);
    // Items 0 to 5 use the pencils 0, 1, 2, 0, 1, 2.
    penIndex_ = i == 3 ? 0 : penIndex_ + 1;
    sceneTimeline()->play(str(a::kPenReady[penIndex_]), true);
}

// --- Second half: the book, the pages and the mail ----------------------------------------------------

void GamePlaySceneDrawing::bookEntrance() {
    sceneTimeline()->play(str(a::kBookIn), false);
    bookTimeline_->play(str(a::kBookReady), true);
    bookFlag_ = true;
}

bool GamePlaySceneDrawing::tapBook(rt::Vec2 point) {
    if (!bookFlag_ || !contains(book_, point)) return false;
    buttonClick();
    bookFlag_ = false;
    run(book_, sequence(anim(str(a::kBookLockIn)), call([this] { keyFlag_ = true; }), sound(a::kDrag),
                        wait(1), anim(lockTimeline_.get(), str(a::kKeyReady), true)));
    return true;
}

bool GamePlaySceneDrawing::tapKey(rt::Vec2 point) {
    if (!keyFlag_ || !contains(key_, point)) return false;
    buttonClick();
    keyFlag_ = false;
    // The key turns and the lock opens; meanwhile the lock goes and the pages come.
    run(key_, sequence(anim(lockTimeline_.get(), str(a::kLock)), call([this] { book_->setVisible(false); }),
                       sound(a::kKeyLock), wait(2), sound(a::kBookOpens)));
    run(book_,
        sequence(wait(2), anim(str(a::kBookLockOut)), sound(a::kDrag), wait(1.5), anim(str(a::kBookFillIn)),
                 sound(a::kDrag), wait(1), anim(fillTimeline_.get(), a::kSlotReady.name(0), true),
                 call([this] { pageReady_[0] = true; })));
    return true;
}

bool GamePlaySceneDrawing::tapPhoneOrMail(rt::Vec2 point) {
    rt::Timeline* mail = mailTimeline_.get();
    if (phoneFlag_ && contains(phone_, point)) {
        buttonClick();
        phoneFlag_ = false;
        run(phone_, sequence(wait(0.5), anim(mail, str(a::kFlash)), sound(a::kCamera), wait(1),
                             anim(mail, str(a::kMailReady), true), call([this] { mailFlag_ = true; })));
        return true;
    }
    if (mailFlag_ && contains(mail_, point)) {
        buttonClick();
        mailFlag_ = false;
        run(phone_, sequence(wait(0.5), anim(mail, str(a::kSend)), sound(a::kApply), wait(2),
                             anim(str(a::kMobileOut)), sound(a::kDrag), wait(1.5), anim(str(a::kBookFillOut)),
                             sound(a::kDrag), wait(1.5), levelUp()));
        return true;
    }
    return false;
}

bool GamePlaySceneDrawing::pickUpDecoration(rt::Vec2 point) {
    const int k = pageIndex_;
    const int d = decorationIndex_;
    if (k >= kSlots || d > 3 || !pageReady_[k] || pageHeld_[k] || !contains(decorations_[d], point))
        return false;
    if (k == kWrittenSlot) {
        pageReady_[k] = false;
        buttonClick();
        writeSlot();
        return true;
    }
    buttonClick();
    rt::Sprite* decoration = decorations_[d];
    // A decoration picked up again while it was still going back stays in the hand.
    decoration->stopAllActions();
    decoration->setTexture(a::kFillPictures.name(k));
    pageHeld_[k] = true;
    fillTimeline_->play(a::kSlotWorking.name(k), false);
    slots_[k]->setVisible(true);
    return true;
}

void GamePlaySceneDrawing::writeSlot() {
    // The pen writes by itself, with a rub sound every two seconds.
    rt::Timeline* fill = fillTimeline_.get();
    run(decorations_[decorationIndex_],
        sequence(wait(0.5), anim(fill, str(a::kWrite)), sound(a::kRub), wait(2), sound(a::kRub), wait(2),
                 sound(a::kRub), wait(2), sound(a::kRub), wait(1.7), sound(a::kWritingDone), call([this] {
                     ++pageIndex_;
                     ++decorationIndex_;
                     pageReady_[pageIndex_] = true;
                     fillTimeline_->play(a::kSlotReady.name(pageIndex_), true);
                 })));
}

void GamePlaySceneDrawing::dragDecoration(const rt::Touch& touch) {
    const int k = pageIndex_;
    const int d = decorationIndex_;
    rt::Sprite* decoration = decorations_[d];
    decoration->setPosition(finger(decoration, touch));
    rt::Node* slot = slots_[k];
    if (!checkCollosion(decoration, slot)) return;
    // Every touch is refused until the next slot is open.
    setBusy(true);
    pageHeld_[k] = false;
    pageReady_[k] = false;
    decoration->setTexture(a::kButtonPictures.name(d));
    slot->setVisible(true);
    slot->setOpacity(0);
    const rt::Vec2 q = slot->getPosition();
    slot->setPosition(q + rt::Vec2{30, -50});
    // Each decoration vanishes after its last slot.
    if (k == 1) decorations_[0]->setScale(0);
    if (k == 3) decorations_[1]->setScale(0);
    if (k == 5) decorations_[3]->setScale(0);
    slotFilled(k, q);
}

void GamePlaySceneDrawing::slotFilled(int slot, rt::Vec2 rest) {
    slots_[slot]->runAction(sequence(together(fadeIn(0.5), easeCubicIn(moveTo(0.5, rest))), call([this] {
                                         if (decorationIndex_ == 0)
                                             decorations_[0]->runAction(moveTo(0.2, kDecorationRest[0]));
                                     }),
                                     wait(0.2), call([this] {
                                         const int k = ++pageIndex_;
                                         if (k == 2 || k == 4 || k == 5) ++decorationIndex_;
                                         burstEffect()->restart();
                                         playEffect(str(frameAssets::kTreatmentBoard), false);
                                         playPageDecoration();
                                         playSuccess();
                                     }),
                                     wait(0.5), call([this] { nextSlot(); })));
}

void GamePlaySceneDrawing::nextSlot() {
    if (pageIndex_ > 5) {
        // The page is done: the phone comes to take its picture.
        sceneTimeline()->play(str(a::kMobileIn), false);
        phoneFlag_ = true;
        mailTimeline_->play(str(a::kPhoneHand), true);
        for (rt::Sprite* decoration : decorations_) {
            decoration->setOpacity(0);
            decoration->setScale(0);
        }
        for (int k = 0; k < kSlots; ++k)
            pageHeld_[k] = pageReady_[k] = false;
    } else {
        pageReady_[pageIndex_] = true;
        fillTimeline_->play(a::kSlotReady.name(pageIndex_), true);
    }
    setBusy(false);
}
