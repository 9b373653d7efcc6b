#include "activities/invitation/GamePlaySceneDrawing.h"
#include "catalog/SceneOrder.h"
#include "director/Director.h"
#include "frontend/LevelUp.h"
#include "game/activities/ActivityRun.h"
#include "input/EventListener.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::string kRub = "sounds/TKLN/invitation-making/pencil-rub.mp3";
const std::string kSpeaking = "sounds/TKLN/invitation-making/speaking/";
using D = GamePlaySceneDrawing;

// The rest positions of the pencils and the decorations, the decoration of each page slot, and the slot
// the pen writes.
const rt::Vec2 kPenRest[] = {{455.59f, 161.89f}, {431.83f, 163.08f}, {403.91f, 161.89f}};
const rt::Vec2 kDecorationRest[] = {
    {319.98f, 132.33f}, {185.41f, 104.54f}, {80.1f, 179.14f}, {72.78f, 94.3f}};
const int kSlotDecoration[] = {0, 0, 1, 1, 2, 3};
const int kWrittenSlot = 4;

std::string n(int i) {
    return std::to_string(i);
}

class InvitationRun : public ActivityRun {
public:
    explicit InvitationRun(const std::string& start = "GamePlaySceneDrawing") : ActivityRun(start) {}

    D* layer() const { return ActivityRun::layer<D>(); }

    // --- The first half ---------------------------------------------------------------------------------
    static int penOf(int item) { return item % 3; }
    void waitForPencil(int item) { script("until anim pen" + n(penOf(item)) + "_ready 20"); }
    // One drag of the item's pencil: `off` moves away from the shade, then `over` moves over it.
    void rubMoves(int item, int over, int off = 0) {
        std::string s = "down @pen_" + n(penOf(item)) + "\nframes 1\n";
        for (int k = 0; k < off; ++k)
            s += "move 300 420\nframes 1\n";
        for (int k = 0; k < over; ++k)
            s += "move @shade_" + n(item) + "\nframes 1\n";
        s += "up @shade_" + n(item) + "\nframes 1";
        script(s);
    }
    // The frames of the moves delivered so far.
    std::vector<int64_t> moveFrames() const {
        std::vector<int64_t> out;
        for (const auto& e : harness.trace.of("touch", "phase", "move"))
            out.push_back(e.frame);
        return out;
    }
    void drawItem(int item) {
        waitForPencil(item);
        script("rub @pen_" + n(penOf(item)) + " @shade_" + n(item) + " 250\nuntil anim item_" + n(item) +
               "_ready 5");
    }
    void playItems(int count) {
        for (int i = 0; i < count; ++i) {
            drawItem(i);
            script("drag @item_" + n(i) + " @basket");
        }
    }

    // --- The second half --------------------------------------------------------------------------------
    void toBook() {
        playItems(6);
        script("until anim book_ready 5\nwait 1");
    }
    void toSlots() {
        toBook();
        script("tap @book\nuntil anim key_ready 5\ntap @key_button\nuntil anim ready_0 8");
    }
    // Fills slot k with its decoration (a tap for the written slot) and waits for the next one.
    void fillSlot(int k) {
        const std::string deco = "@bookFill/button_" + n(kSlotDecoration[k]);
        if (k == kWrittenSlot)
            script("tap " + deco);
        else
            script("drag " + deco + " @bookFill/item_" + n(k));
        script(k < 5 ? "until anim ready_" + n(k + 1) + " 10" : "until anim mobile_in 5\nwait 1");
    }
    void toPhone() {
        toSlots();
        for (int k = 0; k < 6; ++k)
            fillSlot(k);
    }
};

// --- The introduction ------------------------------------------------------------------------------------

