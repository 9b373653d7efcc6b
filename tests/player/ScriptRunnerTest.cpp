/*
 * Runs small input scripts against a launched game and checks what they report and what they
 * cause. A script's result is a string: empty when it ran through, otherwise an error that begins
 * with the number of the failing line. Its effects are read from the harness's trace of touch,
 * node and host events, or from the director's frame count. Tests that need known nodes add them
 * to the running scene, so they do so after the launch and before the script that names them.
 */
#include "support/GameHarness.h"

#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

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
    // Each case gets a game of its own, so what one failing script did cannot colour the next.
    // Comment and blank lines count in the numbering: the second case fails on its third line, the
    // first one holding a command.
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
    // At 30 frames a second, waiting 1.0 s takes 30 frames, and the 5 asked for by number make 35.
    EXPECT_EQ(rt::Director::instance().getFrameCount() - start, 35);
    EXPECT_EQ(game.script("host {\"calling_method_name\":\"x#1\"}\n"), "");
    EXPECT_EQ(game.trace.of("host_in").back().text("json"), "{\"calling_method_name\":\"x#1\"}")
        << "a host message keeps its '#'";
}

// Builds two nodes named "next", one directly under the scene and one three levels down. A bare
// name finds the first, while a path reaches the second by matching its parts from parent to
// child. A part can also match a node's source file, as "levelUpMenu.csb" does here for a node
// given no name.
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
    // A tap lands on the node's centre, not its position: 200 + 100 / 2 = 250 and 300 + 40 / 2 =
    // 320.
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
    // Four even moves over 100 units end at 25, 50, 75 and 100, so the second is at 50.
    EXPECT_EQ(moves[1].text("x"), "50");
    // Without this the drag's 4 moves would be counted with the rub's 31.
    game.trace.clear();
    EXPECT_EQ(game.script("rub 0 0 100 100 30\n"), "");
    EXPECT_EQ(game.trace.of("touch", "phase", "move").size(), 31u) << "onto the target, then 30 small moves";
    EXPECT_EQ(game.trace.of("touch", "phase", "up").size(), 1u);
}

// A small tree: a closed dialog parked above the top of the screen, and on the screen a hidden, half
// transparent sprite with a picture set before it entered the scene.
struct ParkedDialog {
    // Moves all its nodes into the scene, so the struct itself keeps nothing. The tests rely on
    // these numbers: "yes" has its centre at (480 + 80 / 2, 880 + 40 / 2) = (520, 900), above the
    // 640 high screen, and "number" sits at (100 + 2 * 10, 50 + 2 * 20) = (120, 90) in the world
    // because the board doubles its offset.
    explicit ParkedDialog(rt::Scene* scene) {
        auto dialog = rt::Node::create();
        dialog->setName("dialog");
        dialog->setPosition(480, 880);
        auto yes = rt::Node::create();
        yes->setName("yes");
        yes->setContentSize({80, 40});
        dialog->addChild(std::move(yes));
        scene->addChild(std::move(dialog));

        auto board = rt::Node::create();
        board->setName("board");
        board->setPosition(100, 50);
        board->setScale(2);
        auto number = rt::Sprite::create("levelupNumebrs/3.png");
        number->setName("number");
        number->setPosition(10, 20);
        number->setVisible(false);
        number->setOpacity(128);
        number->setRotation(15);
        board->addChild(std::move(number), 4);
        scene->addChild(std::move(board));
    }
};

TEST(Script, PointsOffTheScreenAreErrorsAndHiddenNodesStayTargets) {
    GameHarness game(PlayerConfig{.startScene = "AssetDemo"});
    game.launch();
    ParkedDialog tree(rt::Director::instance().getRunningScene());
    EXPECT_EQ(game.script("tap @dialog/yes\n"),
              "script line 1: node 'dialog/yes' has its centre at (520, 900), outside the visible 960 x 640 "
              "area: a finger cannot touch there");
    EXPECT_TRUE(game.trace.of("touch").empty()) << "nothing was delivered";
    // The drag starts on the screen, so this shows that its end point is checked as well.
    EXPECT_EQ(game.script("drag @board/number @dialog/yes\n"),
              "script line 1: node 'dialog/yes' has its centre at (520, 900), outside the visible 960 x 640 "
              "area: a finger cannot touch there");
    EXPECT_EQ(game.script("tap @board/number\n"), "") << "hidden and half transparent, but on the screen";
    EXPECT_EQ(game.script("tap 960 640\ntap 0 0\n"), "") << "the edges are on the screen";
}

TEST(Script, InspectTracesTheNodeAsItIsNow) {
    GameHarness game(PlayerConfig{.startScene = "AssetDemo"});
    game.launch();
    ParkedDialog tree(rt::Director::instance().getRunningScene());
    EXPECT_EQ(game.script("inspect @board/number\n"), "");
    auto nodes = game.trace.of("node");
    ASSERT_EQ(nodes.size(), 1u);
    // Compares from "ev" on, leaving out the fields before it. The values are the node's own: x, y
    // and scale stay 10, 20 and 1 despite the board's scale of 2, which shows only in world_x and
    // world_y.
    EXPECT_EQ(
        nodes[0].toJson().substr(nodes[0].toJson().find("\"ev\"")),
        "\"ev\":\"node\",\"path\":\"board/number\",\"name\":\"number\",\"visible\":false,\"opacity\":128,"
        "\"picture\":\"levelupNumebrs/3.png\",\"x\":10,\"y\":20,\"world_x\":120,\"world_y\":90,"
        "\"scale_x\":1,\"scale_y\":1,\"rotation\":15,\"z\":4}");
    EXPECT_EQ(game.script("inspect @dialog/yes\n"), "")
        << "inspecting needs no finger: off the screen is fine";
    EXPECT_EQ(game.script("inspect @nowhere\n"), "script line 1: node 'nowhere' not found");
    // A node named "board" exists, so the error comes from the missing @ and not from a failed
    // search.
    EXPECT_EQ(game.script("inspect board\n"), "script line 1: inspect needs one @PATH");
}
