/*
 * Checks the two text parsers of the promotion with tables of input and expected result. Exit
 * rules are cut at commas first and then trimmed at the tags, while start rules are cut at bars
 * and read by position, so the names before the equals signs carry no meaning. Both accept broken
 * input without an error and leave empty or unset what they cannot find. The rows therefore record
 * the exact outcome of damaged documents, which a change to the parsers must keep.
 */
#include "promotion/PromotionRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ExitCase {
    const char* name;
    std::string text;
    std::array<std::string, 4> ids;
    std::string pictureUrl;
    // Counts the raw pieces between commas, not the usable ids: an empty text still gives one
    // piece, and text with 12 extra commas has 16, of which nine are kept.
    size_t fieldCount;
};

TEST(PromotionRules, ExitRulesAreCutAtCommasAndTheMarkers) {
    // The cut at commas comes before the tags are looked at. So "<ids>a,b</ids>" gives the pieces
    // "<ids>a" and "b</ids>", and the second id keeps its closing tag, as only the fourth is
    // trimmed there. Likewise a comma in the picture address parts <img> from </img>, and no
    // address is found.
    const ExitCase cases[] = {
        {"well formed",
         "<ids>com.a.one,com.b.two,com.c.three,com.d.four</ids><img>http://h/exit.png</img>",
         {"com.a.one", "com.b.two", "com.c.three", "com.d.four"},
         "http://h/exit.png",
         4},
        {"wrapped in a document: id 0 is what follows the last <ids>",
         "<?xml version=\"1.0\"?><r><ids>x</ids><ids>a,b,c,d</ids><img>u</img></r>",
         {"a", "b", "c", "d"},
         "u",
         4},
        {"missing fields leave the rest empty", "<ids>a,b</ids>", {"a", "b</ids>", "", ""}, "", 2},
        {"extra separators: at most nine fields are kept",
         "<ids>a,b,c,d</ids><img>u</img>,,,,,,,,,,,,",
         {"a", "b", "c", "d"},
         "u",
         9},
        {"no markers at all", "a,b,c,d", {"a", "b", "c", "d"}, "", 4},
        {"a picture tag that is never closed",
         "<ids>a,b,c,d</ids><img>http://h/x.png",
         {"a", "b", "c", "d"},
         "",
         4},
        {"a comma inside the picture address cuts it off",
         "<ids>a,b,c,d</ids><img>http://h/x,y.png</img>",
         {"a", "b", "c", "d"},
         "",
         5},
        {"empty", "", {"", "", "", ""}, "", 1},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExitRules rules = readExitRules(c.text);
        EXPECT_EQ(rules.ids, c.ids);
        EXPECT_EQ(rules.pictureUrl, c.pictureUrl);
        EXPECT_EQ(rules.fields.size(), c.fieldCount);
    }
}

TEST(PromotionRules, TheExampleStartDocument) {
    // Nine fields in fixed order. Other rows use short names or none at all for the same positions
    // and are read the same way.
    StartRules rules = readStartRules("showA=on|showB=on|useCase=3|load=5|show=1|newApps=com.x.one,com.x.two|"
                                      "thumb=http://h/t.png|proApp=com.x.pro|proImage=http://h/p.png");
    EXPECT_TRUE(rules.switchA);
    EXPECT_TRUE(rules.switchB);
    EXPECT_EQ(rules.useCase, 3);
    EXPECT_EQ(rules.load, 5);
    EXPECT_EQ(rules.show, 1);
    EXPECT_EQ(rules.newAppIds, (std::vector<std::string>{"com.x.one", "com.x.two"}));
    EXPECT_EQ(rules.thumbnailUrl, "http://h/t.png");
    EXPECT_EQ(rules.promotionAppId, "com.x.pro");
    EXPECT_EQ(rules.promotionPictureUrl, "http://h/p.png");
}

struct StartCase {
    // A row may stop early: members it leaves out are empty, and an optional number is unset.
    const char* name;
    std::string text;
    bool switchA, switchB;
    // Unset and 0 differ: a field that is absent gives no number, while one that is present but
    // unreadable, such as "abc" or "--1", gives 0.
    std::optional<int32_t> useCase, load, show;
    std::vector<std::string> newAppIds;
    std::string thumbnailUrl, promotionPictureUrl;
};

TEST(PromotionRules, StartRulesTakeTheTextAfterTheLastEqualsSign) {
    const StartCase cases[] = {
        {"switches are on only when exactly \"on\"", "a=ON|b=on |2|2|2", false, false, 2, 2, 2, {}, "", ""},
        {"a name may itself hold \"=\"", "x=y=on|b=c=on|u=3", true, true, 3, {}, {}, {}, "", ""},
        {"missing fields leave their numbers unset",
         "a=on|b=off|useCase=7",
         true,
         false,
         7,
         {},
         {},
         {},
         "",
         ""},
        {"extra separators", "a=on|b=on|3|5|1||||||||||", true, true, 3, 5, 1, {}, "", ""},
        {"numbers: junk reads as 0, a leading number is taken, out of range is clamped",
         "a|b|abc|12abc|99999999999999999999", false, false, 0, 12, std::numeric_limits<int32_t>::max()},
        {"negative and padded numbers", "a|b|-4| +6|--1", false, false, -4, 6, 0},
        {"at most four new apps",
         "a|b|1|1|1|n=p.a,p.b,p.c,p.d,p.e|t=|i=|p=",
         false,
         false,
         1,
         1,
         1,
         {"p.a", "p.b", "p.c", "p.d"},
         "",
         ""},
        {"an empty promotion picture, a thumbnail",
         "a|b|1|1|1|n=p.a|t=http://h/t.png|i=p.x|p=",
         false,
         false,
         1,
         1,
         1,
         {"p.a"},
         "http://h/t.png",
         ""},
        {"empty", "", false, false, {}, {}, {}, {}, "", ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartRules rules = readStartRules(c.text);
        EXPECT_EQ(rules.switchA, c.switchA);
        EXPECT_EQ(rules.switchB, c.switchB);
        EXPECT_EQ(rules.useCase, c.useCase);
        EXPECT_EQ(rules.load, c.load);
        EXPECT_EQ(rules.show, c.show);
        EXPECT_EQ(rules.newAppIds, c.newAppIds);
        EXPECT_EQ(rules.thumbnailUrl, c.thumbnailUrl);
        EXPECT_EQ(rules.promotionPictureUrl, c.promotionPictureUrl);
        // Checked on each row, as the rows with long runs of bars would otherwise let the list
        // grow with the input.
        EXPECT_LE(rules.fields.size(), kPromotionMaxFields);
    }
}

} // namespace