// The board comes and goes while the room starts moving; the first pencil is handed over when the board
// has gone, and not before.
TEST(InvitationMaking, TheIntroductionHandsOverTheFirstPencilWhenTheBoardHasGone) {
    InvitationRun run;
    int64_t ready = -1;
    for (const auto& e : run.harness.trace.of("scene", "name", "GamePlaySceneDrawing"))
        if (e.text("phase") == "ready") ready = e.frame;
    ASSERT_GE(ready, 0);
    run.script("wait 10");
    EXPECT_TRUE(run.node("dumy_0")->isVisible());
    run.script("rub @pen_0 @shade_0 60"); // too early: the pencil is not handed over yet
    EXPECT_EQ(dynamic_cast<rt::Sprite*>(run.node("item_0"))->getOpacity(), 0);
    run.script("until sound " + kSpeaking + "start.mp3 10");

    // The first wait is counted from the end of the entry transition; the rest from the board's coming.
    const auto come = run.soundFrames("sounds/TKLN/popup-come.mp3");
    ASSERT_EQ(come.size(), 1u);
    EXPECT_NEAR(come[0] - ready, run.frames(5.5), 1);
    const auto at = [&](double s) { return come[0] + run.frames(s - 5.5); };
    EXPECT_EQ(run.soundFrames("sounds/TKLN/popups/0.mp3"), std::vector<int64_t>{at(6)});
    EXPECT_EQ(run.animFrames("pen0_ready"), std::vector<int64_t>{at(14)});
    EXPECT_EQ(run.soundFrames(kSpeaking + "start.mp3"), std::vector<int64_t>{at(15.5)});
    std::vector<std::string> idle;
    for (const auto& e : run.harness.trace.of("anim"))
        if (e.frame == at(5.5)) idle.push_back(e.text("timeline") + " " + e.text("name"));
    EXPECT_EQ(idle, (std::vector<std::string>{"picture.csb move", "girl3_ani.csb dhool", "picture.csb move",
                                              "girl3_ani.csb dhool"}));
    EXPECT_TRUE(run.soundFrames("button_1.mp3").empty());
}

// --- Drawing the items ---------------------------------------------------------------------------------

// An item is drawn after 251 moves of its pencil over its shade, however they are split into drags;
// moves beside the shade do not count, and lifting the pencil keeps the progress.
TEST(InvitationMaking, AnItemIsDrawnAfter251RubbingMovesAcrossAnyDrags) {
    struct Case {
        const char* name;
        std::vector<int> drags; // moves over the shade per drag
        int off;                // moves beside the shade in the first drag
    };
    const Case kCases[] = {{"one drag", {251}, 0},
                           {"two drags", {100, 151}, 0},
                           {"three drags", {1, 125, 125}, 0},
                           {"last move alone", {250, 1}, 0},
                           {"moves beside the shade", {120, 131}, 40}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        InvitationRun run;
        run.waitForPencil(0);
        rt::Sprite* item = dynamic_cast<rt::Sprite*>(run.node("item_0"));
        ASSERT_NE(item, nullptr);
        int done = 0;
        for (size_t d = 0; d + 1 < c.drags.size(); ++d) {
            run.rubMoves(0, c.drags[d], d == 0 ? c.off : 0);
            done += c.drags[d];
            EXPECT_EQ(item->getOpacity(), done) << "after drag " << d + 1;
            run.script("wait 0.5"); // the pencil goes back, then its hint
            EXPECT_EQ(run.animFrames("pen0_ready").size(), d + 2) << "the pencil's hint resumes";
        }
        // All but the last move of the last drag leave the item unfinished.
        run.rubMoves(0, c.drags.back() - 1, c.drags.size() == 1 ? c.off : 0);
        EXPECT_EQ(item->getOpacity(), 250);
        run.script("wait 2");
        EXPECT_FALSE(run.played("item_0_ready"));
        run.rubMoves(0, 1);
        const int64_t last = run.moveFrames().back();
        EXPECT_EQ(item->getOpacity(), 255);
        run.script("wait 2");
        ASSERT_EQ(run.animFrames("item_0_ready").size(), 1u);
        // Back to rest 0.2 s, wait 0.2 s, sparkle 1 s.
        EXPECT_EQ(run.animFrames("item_0_ready")[0] - last, run.frames(1.4));
        EXPECT_EQ(run.layer()->rubCount(), 0);
    }
}

// The rub sound marks every 30th rubbing move of an item, counted across its drags and from zero again
// for the next item.
TEST(InvitationMaking, TheRubSoundPlaysOnEveryThirtiethMoveOfAnItem) {
    InvitationRun run;
    run.waitForPencil(0);
    const size_t before = run.moveFrames().size();
    run.rubMoves(0, 20);
    run.script("wait 0.5");
    run.rubMoves(0, 231);
    std::vector<int64_t> moves = run.moveFrames();
    moves.erase(moves.begin(), moves.begin() + static_cast<long>(before));
    ASSERT_EQ(moves.size(), 251u);
    std::vector<int64_t> expected;
    for (size_t k = 29; k < moves.size(); k += 30)
        expected.push_back(moves[k]);
    EXPECT_EQ(run.soundFrames(kRub), expected);

    run.script("until anim item_0_ready 5\ndrag @item_0 @basket");
    run.waitForPencil(1);
    const size_t second = run.moveFrames().size();
    run.harness.trace.clear();
    run.rubMoves(1, 40);
    (void)second;
    moves = run.moveFrames();
    ASSERT_EQ(moves.size(), 40u);
    EXPECT_EQ(run.soundFrames(kRub), std::vector<int64_t>{moves[29]});
}

