// The label report over a small pack written here: a scene file and the label index the generator would
// have written beside it.
#include "LabelOverlap.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Two 100 x 60 pictures, "a" drawn first and "b" above it; each labelled across its middle (60 x 20).
std::string scene(const std::string& a, const std::string& b) {
    // The fragments `a` and `b` are pasted in after a comma as the last members of their node, so
    // each must hold at least one complete JSON member and no trailing comma, for example
    // "position": [300, 300].
    return R"({"format": "lumora-scene/1", "root": {"size": [960, 640], "children": [)"
           R"({"name": "a", "kind": "sprite", "picture": "a.png", "size": [100, 60], )" +
           a + R"(}, {"name": "b", "kind": "sprite", "picture": "b.png", "size": [100, 60], "z": 1, )" + b +
           "}]}}";
}

// `textB` lands between quotes unescaped, so it must contain no quote or backslash. The box is
// centred in the picture, 20 to 80 across and 20 to 40 up, so a node at (300, 300) has its label
// at 270 to 330 by 290 to 310.
std::string index(const std::string& textB) {
    return R"({"format": "lumora-labels/1", "pictures": {)"
           R"("a.png": {"box": [20, 20, 60, 20], "size": [100, 60], "text": "apple"}, )"
           R"("b.png": {"box": [20, 20, 60, 20], "size": [100, 60], "text": ")" +
           textB + R"("}}})";
}

} // namespace

TEST(LabelOverlap, ReportsWhatCoversOrMeetsALabel) {
    struct Case {
        const char* what;
        std::string a, b, textB;
        std::vector<std::string> expected;
    };
    const std::string apart = R"("position": [500, 300])";
    // The two near misses bracket the tolerance: with b at x 383 its picture starts at 333, 3
    // points past the label's edge at 330, and nothing is said; at 381 it starts at 331, 1 point
    // away, and counts as covering.
    const Case cases[] = {
        {"b over a's label",
         R"("position": [300, 300])",
         R"("position": [300, 310])",
         "bread",
         {"s.csb: the label 'apple' (a) is under the picture of 'bread' (b)"}},
        {"b hidden, its label over a's",
         R"("position": [300, 300])",
         R"("position": [300, 300], "visible": false)",
         "bread",
         {"s.csb: the label 'apple' (a) meets the label 'bread' (b)"}},
        {"both hidden: alternatives",
         R"("position": [300, 300], "visible": false)",
         R"("position": [300, 300], "opacity": 0)",
         "bread",
         {}},
        {"the same words in the same place",
         R"("position": [300, 300])",
         R"("position": [300, 300], "visible": false)",
         "apple",
         {}},
        {"b three points from the label of a",
         R"("position": [300, 300])",
         R"("position": [383, 300])",
         "bread",
         {}},
        {"b one point from the label of a",
         R"("position": [300, 300])",
         R"("position": [381, 300])",
         "bread",
         {"s.csb: the label 'apple' (a) is under the picture of 'bread' (b)"}},
        {"far apart", R"("position": [300, 300])", apart, "bread", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir pack;
        pack.write("s.csb", scene(c.a, c.b));
        pack.write("labels.json", index(c.textB));
        const LabelReport report = checkLabels(pack.path().string());
        EXPECT_TRUE(report.indexed);
        // The whole list is compared, so a second line fails a case too: in the first one the
        // labels also overlap, yet only the covering picture is to be reported.
        EXPECT_EQ(report.overlaps, c.expected);
    }
}

// A turned door with a panel on it: the panel leaves the door's bottom edge free in the door's own
// space, though the boxes' outlines in the scene overlap there.
TEST(LabelOverlap, ATurnedThingsPartsAreMeasuredInItsOwnSpace) {
    // In the door's space its label lies 10 to 40 points above the bottom edge (220 - 180 - 30 =
    // 10) and the panel starts at 134 - 85 = 49, which leaves 9 points free. Upright boxes around
    // the turned shapes would overlap in the scene.
    TempDir pack;
    pack.write("s.csb", R"({"format": "lumora-scene/1", "root": {"size": [960, 640], "children": [
        {"name": "door", "kind": "sprite", "picture": "door.png", "size": [150, 220], "position": [400, 300],
         "rotation": -15, "children": [
            {"name": "panel", "kind": "sprite", "picture": "panel.png", "size": [130, 170], "position": [75, 134]}]}]}})");
    pack.write("labels.json", R"({"pictures": {
        "door.png": {"box": [40, 180, 70, 30], "size": [150, 220], "text": "door"},
        "panel.png": {"box": [30, 70, 70, 30], "size": [130, 170], "text": "paint"}}})");
    EXPECT_EQ(checkLabels(pack.path().string()).overlaps, std::vector<std::string>{});
}

// Without labels.json the report says so through `indexed`, which keeps a pack that could not be
// checked apart from one that has no overlaps.
TEST(LabelOverlap, APackWithoutLabelsHasNoneToCheck) {
    TempDir pack;
    pack.write("s.csb", scene(R"("position": [300, 300])", R"("position": [300, 300])"));
    EXPECT_FALSE(checkLabels(pack.path().string()).indexed);
}
