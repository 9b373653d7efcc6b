/*
 * Runs checkPack over the generated asset pack and over damaged copies of it, and compares the
 * report with the lines each damage should cause. The untouched pack has to come out with nothing
 * missing and no warnings; that baseline is what lets the other tests blame each reported line on
 * their own edit. Damage is done by deleting or overwriting files, or by loading a scene file with
 * jansson, changing its tree and writing it back. The pack itself is only read, and each test
 * skips when there is none.
 */
#include "PackChecker.h"

#include "support/RenderFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Edits a JSON file of the pack in place.
void editJson(const fs::path& file, const std::function<void(json_t*)>& edit) {
    // The ASSERT and FAIL macros return only from the function they stand in. A failed load
    // therefore skips the edit, while a FAIL inside `edit` still lets the file be written and the
    // calling test go on, with the failure recorded.
    json_error_t err;
    json_t* root = json_load_file(file.c_str(), 0, &err);
    ASSERT_NE(root, nullptr) << file << ": " << err.text;
    edit(root);
    ASSERT_EQ(json_dump_file(root, file.c_str(), JSON_INDENT(1)), 0);
    json_decref(root);
}

// Removes the child named `name` from the node at `path` (a list of child names from the root).
void removeNode(json_t* scene, std::vector<std::string> path, const std::string& name) {
    // json_object_get and json_array_get return borrowed references, so nothing here is released;
    // the tree belongs to editJson, which drops it after saving. The children visited need a
    // string "name", because json_string_value gives null for anything else.
    json_t* node = json_object_get(scene, "root");
    for (const auto& step : path) {
        json_t* children = json_object_get(node, "children");
        size_t i;
        json_t* c;
        json_t* next = nullptr;
        // The loop runs on after a match, so among children of the same name the last one is
        // followed.
        json_array_foreach(children, i, c) if (step == json_string_value(json_object_get(c, "name"))) next =
            c;
        ASSERT_NE(next, nullptr) << step;
        node = next;
    }
    json_t* children = json_object_get(node, "children");
    for (size_t i = 0; i < json_array_size(children); ++i)
        if (name == json_string_value(json_object_get(json_array_get(children, i), "name"))) {
            // Removal shifts the later children down, so the function returns at once and takes
            // out only the first match.
            json_array_remove(children, i);
            return;
        }
    FAIL() << "no child " << name;
}

// Takes out the first animation of that name with all its tracks; dropTracks below keeps the
// animation and thins its tracks instead.
void removeAnimation(json_t* scene, const std::string& name) {
    json_t* anims = json_object_get(scene, "animations");
    for (size_t i = 0; i < json_array_size(anims); ++i)
        if (name == json_string_value(json_object_get(json_array_get(anims, i), "name"))) {
            json_array_remove(anims, i);
            return;
        }
    FAIL() << "no animation " << name;
}

TEST(PackChecker, TheGeneratedPackHoldsEverythingTheCodeNeeds) {
    std::string pack = packDir();
    if (pack.empty()) GTEST_SKIP() << "LUMORA_ASSETS is not set";
    PackReport report = checkPack(pack);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(report.missing.empty()) << report.missing.front();
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    // The counts must be above zero because a checker that looked at nothing would also report
    // nothing missing.
    EXPECT_GT(report.files, 0);
    EXPECT_GT(report.nodes, 0);
    EXPECT_GT(report.animations, 0);
    EXPECT_GT(report.touchTargets, 0) << "the touch targets were measured, and none warned of";
}