// The girl speaks after the first and the third item, 0.4 s after the last rubbing move, and after no other.
TEST(InvitationMaking, TheVoiceLinesFollowTheFirstAndThirdItemsOnly) {
    const std::vector<std::string> kVoices = {
        kSpeaking + "when-start-making-items.mp3", "", kSpeaking + "when-3rd-item-making.mp3", "", "", ""};
    InvitationRun run;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("item " + n(i));
        run.waitForPencil(i);
        run.harness.trace.clear();
        run.script("rub @pen_" + n(run.penOf(i)) + " @shade_" + n(i) + " 250\nuntil anim item_" + n(i) +
                   "_ready 5");
        const int64_t last = run.moveFrames().back();
        std::vector<std::string> voices;
        for (const auto& e : run.harness.trace.of("sound"))
            if (e.text("file").rfind(kSpeaking, 0) == 0 && e.text("file") != kSpeaking + "start.mp3") {
                voices.push_back(e.text("file"));
                EXPECT_EQ(e.frame - last, run.frames(0.4));
            }
        EXPECT_EQ(voices,
                  kVoices[i].empty() ? std::vector<std::string>{} : std::vector<std::string>{kVoices[i]});
        run.script("drag @item_" + n(i) + " @basket");
    }
}

// A pencil let go anywhere and a finished item dropped beside the basket go back: the pencil to its rest
// position in 0.2 s, the item to the board as a drawing, where it can be picked up again.
TEST(InvitationMaking, DroppedToolsAndItemsGoBack) {
    InvitationRun run;
    run.waitForPencil(0);
    run.script("down @pen_0\nframes 1\nmove 600 450\nframes 1\nup 600 450");
    const int64_t up = run.frame();
    rt::Node* pen = run.node("pen_0");
    run.runUntilFrame(up + run.frames(0.2));
    EXPECT_NEAR(pen->getPosition().x, kPenRest[0].x, 0.01);
    EXPECT_NEAR(pen->getPosition().y, kPenRest[0].y, 0.01);
    run.script("wait 0.3");
    EXPECT_EQ(run.animFrames("pen0_ready").back() - up, run.frames(0.4));

    run.script("rub @pen_0 @shade_0 250\nuntil anim item_0_ready 5");
    run.script("down @item_0\nframes 1\nmove 450 450\nframes 1\nup 450 450");
    const int64_t drop = run.frame();
    EXPECT_EQ(run.pictures("item_0"),
              (std::vector<std::string>{"mainDress/item_0.png", "mainDress/drawing_0.png"}));
    run.script("wait 0.5");
    rt::Node* item = run.node("item_0");
    EXPECT_NEAR(item->getPosition().x, 743.85, 0.01);
    EXPECT_NEAR(item->getPosition().y, 333.32, 0.01);
    EXPECT_EQ(run.animFrames("item_0_ready").back() - drop, run.frames(0.2));
    EXPECT_FALSE(run.played("basket_ani"));

    // Picked up again, it goes into the basket and the next pencil's turn comes.
    run.script("drag @item_0 @basket\nuntil anim pen1_ready 5");
    EXPECT_EQ(item->getScale(), 0);
    EXPECT_EQ(run.animFrames("basket_ani").size(), 1u);
    EXPECT_EQ(run.layer()->itemIndex(), 1);
    EXPECT_EQ(run.layer()->penIndex(), 1);
}

// A pencil or an item picked up again while it is still going back stays in the hand: its way back and
// the hint that would follow it are dropped.
TEST(InvitationMaking, AToolPickedUpWhileGoingBackStaysInTheHand) {
    struct Case {
        const char* node;
        const char* hint; // played when it is back
    };
    const Case kCases[] = {{"pen_0", "pen0_ready"}, {"item_0", "item_0_ready"}};
    InvitationRun run;
    run.waitForPencil(0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.node);
        if (std::string(c.node) == "item_0") run.script("rub @pen_0 @shade_0 250\nuntil anim item_0_ready 5");
        run.script(std::string("down @") + c.node +
                   "\nframes 1\nmove 600 470\nframes 1\nup 600 470\nframes 2");
        const size_t hints = run.animFrames(c.hint).size();
        run.script(std::string("down @") + c.node + "\nframes 1");
        for (int k = 0; k < 15; ++k) {
            const rt::Vec2 finger{560.0f + static_cast<float>(k), 480.0f};
            run.harness.player->touch(Player::TouchPhase::Move, finger);
            run.harness.player->frame();
            EXPECT_EQ(run.node(c.node)->getPosition(), finger) << "move " << k;
        }
        EXPECT_EQ(run.animFrames(c.hint).size(), hints);
        run.script("up 574 480\nwait 0.5");
    }
}

