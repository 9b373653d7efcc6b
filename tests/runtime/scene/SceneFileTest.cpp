/*
 * Tests scene file parsing and loading at two levels. The parse tests hand text straight to
 * parseSceneFile and look for a piece of the message it gives back. The load tests write small
 * .csb files into a temporary folder, load them by name with a Stage set up on that folder, and
 * look nodes up by path. Problems in those files show up as log lines picked up by a
 * TraceRecorder, so both the wording and the number of lines are part of what is checked.
 */
#include "scene/SceneFile.h"

#include "scene/Button.h"
#include "scene/Node.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Wraps a root object and an animation list, both given as raw JSON text, in a file with a valid
// format field, so a case goes wrong only where its own text does. Nothing is escaped or checked
// here: scene("{}") gives an empty root and an empty animation list.
std::string scene(const std::string& root, const std::string& animations = "[]") {
    return R"({"format": "lumora-scene/1", "root": )" + root + R"(, "animations": )" + animations + "}";
}

// One text the parser must refuse. `what` only labels a failing case in the test output; it is not
// compared with anything.
struct BadFile {
    const char* what;
    std::string text;
    const char* expected; // part of the error message
};

TEST(SceneFileParse, SaysWhatIsWrong) {
    // The rows beyond a float use numbers that a double can hold but a float, which ends near
    // 3.4e38, cannot: 1e39, -1e300 and 4e38. The animation rows have a length of 10 where keys
    // matter, so frame 20 lies past the end, and frame 2 after frame 5 breaks the order.
    // `expected` is matched as a substring, so rewording a parser message means changing its row
    // here.
    const BadFile cases[] = {
        {"not JSON", "{\"format\": ", "line 1"},
        {"no format", R"({"root": {}})", "'format'"},
        {"no root", R"({"format": "lumora-scene/1"})", "no 'root'"},
        {"unknown kind", scene(R"({"name": "a", "kind": "tree"})"), "node 'a': unknown kind 'tree'"},
        {"bad position", scene(R"({"name": "a", "position": [1]})"), "node 'a': 'position' must be [x, y]"},
        {"opacity range", scene(R"({"name": "a", "opacity": 300})"), "'opacity' must be 0 to 255"},
        {"position beyond a float", scene(R"({"name": "a", "position": [1e39, 0]})"),
         "node 'a': 'position' must be [x, y]"},
        {"rotation beyond a float", scene(R"({"name": "a", "rotation": -1e300})"),
         "'rotation' must be a number"},
        {"rotation key beyond a float", scene("{}", R"([{"name": "x", "length": 10, "tracks":
            [{"node": "a", "rotation": [[0, 4e38]]}]}])"),
         "a rotation key needs a number"},
        {"slash in a name", scene(R"({"name": "a/b"})"), "contains '/'"},
        {"unknown field", scene(R"({"name": "a", "colour": [1, 2, 3]})"), "unknown field 'colour'"},
        {"sprite without picture or size", scene(R"({"children": [{"name": "s", "kind": "sprite"}]})"),
         "node 's': a sprite needs a 'picture' or a 'size'"},
        {"nested file without name", scene(R"({"kind": "file"})"), "kind 'file' needs 'file'"},
        {"keys out of order", scene("{}", R"([{"name": "x", "length": 10, "tracks":
            [{"node": "a", "scale": [[5, 1], [2, 2]]}]}])"),
         "increasing frame order"},
        {"key after the end", scene("{}", R"([{"name": "x", "length": 10, "tracks":
            [{"node": "a", "rotation": [[0, 1], [20, 2]]}]}])"),
         "after the animation's length"},
        {"two properties in a track", scene("{}", R"([{"name": "x", "length": 10, "tracks":
            [{"node": "a", "rotation": [[0, 1]], "scale": [[0, 1]]}]}])"),
         "exactly one of"},
        {"wrong value type", scene("{}", R"([{"name": "x", "length": 10, "tracks":
            [{"node": "a", "visible": [[0, 1]]}]}])"),
         "a visible key needs true or false"},
        {"animation twice", scene("{}", R"([{"name": "x", "length": 1}, {"name": "x", "length": 2}])"),
         "'x' is defined twice"},
        {"no length", scene("{}", R"([{"name": "x"}])"), "animation 'x': 'length'"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a message left over from the previous case cannot satisfy
        // this one.
        std::string error;
        EXPECT_FALSE(rt::parseSceneFile(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// Opens 100 levels of children, puts an empty node in the innermost and closes every level again.
// The text is therefore well-formed JSON, and its depth, well past the 64 named in the message, is
// what the parser has to object to.
TEST(SceneFileParse, DeepNestingIsRefusedNotRecursedInto) {
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 100; ++i)
        deep += "]}";
    std::string error;
    EXPECT_FALSE(rt::parseSceneFile(scene(deep), error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
}

// Writes the same four files for each test: board.csb, holder.csb which nests it, loop.csb which
// names itself, and broken.csb with a number as a name. The tests repeat positions, sizes and
// names from these files, so a change here has to be carried over to them.
class SceneFileLoad : public ::testing::Test {
protected:
    // The comma expression calls files() first and then passes the folder's path, so the files
    // exist before the Stage is built. This relies on dir_ being declared before stage_: members
    // are initialised in declaration order, and files() already writes through dir_.
    SceneFileLoad() : stage_((files(), dir_.path().string())) {}
    void files() {
        dir_.write("board.csb", scene(R"({"name": "board", "size": [200, 100], "children": [
            {"name": "bg", "kind": "sprite", "size": [180, 90], "position": [100, 50], "z": 2, "children": [
              {"name": "next", "kind": "button", "size": [40, 40], "position": [150, 45]},
              {"name": "title", "position": [90, 80], "anchor": [0.5, 1], "scale": [2, 3], "rotation": 15,
               "visible": false, "opacity": 128, "color": [10, 20, 30], "tag": 7}
            ]},
            {"name": "back", "size": [5, 5], "z": -1},
            {"name": "glow", "kind": "particle", "particle": "missing.plist", "active": false}
          ]})"));
        dir_.write("holder.csb", scene(R"({"name": "holder", "children": [
            {"name": "left", "kind": "file", "file": "board.csb", "position": [10, 20]},
            {"name": "deep", "children": [{"name": "next", "size": [1, 1]}]}
          ]})"));
        dir_.write("loop.csb",
                   scene(R"({"children": [{"name": "me", "kind": "file", "file": "loop.csb"}]})"));
        dir_.write("broken.csb", "{\"format\": \"lumora-scene/1\", \"root\": {\"name\": 5}}");
    }
    TempDir dir_;
    Stage stage_;
};

TEST_F(SceneFileLoad, BuildsTheTreeWithEveryProperty) {
    auto root = rt::SceneFile::load("board.csb");
    EXPECT_EQ(root->getSourceFile(), "board.csb");
    EXPECT_EQ(root->getContentSize(), rt::Size(200, 100));
    auto* bg = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(root.get(), "bg"));
    ASSERT_NE(bg, nullptr);
    // bg comes from board.csb as well, but the source file marks where a loaded file begins in the
    // tree, not each node in it.
    EXPECT_EQ(bg->getSourceFile(), "") << "only the root carries the file's name";
    EXPECT_EQ(bg->getLocalZOrder(), 2);
    EXPECT_EQ(bg->getContentSize(), rt::Size(180, 90)) << "the size stands in for the absent picture";
    // "back" is the second child in the file, yet its z of -1 puts it ahead of bg with 2 and of
    // glow, which sets none.
    EXPECT_EQ(root->getChildren().front()->getName(), "back") << "children are in z-order";
    EXPECT_NE(dynamic_cast<rt::Button*>(rt::SceneFile::find(root.get(), "bg/next")), nullptr);
    // The fixture writes no missing.plist, yet the node must still come out as a ParticleSystem
    // and keep its "active": false.
    auto* glow = dynamic_cast<rt::ParticleSystem*>(rt::SceneFile::find(root.get(), "glow"));
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->isActive());

    rt::Node* title = rt::SceneFile::find(root.get(), "bg/title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), rt::Vec2(90, 80));
    EXPECT_EQ(title->getAnchorPoint(), rt::Vec2(0.5f, 1));
    EXPECT_EQ(title->getScaleX(), 2);
    EXPECT_EQ(title->getScaleY(), 3);
    EXPECT_EQ(title->getRotation(), 15);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getOpacity(), 128);
    EXPECT_EQ(title->getColor(), (rt::Color3B{10, 20, 30}));
    EXPECT_EQ(title->getTag(), 7);
}