TEST(PackChecker, NamesEachItemRemovedFromACopyOfThePack) {
    std::string pack = packDir();
    if (pack.empty()) GTEST_SKIP() << "LUMORA_ASSETS is not set";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* expected;
    } cases[] = {
        {"a file", [](const fs::path& dir) { fs::remove(dir / "home.png"); },
         "missing file: home.png (needed by activity frame)"},
        {"a numbered file", [](const fs::path& dir) { fs::remove(dir / "sounds/TKLN/expressions/5.mp3"); },
         "missing file: sounds/TKLN/expressions/5.mp3 (needed by activity frame)"},
        {"a node",
         [](const fs::path& dir) {
             // The path starts below the scene's root node, so {"bg"} with "next" removes what the
             // report calls bg/next.
             editJson(dir / "levelUpMenu.csb", [](json_t* s) { removeNode(s, {"bg"}, "next"); });
         },
         "missing node: levelUpMenu.csb: bg/next (needed by level-up popup)"},
        {"the end of the eye chain",
         [](const fs::path& dir) {
             // Only the deepest node goes and its four ancestors stay, so the line has to give the
             // whole path down to the one that is absent.
             editJson(dir / "girl1_cack.csb", [](json_t* s) {
                 removeNode(s, {"centerB", "bodyB", "faceB", "lensB"}, "lens");
             });
         },
         "missing node: girl1_cack.csb: centerB/bodyB/faceB/lensB/lens (needed by activity frame)"},
        {"an animation",
         [](const fs::path& dir) {
             editJson(dir / "levelUpMenu.csb", [](json_t* s) { removeAnimation(s, "star2"); });
         },
         "missing animation: levelUpMenu.csb: star2 (needed by level-up popup)"},
        {"a picture a scene file shows", [](const fs::path& dir) { fs::remove(dir / "girl/lens.png"); },
         "missing file: girl/lens.png (needed by girl3_ani.csb)"},
        // The hub's boards and the popup's numbers, one per activity.
        {"the hub's button of room decorating",
         [](const fs::path& dir) {
             editJson(dir / "selection.csb", [](json_t* s) { removeNode(s, {"bg"}, "button_9"); });
         },
         "missing node: selection.csb: bg/button_9 (needed by selection hub)"},
        {"the shake of the hub's number board of room decorating",
         [](const fs::path& dir) {
             editJson(dir / "number_9.csb", [](json_t* s) { removeAnimation(s, "move"); });
         },
         "missing animation: number_9.csb: move (needed by selection hub)"},
        {"the popup's number of garden playing",
         [](const fs::path& dir) { fs::remove(dir / "levelupNumebrs/9.png"); },
         "missing file: levelupNumebrs/9.png (needed by level-up popup)"},
    };
    // Each case gets a fresh copy, since the damage is not undone and would otherwise add its line
    // to the next case's report.
    for (const auto& c : cases) {
        TempDir copy;
        fs::copy(pack, copy.path(), fs::copy_options::recursive);
        c.damage(copy.path());
        PackReport report = checkPack(copy.path().string());
        // Exactly one line is required, so damage to one item must not be reported twice or under
        // several needs. It is an ASSERT because the next line reads missing[0]; a failure here
        // ends the test and leaves the later cases unrun.
        ASSERT_EQ(report.missing.size(), 1u) << c.what;
        EXPECT_EQ(report.missing[0], c.expected) << c.what;
    }
}

// Drops the tracks of `animation` that run on `node`.
void dropTracks(json_t* scene, const std::string& animation, const std::string& node) {
    json_t* anims = json_object_get(scene, "animations");
    for (size_t i = 0; i < json_array_size(anims); ++i) {
        json_t* a = json_array_get(anims, i);
        if (animation != json_string_value(json_object_get(a, "name"))) continue;
        json_t* tracks = json_object_get(a, "tracks");
        // Counts down because several tracks may run on the node and each removal shifts the later
        // ones; going up would skip the track after a removed one. The test-then-decrement form
        // also stops an unsigned index cleanly at 0.
        for (size_t t = json_array_size(tracks); t-- > 0;)
            if (node == json_string_value(json_object_get(json_array_get(tracks, t), "node")))
                json_array_remove(tracks, t);
        return;
    }
    FAIL() << "no animation " << animation;
}