// Only the current item's pencil and item react: the other pencils, and a finished item before its turn
// or after the basket, do nothing but move the eye.
TEST(InvitationMaking, OnlyTheCurrentItemsToolsReact) {
    InvitationRun run;
    run.waitForPencil(0);
    run.harness.trace.clear();
    run.script("rub @pen_1 @shade_0 60\nrub @pen_2 @shade_0 60\ndrag @item_0 @basket\nwait 1");
    EXPECT_EQ(dynamic_cast<rt::Sprite*>(run.node("item_0"))->getOpacity(), 0);
    EXPECT_TRUE(run.soundFrames("button_1.mp3").empty());
    EXPECT_EQ(run.node("pen_1")->getPosition(), kPenRest[1]);
}

// --- The page ---------------------------------------------------------------------------------------------

// The slots take their decorations in a fixed pattern (0, 0, 1, 1, the pen, 3); the others do nothing
// while a slot waits. Decoration 0 goes back after slot 0 and vanishes after slot 1, decoration 1 stays
// where it was dropped on slot 2 and vanishes after slot 3, decoration 3 vanishes after slot 5.
TEST(InvitationMaking, TheSlotsTakeTheirDecorationsInTheirPattern) {
    // The slot after which each decoration has vanished (the pen stays until the page is done).
    constexpr int kGoneAfter[] = {1, 3, 5, 5};
    InvitationRun run;
    run.toSlots();
    auto deco = [&](int d) { return run.node("bookFill/button_" + n(d)); };
    // Dropped beside its slot it goes back; picked up again on its way, it stays in the hand.
    run.script("down @bookFill/button_0\nframes 1\nmove 700 150\nframes 1\nup 700 150\nframes 2\n"
               "down @bookFill/button_0\nframes 1");
    for (int k = 0; k < 10; ++k) {
        const rt::Vec2 finger{650.0f + static_cast<float>(k), 160.0f};
        run.harness.player->touch(Player::TouchPhase::Move, finger);
        run.harness.player->frame();
        EXPECT_EQ(deco(0)->getPosition(), finger) << "move " << k;
    }
    run.script("up 659 160\nwait 0.5");
    EXPECT_LT(deco(0)->getPosition().distance(kDecorationRest[0]), 0.01);
    EXPECT_FALSE(run.node("bookFill/item_0")->isVisible());
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("slot " + n(k));
        const int d = kSlotDecoration[k];
        // The other decorations still there are not picked up.
        run.harness.trace.clear();
        for (int other = 0; other < 4; ++other) {
            if (other == d || deco(other)->getScale() == 0) continue;
            run.script("drag @bookFill/button_" + n(other) + " @bookFill/item_" + n(k) + "\nwait 0.5");
        }
        EXPECT_TRUE(run.harness.trace.of("picture").empty());
        EXPECT_FALSE(run.played("working_" + n(k)));
        EXPECT_FALSE(run.played("write"));
        EXPECT_EQ(run.layer()->pageIndex(), k);
        EXPECT_EQ(run.layer()->decorationIndex(), d);

        run.harness.trace.clear();
        run.fillSlot(k);
        if (k != kWrittenSlot) {
            EXPECT_EQ(run.pictures("button_" + n(d)),
                      (std::vector<std::string>{"mainDress/fill_" + n(k) + ".png",
                                                "mainDress/button_" + n(d) + ".png"}));
        }
        rt::Node* slot = run.node("bookFill/item_" + n(k));
        EXPECT_TRUE(slot->isVisible());
        EXPECT_EQ(slot->getOpacity(), 255);
        // Where the decorations are once the slot is filled.
        const float fromRest = deco(d)->getPosition().distance(kDecorationRest[d]);
        if (k == 0 || k == kWrittenSlot) {
            EXPECT_LT(fromRest, 0.01) << "back at rest";
        }
        if (k == 2) {
            EXPECT_GT(fromRest, 50) << "stays on slot 2";
        }
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(deco(v)->getScale(), k >= kGoneAfter[v] ? 0.0f : 1.0f) << "decoration " << v;
    }
}

