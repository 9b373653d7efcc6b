/*
 * Holds the JSON form of trace events to what a strict reader accepts. Strings and events are
 * compared with literal text or parsed back with jansson, over broken UTF-8, control characters,
 * typed fields and numbers that JSON has no form for.
 */
#include "core/Trace.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <cmath>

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
        {"delete \x7f kept", "\"delete \x7f kept\""},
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
    // Time has three decimals, and fields keep their order and type, so false and 3 stand without
    // quotes.
    EXPECT_EQ(e.toJson(), R"({"t":1.500,"f":45,"ev":"sound","file":"a.mp3","loop":false,"id":3,"x":2.25})");
    EXPECT_EQ(e.text("loop"), "false");
    // An absent field reads as an empty string, so a caller cannot tell it from a field that is
    // empty.
    EXPECT_EQ(e.text("missing"), "");
}

// Text from outside (a server document, a file name) may hold any bytes; every line stays valid UTF-8 JSON,
// whatever the lead byte claims.
TEST(Trace, HostileBytesNeverBreakALine) {
    struct Case {
        const char* what;
        std::string bytes;
        // F8 88 80 80 80 comes back as five replacements, one for each byte, while E2 before abc
        // costs only itself and the ASCII text survives.
        std::string value; // what a JSON reader gets back
    } cases[] = {
        {"F5 with continuation bytes", "\xf5\x80\x80", "\uFFFD\uFFFD\uFFFD"},
        {"F8 as a five-byte lead", "\xf8\x88\x80\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"FE and FF",
         "a\xfe\xff"
         "b",
         "a\uFFFD\uFFFDb"},
        {"F4 above U+10FFFF", "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"C1 overlong", "\xc1\xbf", "\uFFFD\uFFFD"},
        {"lone continuation", "\x80", "\uFFFD"},
        {"four-byte lead cut by the end", "x\xf0\x9f\x8e", "x\uFFFD\uFFFD\uFFFD"},
        {"three-byte lead before ASCII",
         "\xe2"
         "abc",
         "\uFFFDabc"},
        {"NUL and controls", std::string("a\0b\x1f", 4), std::string("a\0b\x1f", 4)},
        {"valid four-byte", "\xf0\x9f\x8e\x82", "\xf0\x9f\x8e\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::TraceEvent e{0, 1, "log", {{"text", c.bytes}}};
        const std::string line = e.toJson();
        json_error_t error;
        // Without JSON_ALLOW_NUL jansson refuses the escaped NUL that one of the cases contains.
        json_t* parsed = json_loadb(line.data(), line.size(), JSON_ALLOW_NUL, &error);
        ASSERT_NE(parsed, nullptr) << error.text << " in " << line;
        json_t* text = json_object_get(parsed, "text");
        ASSERT_TRUE(json_is_string(text));
        // The length is passed along, since a string built from the pointer alone would end at the
        // NUL.
        EXPECT_EQ(std::string(json_string_value(text), json_string_length(text)), c.value);
        json_decref(parsed);
    }
}

TEST(Trace, NumbersThatJsonCannotHoldAreNull) {
    rt::TraceEvent e{0, 1, "node", {{"x", std::nan("")}, {"y", HUGE_VAL}}};
    EXPECT_EQ(e.toJson(), R"({"t":0.000,"f":1,"ev":"node","x":null,"y":null})");
}