// A picture the player would not show counts as missing, in words that say why: one that does not decode,
// or one larger than 4096 a side, refused as the player refuses it. A large file is no reason by itself.
TEST(PackChecker, PicturesThePlayerWouldNotShowCountAsMissing) {
    std::string pack = packDir();
    if (pack.empty()) GTEST_SKIP() << "LUMORA_ASSETS is not set";
    // One copy serves all the cases here, since each one overwrites home.png completely and leaves
    // nothing of the case before.
    TempDir copy;
    fs::copy(pack, copy.path(), fs::copy_options::recursive);
    const std::string dir = copy.path().string();
    const rt::Color4B grey{90, 90, 90, 255};
    // The returned lambda runs after `bytes` has returned, so it keeps its own copy of `b`, while
    // `dir` can be held by reference because it lives as long as the test. Taking a std::string
    // lets the cut PNG be given with its length, 16, so its zero bytes are kept.
    auto bytes = [&](std::string b) {
        return [&, b] { std::ofstream(dir + "/home.png", std::ios::binary) << b; };
    };
    auto solid = [&](int w, int h) {
        return [&, w, h] { test::writeSolidPicture(dir, "home.png", w, h, grey); };
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        std::string missing; // the whole line, or its start before the decoder's own words; "" for none
    } cases[] = {
        {"an empty file", bytes(""), "undecodable picture: home.png: "},
        {"text", bytes("not a picture at all"), "undecodable picture: home.png: "},
        {"a PNG cut after its signature", bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "undecodable picture: home.png: "},
        {"one pixel too wide", solid(4097, 1),
         "picture too large: home.png: a picture of 4097 x 1 pixels, more than 4096 a side (needed by "
         "activity "
         "frame)"},
        {"far too tall", solid(2, 5000),
         "picture too large: home.png: a picture of 2 x 5000 pixels, more than 4096 a side (needed by "
         "activity "
         "frame)"},
        {"4096 a side at most", solid(4096, 1), ""},
        {"a picture in a file of 9 MiB",
         [&] {
             // A complete 80 x 80 picture is written first and then 9 << 20 = 9437184 zero bytes
             // are appended, so the file grows while the picture in it stays decodable.
             test::writeSolidPicture(dir, "home.png", 80, 80, grey);
             std::ofstream(dir + "/home.png", std::ios::binary | std::ios::app) << std::string(9 << 20, '\0');
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        PackReport report = checkPack(dir);
        // An empty `missing` means the picture must be accepted. It needs its own branch, because
        // every string starts with "" and the check below would prove nothing.
        if (c.missing.empty()) {
            EXPECT_TRUE(report.missing.empty()) << report.missing.at(0);
            continue;
        }
        ASSERT_EQ(report.missing.size(), 1u);
        // Start and end are checked apart because the decoder's own words stand between them; the
        // two size cases give their whole line and pass both checks.
        EXPECT_TRUE(report.missing[0].starts_with(c.missing)) << report.missing[0];
        EXPECT_TRUE(report.missing[0].ends_with(" (needed by activity frame)")) << report.missing[0];
    }
}

// Without their first-frame keys, the two animations no longer reset what the animation they
// replace was moving. Each gives one warning, and the first lists both properties left over on
// 'pointer'.
TEST(PackChecker, WarnsOfAnAnimationCutMidWayThatLeavesANodeHalfMoved) {
    std::string pack = packDir();
    if (pack.empty()) GTEST_SKIP() << "LUMORA_ASSETS is not set";
    TempDir copy;
    fs::copy(pack, copy.path(), fs::copy_options::recursive);
    editJson(copy.path() / "drawingScene.csb", [](json_t* s) {
        dropTracks(s, "basket_ani", "pointer");
        dropTracks(s, "bookLock_in", "bookLayer");
    });
    PackReport report = checkPack(copy.path().string());
    // Dropping tracks removes no file, node or animation, so the damage may show up only among the
    // warnings.
    EXPECT_TRUE(report.missing.empty());
    EXPECT_EQ(
        report.warnings,
        (std::vector<std::string>{
            "drawingScene.csb: animation 'basket_ani' replaces 'hand' while it runs but does not key "
            "'pointer' visible, 'pointer' position on its first frame; the cut leaves it half-moved "
            "(invitation making)",
            "drawingScene.csb: animation 'bookLock_in' replaces 'book_in' while it runs but does not key "
            "'bookLayer' position on its first frame; the cut leaves it half-moved (invitation making)"}));
}

} // namespace