// Slot 4 is written by the pen on a touch: nothing is dragged, the rub sound plays four times two seconds
// apart and slot 5 opens 8.2 s after the touch, with the girl's voice.
TEST(InvitationMaking, TheWrittenSlotWritesItselfWithFourRubSounds) {
    InvitationRun run;
    run.toSlots();
    for (int k = 0; k < 4; ++k)
        run.fillSlot(k);
    run.harness.trace.clear();
    rt::Node* pen = run.node("bookFill/button_2");
    run.script("drag @bookFill/button_2 @bookFill/item_4 5");
    const int64_t down = run.lastDownFrame();
    EXPECT_EQ(pen->getPosition(), kDecorationRest[2]) << "the pen does not follow the finger";
    EXPECT_EQ(run.soundsAt(down), std::vector<std::string>{"button_1.mp3"});
    run.script("until anim ready_5 10");
    EXPECT_EQ(run.animFrames("write"), std::vector<int64_t>{down + run.frames(0.5)});
    std::vector<int64_t> expected;
    for (double t : {0.5, 2.5, 4.5, 6.5})
        expected.push_back(down + run.frames(t));
    EXPECT_EQ(run.soundFrames(kRub), expected);
    EXPECT_EQ(run.soundFrames(kSpeaking + "when-writing-done.mp3"),
              std::vector<int64_t>{down + run.frames(8.2)});
    EXPECT_EQ(run.animFrames("ready_5"), std::vector<int64_t>{down + run.frames(8.2)});
    EXPECT_TRUE(run.pictures("button_2").empty());
    EXPECT_EQ(run.layer()->decorationIndex(), 3);
}

// From a successful drop until the next slot opens 1.2 s later every touch is refused: the home and next
// buttons too, and the eye does not move.
TEST(InvitationMaking, TheBusyLockRefusesEveryTouchFor1point2Seconds) {
    InvitationRun run;
    run.toSlots();
    run.harness.trace.clear();
    run.script("drag @bookFill/button_0 @bookFill/item_0 20");
    const auto filled = run.harness.trace.of("picture", "file", "mainDress/button_0.png");
    ASSERT_EQ(filled.size(), 1u);
    const int64_t drop = filled[0].frame;
    ASSERT_TRUE(run.layer()->isBusy());
    rt::Node* lens = run.layer()->eyeLens();
    const rt::Vec2 rest = run.layer()->eyeRest();

    struct Tap {
        double at; // seconds after the drop
        rt::Vec2 point;
    };
    const Tap kTaps[] = {{0.1, {800, 550}}, {0.5, {880, 550}}, {0.8, {150, 500}}, {1.15, {880, 550}}};
    for (const Tap& t : kTaps) {
        SCOPED_TRACE("at " + std::to_string(t.at));
        run.runUntilFrame(drop + run.frames(t.at));
        run.harness.player->touch(Player::TouchPhase::Down, t.point);
        EXPECT_EQ(lens->getPosition(), rest);
        run.harness.player->frame();
        run.harness.player->touch(Player::TouchPhase::Up, t.point);
    }
    run.runUntilFrame(drop + run.frames(1.2) + 1);
    EXPECT_FALSE(run.layer()->isBusy());
    EXPECT_EQ(run.animFrames("ready_1"), std::vector<int64_t>{drop + run.frames(1.2)});
    EXPECT_FALSE(run.sceneBuilt("GamePlaySceneCackMake"));
    for (const auto& e : run.harness.trace.of("log"))
        for (const char* unknown : {"no activity has scene number", "no scene is registered as"})
            EXPECT_EQ(e.text("text").find(unknown), std::string::npos) << e.text("text");
    EXPECT_TRUE(run.soundsAt(drop + run.frames(0.1)).empty());

    // Once the slot is open the next button works again.
    run.script("tap 880 550");
    EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlaySceneCackMake"), run.lastDownFrame());
}

// --- The book, the phone and the mail ------------------------------------------------------------------

// The key does nothing before the book has been tapped; the book brings the lock, whose key opens it.
TEST(InvitationMaking, TheKeyWaitsForTheBook) {
    InvitationRun run;
    run.toBook();
    run.harness.trace.clear();
    // Where the key will be once the lock is in.
    run.script("tap 480 190\nwait 2");
    EXPECT_FALSE(run.played("bookLock_in"));
    EXPECT_FALSE(run.played("lock"));
    run.script("tap @book\nuntil anim key_ready 5\ntap 480 190");
    // Sequences started by a touch take their first step on the next frame.
    EXPECT_EQ(run.animFrames("lock"), std::vector<int64_t>{run.lastDownFrame() + 1});
    EXPECT_FALSE(run.node("bookLayer/book")->isVisible());
    run.script("until anim ready_0 8");
    EXPECT_EQ(run.animFrames("ready_0").back() - run.lastDownFrame(), run.frames(2 + 1.5 + 1));
}