// The node for a nested file is the loaded root itself with the holder's fields laid over it: it
// answers to "left" instead of "board", sits at the holder's (10, 20), and keeps the 200 x 100
// size from board.csb because the holder gives none.
TEST_F(SceneFileLoad, NestedFilesKeepTheirNameAndTakeTheHoldersPlace) {
    auto root = rt::SceneFile::load("holder.csb");
    rt::Node* left = rt::SceneFile::find(root.get(), "left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getSourceFile(), "board.csb");
    EXPECT_EQ(left->getPosition(), rt::Vec2(10, 20));
    EXPECT_EQ(left->getContentSize(), rt::Size(200, 100))
        << "what the holder does not set comes from the file";
    EXPECT_EQ(rt::SceneFile::find(root.get(), "board.csb/bg"), rt::SceneFile::find(left, "bg"))
        << "a path segment may name the file";
}

// "left" comes before "deep" in holder.csb, so a depth-first search for "next" would reach the
// button in left/bg first. The expected answer shows that levels are compared before order.
TEST_F(SceneFileLoad, PathsTakeTheShallowestMatch) {
    auto root = rt::SceneFile::load("holder.csb");
    rt::Node* deepNext = rt::SceneFile::find(root.get(), "deep/next");
    rt::Node* anyNext = rt::SceneFile::find(root.get(), "next");
    EXPECT_EQ(anyNext, deepNext) << "deep/next is two levels down, left/bg/next three";
    EXPECT_NE(rt::SceneFile::find(root.get(), "left/next"), deepNext);
    EXPECT_EQ(rt::SceneFile::find(root.get(), "left/nothing"), nullptr);
}

TEST_F(SceneFileLoad, BadFilesGiveOneLogLineAndAnEmptyNode) {
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"broken.csb", "broken.csb: root: 'name' must be a string; an empty node stands in"},
        {"absent.csb", "absent.csb: scene file not found; an empty node stands in"},
        {"loop.csb", "loop.csb: nested scene file 'loop.csb' includes itself"},
    };
    for (const auto& c : cases) {
        // A new recorder for each file keeps the count below to that file's own lines.
        TraceRecorder rec;
        auto root = rt::SceneFile::load(c.file);
        ASSERT_NE(root, nullptr) << c.file;
        EXPECT_EQ(root->getSourceFile(), c.file);
        auto logs = rec.logs();
        // ASSERT rather than EXPECT, because logs[0] is read next and an empty list has no such
        // element.
        ASSERT_EQ(logs.size(), 1u) << c.file;
        EXPECT_NE(logs[0].find(c.expected), std::string::npos) << logs[0];
    }
    // The loop above has already reported broken.csb, so this recorder must stay empty through
    // both a timeline load and a scene load. Loading the timeline of a bad file still gives a
    // usable object, one with no animations.
    TraceRecorder rec;
    auto timeline = rt::SceneFile::loadTimeline("broken.csb");
    EXPECT_TRUE(timeline->animationNames().empty());
    rt::SceneFile::load("broken.csb");
    EXPECT_TRUE(rec.logs().empty()) << "the same bad file is reported once";
    // "[]" is valid JSON but not a scene object, so the file is still bad, only with different
    // content; that is what brings the second report.
    dir_.write("broken.csb", "[]");
    rt::SceneFile::load("broken.csb");
    EXPECT_EQ(rec.logs().size(), 1u) << "a changed file is read again";
}

// Four lookups through node() leave two log lines: the ghost is logged on its first lookup only,
// the title for being of another kind, and the button that exists not at all.
TEST_F(SceneFileLoad, MissingNodesAreLoggedOnceWithTheirFileAndStoodInFor) {
    rt::Node* root = stage_.scene()->addChild(rt::SceneFile::load("board.csb"));
    TraceRecorder rec;
    rt::Node* ghost = rt::SceneFile::node(root, "bg/ghost/inner");
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_EQ(rt::SceneFile::node(root, "bg/ghost/inner"), ghost) << "the stand-in answers from now on";
    // "title" exists but has no "kind" in the file, so it is no Button. The typed lookup still
    // returns a non-null Button, which lets a caller use the result without a check.
    auto* wrongKind = rt::SceneFile::node<rt::Button>(root, "bg/title");
    ASSERT_NE(wrongKind, nullptr);
    EXPECT_EQ(rt::SceneFile::node<rt::Button>(root, "bg/next"), rt::SceneFile::find(root, "bg/next"));
    auto logs = rec.logs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "board.csb: node 'bg/ghost/inner' not found; an empty node stands in");
    EXPECT_NE(logs[1].find("board.csb: node 'bg/title' is not of the kind"), std::string::npos);
}

} // namespace
