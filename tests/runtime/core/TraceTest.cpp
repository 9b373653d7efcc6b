#include "core/Trace.h"

#include <gtest/gtest.h>

TEST(Trace, StringsBecomeValidJsonWhateverTheirBytes) {
    struct Case {
        std::string text, json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\ slash", R"("quote \" and \\ slash")"},
        {"line\nbreak\ttab\x01", R"("line\nbreak\ttab\u0001")"},
        {"ünïcode ✓ 🎂", "\"ünïcode ✓ 🎂\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe2\x9c", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        std::string out;
        rt::appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json) << c.text;
    }
}

TEST(Trace, EventsCarryTimeFrameAndTypedFields) {
    rt::TraceEvent e{
        1.5, 45, "sound", {{"file", std::string("a.mp3")}, {"loop", false}, {"id", int64_t{3}}, {"x", 2.25}}};
    EXPECT_EQ(e.toJson(), R"({"t":1.500,"f":45,"ev":"sound","file":"a.mp3","loop":false,"id":3,"x":2.25})");
    EXPECT_EQ(e.text("loop"), "false");
    EXPECT_EQ(e.text("missing"), "");
}