// The phone and the mail refuse their touch once they have acted, and each acts once; the level-up popup
// with number 1 comes 5.5 s after the mail.
TEST(InvitationMaking, ThePhoneAndTheMailRefuseTheirTouchAndThePopupFollows) {
    InvitationRun run;
    run.toPhone();
    run.harness.trace.clear();
    const rt::Vec2 phone = run.centre("mail/dummy");
    const rt::Vec2 mail = run.centre("mail/mail");
    EXPECT_TRUE(run.touchDown(mail)) << "the mail before the picture is an ordinary touch";
    EXPECT_FALSE(run.touchDown(phone));
    const int64_t phoneTap = run.frame();
    EXPECT_TRUE(run.touchDown(phone)) << "a second touch on the phone does nothing";
    run.script("until anim mail_ready 5");
    EXPECT_EQ(run.animFrames("flash"), std::vector<int64_t>{phoneTap + run.frames(0.5)});
    EXPECT_EQ(run.soundFrames("sounds/camera.mp3"), std::vector<int64_t>{phoneTap + run.frames(0.5)});
    EXPECT_EQ(run.animFrames("mail_ready"), std::vector<int64_t>{phoneTap + run.frames(1.5)});

    EXPECT_FALSE(run.touchDown(mail));
    const int64_t mailTap = run.frame();
    EXPECT_TRUE(run.touchDown(mail));
    run.runUntilFrame(mailTap + run.frames(5.5) - 1);
    EXPECT_EQ(run.popup(), nullptr) << "the popup came early";
    EXPECT_EQ(run.animFrames("mail").size(), 1u);
    run.harness.player->frame();
    LevelUp* popup = run.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activityNumber(), 1);
    auto* number = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(popup, "levelUpMenu.csb/bg/levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureFile(), "levelupNumebrs/1.png");
    std::vector<std::string> steps;
    for (const auto& e : run.harness.trace.of("anim", "timeline", "drawingScene.csb"))
        steps.push_back(e.text("name"));
    EXPECT_EQ(steps, (std::vector<std::string>{"mobile_out", "bookFill_out"}));
}

// --- Leaving ----------------------------------------------------------------------------------------------

// The next button leaves at once for cake making, whatever is going on.
struct Moment {
    const char* name;
    std::function<void(InvitationRun&)> reach;
};
const Moment kMoments[] = {
    // The exit dialog holds the touch gate closed for its first 3 s, and the host's interstitial takes the
    // touches until 5 s; the stage popup comes at 5.5 s.
    {"introduction", [](InvitationRun& r) { r.afterTheInterstitial(); }},
    {"item drawn",
     [](InvitationRun& r) {
         r.waitForPencil(0);
         r.script("rub @pen_0 @shade_0 250\nwait 0.6");
     }},
    {"item in the basket",
     [](InvitationRun& r) {
         r.drawItem(0);
         r.script("drag @item_0 @basket\nwait 0.7");
     }},
    {"key turning",
     [](InvitationRun& r) {
         r.toBook();
         r.script("tap @book\nuntil anim key_ready 5\ntap @key_button\nwait 2.5");
     }},
    {"pen writing",
     [](InvitationRun& r) {
         r.toSlots();
         for (int k = 0; k < 4; ++k)
             r.fillSlot(k);
         r.script("tap @bookFill/button_2\nwait 3");
     }},
    {"mail sending",
     [](InvitationRun& r) {
         r.toPhone();
         r.script("tap @mail/dummy\nuntil anim mail_ready 5\ntap @mail/mail\nwait 3");
     }},
};

class InvitationLeaving : public testing::TestWithParam<Moment> {};

TEST_P(InvitationLeaving, TheNextButtonLeavesAtOnce) {
    InvitationRun run;
    GetParam().reach(run);
    run.script("frames 1\ntap 880 550");
    const int64_t tap = run.lastDownFrame();
    EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlaySceneCackMake"), tap);
    EXPECT_EQ(run.soundsAt(tap), std::vector<std::string>{"sounds/selection.mp3"});
}

INSTANTIATE_TEST_SUITE_P(Moments, InvitationLeaving, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& info) {
                             std::string s;
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) s += c;
                             return s;
                         });

// --- The playthrough ------------------------------------------------------------------------------------

