#include "support/GameHarness.h"

#include "platform/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 0.1\nfly away\n", "script line 2: unknown command 'fly'"},
        {"# comment\n\ntap @nowhere\n", "script line 3: node 'nowhere' not found"},
        {"tap 10\n", "script line 1: a point needs X and Y"},
        {"wait -1\n", "script line 1: wait needs one non-negative number"},
        {"key home\n", "script line 1: key knows only 'back'"},
        {"until log \"never said\" 0.5\n",
         "script line 1: timeout: no 'log' event 'never said' within 0.5 s"},
        {"host\n", "script line 1: host needs the JSON text of a message"},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.launch();
        EXPECT_EQ(game.script(c.script), c.error) << c.script;
    }
}

TEST(Script, WaitAdvancesWholeFramesAndUntilStopsOnTheEvent) {
    GameHarness game;
    game.launch();
    int64_t start = rt::Director::instance().getFrameCount();
    EXPECT_EQ(game.script("wait 1.0\nframes 5\n"), "");
    EXPECT_EQ(rt::Director::instance().getFrameCount() - start, 35);
    EXPECT_EQ(game.script("host {\"calling_method_name\":\"x#1\"}\n"), "");
    EXPECT_EQ(game.trace.of("host_in").back().text("json"), "{\"calling_method_name\":\"x#1\"}")
        << "a host message keeps its '#'";
}

TEST(Script, PathsFindNodesBreadthFirstBelowEachOther) {
    GameHarness game;
    game.launch();
    rt::Scene* scene = rt::Director::instance().getRunningScene();
    auto deep = rt::Node::create();
    deep->setName("bg");
    auto button = rt::Node::create();
    button->setName("next");
    button->setContentSize({100, 40});
    button->setPosition(200, 300);
    deep->addChild(std::move(button));
    auto file = rt::Node::create();
    file->setSourceFile("levelUpMenu.csb");
    file->addChild(std::move(deep));
    auto shallow = rt::Node::create();
    shallow->setName("next");
    shallow->setPosition(5, 5);
    scene->addChild(std::move(shallow));
    scene->addChild(std::move(file));

    EXPECT_EQ(ScriptRunner::findNode("next")->getPositionX(), 5) << "the shallowest match wins";
    EXPECT_EQ(ScriptRunner::findNode("levelUpMenu.csb/bg/next")->getPositionX(), 200);
    EXPECT_EQ(ScriptRunner::findNode("bg/nothing"), nullptr);

    EXPECT_EQ(game.script("tap @levelUpMenu.csb/bg/next\n"), "");
    auto touches = game.trace.of("touch");
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].text("phase"), "down");
    EXPECT_EQ(touches[0].text("x"), "250");
    EXPECT_EQ(touches[0].text("y"), "320");
    EXPECT_EQ(touches[1].text("phase"), "up");
    EXPECT_EQ(touches[1].frame, touches[0].frame + 1);
}

TEST(Script, DragAndRubMoveAlongTheirPaths) {
    // A scene that stays: input is held back while the launch scene fades to the splash.
    GameHarness game(PlayerConfig{.startScene = "AssetDemo"});
    game.launch();
    EXPECT_EQ(game.script("drag 0 0 100 0 4\n"), "");
    auto moves = game.trace.of("touch", "phase", "move");
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[1].text("x"), "50");
    game.trace.clear();
    EXPECT_EQ(game.script("rub 0 0 100 100 30\n"), "");
    EXPECT_EQ(game.trace.of("touch", "phase", "move").size(), 31u) << "onto the target, then 30 small moves";
    EXPECT_EQ(game.trace.of("touch", "phase", "up").size(), 1u);
}
