/*
 * Sends touches through the director's event dispatcher to a button on a stage and checks who
 * hears them. The fixture puts the button inside a parent node and registers a listener beside it.
 * The button's handler and the listener append words to one string, so a single comparison shows
 * both who got a touch and in what order.
 */
#include "scene/Button.h"

#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;
using Phase = rt::EventDispatcher::TouchPhase;

namespace {

class ButtonTest : public ::testing::Test {
public:
    ButtonTest() : stage_(dir_.path().string()) {
        auto holder = rt::Node::create();
        holder->setPosition(100, 100);
        holder_ = stage_.scene()->addChild(std::move(holder));
        auto button = std::make_unique<rt::Button>();
        button->setContentSize({40, 20});
        button->setPosition(50, 50); // centre; covers (30..70, 40..60) in the holder, +100 in the world
        button_ = holder_->addChild(std::move(button));
        button_->setTouchHandler([this](rt::Button* b, rt::Button::Phase p, const rt::Touch& t) {
            EXPECT_EQ(b, button_);
            static const char* kNames[] = {"down", "move", "up", "cancel"};
            heard_ += std::string(heard_.empty() ? "" : " ") + kNames[static_cast<int>(p)];
        });
        // A listener below the button hears whatever the button does not claim.
        below_ = rt::TouchListener::create();
        // Returning false leaves the touch unclaimed, so the Up that follows adds nothing: a Down
        // and an Up outside the button give just "below".
        below_->onTouchBegan = [this](const rt::Touch&) {
            heard_ += std::string(heard_.empty() ? "" : " ") + "below";
            return false;
        };
        rt::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(below_, 1);
    }
    void touch(Phase p, float x, float y) {
        rt::Director::instance().eventDispatcher().dispatchTouch(p, 0, {x, y});
    }

    // Stays ahead of stage_, since members are built in this order and stage_ takes the
    // directory's path.
    TempDir dir_;
    Stage stage_;
    rt::Node* holder_ = nullptr;
    rt::Button* button_ = nullptr;
    std::shared_ptr<rt::TouchListener> below_;
    std::string heard_;
};

TEST_F(ButtonTest, ReportsEachPhaseOfATouchItClaims) {
    // In the world the button covers 130..170 by 140..160, so (170, 160) is its corner and (171,
    // 150) lies one unit outside. With the parent at scale 2 the centre moves to 100 + 50 * 2 =
    // 200 and the area becomes 160..240 by 180..220, which takes in (235, 215), a point missed at
    // scale 1.
    struct Case {
        const char* what;
        std::function<void(ButtonTest&)> setUp;
        std::vector<std::pair<Phase, rt::Vec2>> touches;
        const char* heard;
    } cases[] = {
        {"tap inside", {}, {{Phase::Down, {150, 150}}, {Phase::Up, {150, 150}}}, "down up"},
        {"drag out and cancel",
         {},
         {{Phase::Down, {135, 145}}, {Phase::Move, {300, 300}}, {Phase::Cancel, {300, 300}}},
         "down move cancel"},
        {"edge counts as inside", {}, {{Phase::Down, {170, 160}}, {Phase::Up, {170, 160}}}, "down up"},
        {"outside", {}, {{Phase::Down, {171, 150}}, {Phase::Up, {171, 150}}}, "below"},
        {"hidden parent",
         [](ButtonTest& t) { t.holder_->setVisible(false); },
         {{Phase::Down, {150, 150}}, {Phase::Up, {150, 150}}},
         "below"},
        {"disabled",
         [](ButtonTest& t) { t.button_->setEnabled(false); },
         {{Phase::Down, {150, 150}}, {Phase::Up, {150, 150}}},
         "below"},
        {"scaled parent",
         [](ButtonTest& t) { t.holder_->setScale(2); },
         {{Phase::Down, {235, 215}}, {Phase::Up, {235, 215}}},
         "down up"},
    };
    for (const auto& c : cases) {
        // The cases share one stage, so whatever an earlier setUp hid, scaled or disabled is put
        // back first.
        heard_.clear();
        holder_->setVisible(true);
        holder_->setScale(1);
        button_->setEnabled(true);
        // Cases with {} hold an empty std::function, which would throw if called.
        if (c.setUp) c.setUp(*this);
        for (const auto& [phase, at] : c.touches)
            touch(phase, at.x, at.y);
        EXPECT_EQ(heard_, c.heard) << c.what;
        EXPECT_FALSE(button_->isPressed()) << c.what;
    }
}

TEST_F(ButtonTest, HandlerMayRemoveTheButton) {
    // Takes the place of the fixture's handler, so the button's phases no longer reach heard_; the
    // one "below" comes from the last Down.
    button_->setTouchHandler([](rt::Button* b, rt::Button::Phase p, const rt::Touch&) {
        if (p == rt::Button::Phase::Down) b->removeFromParent();
    });
    touch(Phase::Down, 150, 150);
    // From here button_ dangles and must not be used.
    stage_.frames(1); // the button is destroyed at the end of the frame
    touch(Phase::Up, 150, 150);
    touch(Phase::Down, 150, 150);
    EXPECT_EQ(heard_, "below");
}

} // namespace