// The script CI runs: from the hub's invitation board to the popup's next button, with the order of what is
// seen and heard on the way.
TEST(InvitationMaking, PlaythroughReachesCakeMaking) {
    std::ifstream in(testing_support::playthroughsDir() + "/invitation.script");
    ASSERT_TRUE(in) << "invitation.script not found";
    std::stringstream text;
    text << in.rdbuf();
    InvitationRun run("GamePlaySceneSelection");
    run.script(text.str());

    const std::vector<std::string> kOwnTimelines = {"drawingScene.csb", "bookOpen.csb", "bookLock.csb",
                                                    "bookFill.csb", "mail.csb"};
    std::vector<std::string> hints;
    for (const auto& e : run.harness.trace.of("anim"))
        if ((e.text("name").ends_with("_ready") || e.text("name").starts_with("ready_")) &&
            std::count(kOwnTimelines.begin(), kOwnTimelines.end(), e.text("timeline")))
            hints.push_back(e.text("name"));
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back("pen" + n(i % 3) + "_ready");
        expected.push_back("item_" + n(i) + "_ready");
    }
    expected.push_back("book_ready");
    expected.push_back("key_ready");
    for (int k = 0; k < 6; ++k)
        expected.push_back("ready_" + n(k));
    expected.push_back("mail_ready");
    EXPECT_EQ(hints, expected);

    std::vector<std::string> voices;
    for (const auto& e : run.harness.trace.of("sound"))
        if (e.text("file").rfind(kSpeaking, 0) == 0)
            voices.push_back(e.text("file").substr(kSpeaking.size()));
    EXPECT_EQ(voices, (std::vector<std::string>{"start.mp3", "when-start-making-items.mp3",
                                                "when-3rd-item-making.mp3", "when-book-open.mp3",
                                                "when-writing-done.mp3"}));
    EXPECT_EQ(run.soundFrames(kRub).size(), 6u * 8u + 4u);
    EXPECT_EQ(run.soundFrames("congratulation.mp3").size(), 1u);
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
    for (const auto& e : run.harness.trace.of("log"))
        EXPECT_EQ(e.text("text").find("not found"), std::string::npos) << e.text("text");
}

// The page rewards draw their decoration sound from four ("sounds/dec_" 0..3), the item rewards from the
// frame's three. Each seed gives other draws; together they must reach the fourth sound.
TEST(InvitationMaking, ThePageRewardsDrawTheirDecorationFromFourSounds) {
    std::set<int> items, pages;
    for (long seed = 1; seed <= 8; ++seed) {
        srand48(seed);
        InvitationRun run;
        run.toSlots();
        for (const auto& e : run.harness.trace.of("sound"))
            if (e.text("file").rfind("sounds/dec_", 0) == 0)
                items.insert(std::stoi(e.text("file").substr(11)));
        run.harness.trace.clear();
        for (int k = 0; k < 6; ++k)
            run.fillSlot(k);
        for (const auto& e : run.harness.trace.of("sound"))
            if (e.text("file").rfind("sounds/dec_", 0) == 0)
                pages.insert(std::stoi(e.text("file").substr(11)));
    }
    EXPECT_EQ(items, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(pages, (std::set<int>{0, 1, 2, 3}));
}

// --- The stage table ---------------------------------------------------------------------------------------

const std::string kScene = "anim drawingScene.csb ";
const std::string kFill = "anim bookFill.csb ";
const std::string kMailTimeline = "anim mail.csb ";
const std::string kClickCue = "sound button_1.mp3";
const std::string kMaking = "sound sounds/TKLN/invitation-making/";
const std::string kVoice = "sound sounds/TKLN/invitation-making/speaking/";
const std::string kDragSound = "sound sounds/TKLN/invitation-making/drag items to basket.mp3";
std::vector<Cue> rewardAt(double at) {
    return {{at, "sound treatment_board.mp3"},
            {at, "sound sounds/dec_k.mp3"},
            {at, "sound sounds/success_k.mp3"}};
}

// One row: what the child does (the act's frame is that of its last down or move), and everything seen and
// heard from that frame until the row's last cue.
struct TableRow {
    std::string name;
    std::string before; // script run first, not timed
    std::string act;
    std::vector<Cue> cues;
};

std::vector<TableRow> invitationTable() {
    std::vector<TableRow> rows;
    const auto add = [&](TableRow row, const std::vector<Cue>& more = {}) {
        row.cues.insert(row.cues.end(), more.begin(), more.end());
        rows.push_back(std::move(row));
    };
    for (int i = 0; i < 6; ++i) {
        const std::string p = n(i % 3), item = "item_" + n(i);
        add({"pencil " + p + " picked up for item " + n(i),
             "",
             "down @pen_" + p,
             {{kOnTouch, kClickCue}, {kOnTouch, kScene + "working_" + p}}});
        std::string rubs;
        for (int k = 0; k < 250; ++k)
            rubs += "move @shade_" + n(i) + "\nframes 1\n";
        std::vector<Cue> drawn = {{1.4, kScene + item + "_ready loop"}};
        if (i == 0) drawn.push_back({0.4, kVoice + "when-start-making-items.mp3"});
        if (i == 2) drawn.push_back({0.4, kVoice + "when-3rd-item-making.mp3"});
        add({item + " drawn on the 251st move", rubs, "move @shade_" + n(i)}, rewardAt(1.4));
        rows.back().cues.insert(rows.back().cues.end(), drawn.begin(), drawn.end());
        add({item + " picked up",
             "up @shade_" + n(i) + "\nwait 1.5",
             "down @" + item,
             {{kOnTouch, kClickCue},
              {kOnTouch, kScene + "wrking_" + n(i)},
              {kOnTouch, kScene + "hand loop"}}});
        std::vector<Cue> next =
            i < 5 ? std::vector<Cue>{{1.5, kScene + "pen" + n((i + 1) % 3) + "_ready loop"}}
                  : std::vector<Cue>{{1.5, kScene + "book_in"}, {1.5, "anim bookOpen.csb book_ready loop"}};
        add({item + " into the basket",
             "",
             "move @basket",
             {{kOnTouch, kScene + "hand"},
              {0.5, kScene + "basket_ani"},
              {0.5, kMaking + "decoration-apply.mp3"}}},
            rewardAt(1.0));
        rows.back().cues.insert(rows.back().cues.end(), next.begin(), next.end());
        rows.push_back({"lifted after the drop", "", "up @basket\nwait 2", {}});
    }
    add({"the book",
         "",
         "tap @bookLayer/book",
         {{kOnTouch, kClickCue},
          {0, kScene + "bookLock_in"},
          {0, kDragSound},
          {1, "anim bookLock.csb key_ready loop"}}});
    add({"the key",
         "",
         "tap @bookLock/key_button",
         {{kOnTouch, kClickCue},
          {0, "anim bookLock.csb lock"},
          {0, kMaking + "key-lock-sound.mp3"},
          {2, kVoice + "when-book-open.mp3"},
          {2, kScene + "bookLock_out"},
          {2, kDragSound},
          {3.5, kScene + "bookFill_in"},
          {3.5, kDragSound},
          {4.5, kFill + "ready_0 loop"}}});
    const int decorationOf[] = {0, 0, 1, 1, 2, 3};
    for (int k = 0; k < 6; ++k) {
        const std::string deco = "@bookFill/button_" + n(decorationOf[k]);
        if (k == 4) {
            add({"slot 4 written by the pen",
                 "",
                 "tap " + deco,
                 {{kOnTouch, kClickCue},
                  {0.5, kFill + "write"},
                  {0.5, kMaking + "pencil-rub.mp3"},
                  {2.5, kMaking + "pencil-rub.mp3"},
                  {4.5, kMaking + "pencil-rub.mp3"},
                  {6.5, kMaking + "pencil-rub.mp3"},
                  {8.2, kVoice + "when-writing-done.mp3"},
                  {8.2, kFill + "ready_5 loop"}}});
            continue;
        }
        add({"decoration for slot " + n(k) + " picked up",
             "",
             "down " + deco,
             {{kOnTouch, kClickCue}, {kOnTouch, kFill + "working_" + n(k)}}});
        std::vector<Cue> next =
            k < 5 ? std::vector<Cue>{{1.2, kFill + "ready_" + n(k + 1) + " loop"}}
                  : std::vector<Cue>{{1.2, kScene + "mobile_in"}, {1.2, kMailTimeline + "hand loop"}};
        add({"slot " + n(k) + " filled", "", "move @bookFill/item_" + n(k)}, rewardAt(0.7));
        rows.back().cues.insert(rows.back().cues.end(), next.begin(), next.end());
        rows.push_back({"lifted after the slot", "", "up @bookFill/item_" + n(k) + "\nwait 1", {}});
    }
    add({"the phone",
         "",
         "tap @mail/dummy",
         {{kOnTouch, kClickCue},
          {0.5, kMailTimeline + "flash"},
          {0.5, "sound sounds/camera.mp3"},
          {1.5, kMailTimeline + "mail_ready loop"}}});
    add({"the mail",
         "",
         "tap @mail/mail",
         {{kOnTouch, kClickCue},
          {0.5, kMailTimeline + "mail"},
          {0.5, kMaking + "decoration-apply.mp3"},
          {2.5, kScene + "mobile_out"},
          {2.5, kDragSound},
          {4, kScene + "bookFill_out"},
          {4, kDragSound}}});
    return rows;
}

TEST(InvitationMaking, EveryStagePlaysItsRowOfTheTable) {
    InvitationRun run;
    run.waitForPencil(0);
    for (const TableRow& row : invitationTable()) {
        SCOPED_TRACE(row.name);
        if (!row.before.empty()) run.script(row.before);
        run.script("frames 1");
        if (row.cues.empty()) {
            run.script(row.act);
        } else {
            run.expectAct(row.act, row.cues);
        }
    }
}

} // namespace
