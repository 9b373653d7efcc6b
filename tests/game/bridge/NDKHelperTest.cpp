/*
 * Drives the host bridge in both directions and compares what comes out with exact expected
 * values. Incoming JSON goes in through the player, is dispatched on a later frame to handlers
 * registered on a scene node, and ends up in that node's list of calls. Outgoing messages and log
 * lines are read back from a trace recorder. Tests that need a running game build their own scene
 * and player, so the handler list starts empty. The usual order is to register, start recording,
 * deliver, run frames and then check.
 */
#include "bridge/NDKHelper.h"
#include "HostTestSupport.h"
#include "bridge/SendMessageWithParams.h"
#include "platform/Settings.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using hosttest::SceneWith;

// A handler target that records what it was called with.
class Recorder : public rt::Layer {
public:
    // Keeps the data by value, so a test can compare it after the dispatch that passed it in has
    // ended.
    struct Call {
        std::string handler;
        BridgeObject data;
    };
    // The two handlers differ only in the label they record, which lets a test tell which of two
    // registrations was called.
    void first(rt::Node* node, const BridgeObject& data) { record("first", node, data); }
    void second(rt::Node* node, const BridgeObject& data) { record("second", node, data); }
    std::vector<Call> calls;

private:
    // Both handlers end here, so the check that the node argument is the registered target covers
    // every call they get.
    void record(const char* handler, rt::Node* node, const BridgeObject& data) {
        EXPECT_EQ(node, this) << "a handler is called with its target as the node";
        calls.push_back({handler, data});
    }
};

using Dict = BridgeObject::Dictionary;
using Array = BridgeObject::Array;

// One host message and its expected effects. An absent `data` means the handler must not run at
// all, while an empty BridgeObject means it must run and be given no value.
struct IncomingCase {
    const char* what;
    std::string text;
    // The call the handler registered as "first" under "echo" gets, if any.
    std::optional<BridgeObject> data;
    // What goes back to the host, and the start of the one line logged for text that is not JSON.
    std::vector<std::string> hostOut = {};
    // When this is left empty, the case expects no error line in the log.
    std::string errorStart = "";
};

// Compared as exact text, so a changed key order or an added blank in the outgoing message fails
// the tests that use it.
const std::string kHideAd = R"({"calling_method_name":"hideAd"})";

std::vector<IncomingCase> incomingCases() {
    return {
        {"no parameters", R"({"calling_method_name":"echo"})", BridgeObject()},
        {"null parameters", R"({"calling_method_name":"echo","calling_method_params":null})", BridgeObject()},
        {"strings, booleans and numbers become strings",
         R"({"calling_method_name":"echo","calling_method_params":)"
         R"({"s":"x","t":true,"f":false,"i":-42,"big":9007199254740993,"r":1.5,"pi":3.14159265,"tiny":0.1,"huge":1e20,"n":null}})",
         Dict{{"s", "x"},
              {"t", "1"},
              {"f", "0"},
              {"i", "-42"},
              {"big", "9007199254740993"},
              {"r", "1.5"},
              {"pi", "3.14159"},
              {"tiny", "0.1"},
              {"huge", "1e+20"},
              {"n", BridgeObject()}}},
        {"nested arrays and objects",
         R"({"calling_method_name":"echo","calling_method_params":{"a":[1,[true,null],{"b":"c"}],"o":{"p":{"q":[]}}}})",
         Dict{{"a", Array{"1", Array{"1", BridgeObject()}, Dict{{"b", "c"}}}},
              {"o", Dict{{"p", Dict{{"q", Array{}}}}}}}},
        {"parameters that are not an object are converted as they are",
         R"({"calling_method_name":"echo","calling_method_params":[7,"x"]})", Array{"7", "x"}},
        {"escaped text arrives as UTF-8",
         R"({"calling_method_name":"echo","calling_method_params":{"s":"caf\u00e9 \ud83c\udf70"}})",
         Dict{{"s", "caf\xc3\xa9 \xf0\x9f\x8d\xb0"}}},
        {"key order and blanks do not matter",
         " { \"calling_method_params\" : { \"k\" : \"v\" } ,\n \"calling_method_name\" : \"echo\" } ",
         Dict{{"k", "v"}}},
        // The banner reply: any registered name whose parameters hold "bundleid".
        {"bundleid under any registered name is the banner reply",
         R"({"calling_method_name":"echo","calling_method_params":{"bundleid":"150","x":"y"}})",
         std::nullopt,
         {kHideAd}},
        {"a name with no handler is dropped", R"({"calling_method_name":"onCloseReturn"})", std::nullopt},
        {"a banner reply with no handler is dropped",
         R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"150"}})",
         std::nullopt},
        {"a name that is not a string matches nothing", R"({"calling_method_name":["echo"]})", std::nullopt},
        {"a missing name matches nothing", R"({"calling_method_params":{"k":"v"}})", std::nullopt},
        {"a message that is not an object matches nothing", R"(["echo"])", std::nullopt},
        {"names are compared whole", R"({"calling_method_name":"echo2"})", std::nullopt},
        {"malformed JSON", R"({"calling_method_name":"echo")", std::nullopt, {}, "error: on line 1: "},
        {"malformed JSON on a later line",
         "{\n\"calling_method_name\":\n\"echo\"\n,}",
         std::nullopt,
         {},
         "error: on line 4: "},
        {"a NUL character is refused",
         std::string("{\"calling_method_name\":\"echo\"}\0x", 32),
         std::nullopt,
         {},
         "error: "},
    };
}

// Runs each case in a scene of its own, so neither handlers nor recorded calls carry over from one
// message to the next.
TEST(NDKHelper, DispatchesIncomingMessages) {
    for (const IncomingCase& c : incomingCases()) {
        SCOPED_TRACE(c.what);
        SceneWith<Recorder> s;
        NDKHelper::AddSelector("g", "echo", &Recorder::first, s.layer);
        NDKHelper::AddSelector("g", "echo", &Recorder::second, s.layer); // never reached: the first wins
        TraceRecorder trace;
        // The capture spans only the delivery, so terminal output from building the scene or
        // running later frames does not count.
        testing::internal::CaptureStderr();
        s.player.hostMessage(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
            << "a host's fault is no concern of the terminal";
        EXPECT_TRUE(s.layer->calls.empty()) << "handlers run on the next frame, not during delivery";
        // The second frame gives a repeated dispatch the chance to show up in the call count.
        s.player.frames(2);

        if (c.data) {
            // Has to be an ASSERT because the next lines index the first call. A failure here ends
            // the whole test, so the remaining cases are not run.
            ASSERT_EQ(s.layer->calls.size(), 1u);
            EXPECT_EQ(s.layer->calls[0].handler, "first");
            EXPECT_EQ(s.layer->calls[0].data, *c.data);
        } else {
            EXPECT_TRUE(s.layer->calls.empty());
        }
        // Checked for every case, so one that lists no output also proves that nothing was sent
        // back to the host.
        EXPECT_EQ(trace.hostOut(), c.hostOut);
        std::vector<std::string> errors = trace.logs();
        // Only error lines are of interest; other log lines are allowed and dropped before
        // counting.
        std::erase_if(errors, [](const std::string& l) { return !l.starts_with("error: "); });
        if (c.errorStart.empty()) {
            // The message after `<<` is evaluated only when the check fails, and then there is at
            // least one element, so `at(0)` does not throw on the empty list.
            EXPECT_TRUE(errors.empty()) << errors.at(0);
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].substr(0, c.errorStart.size()), c.errorStart) << errors[0];
            EXPECT_GT(errors[0].size(), c.errorStart.size()) << "the parser's words are left out";
            EXPECT_NE(errors[0].back(), '\n');
        }
    }
}

// The expected scales fit (640 - height) / 640: a height of 150 gives 490 / 640 = 0.765625, 160
// gives 480 / 640 = 0.75, and 0 leaves the scale at 1.
TEST(NDKHelper, BannerReplyStoresTheHeightAndHidesTheBanner) {
    struct Case {
        // Pasted into the message as it stands, quotes included, which is how the table can also
        // pass a bare number and null.
        const char* bundleid; // JSON value
        // The height read from the leading digits, or 0 when there are none or the value is not a
        // string. Too many digits end at 2147483647, the largest 32-bit int.
        int adData;
        // Null skips the check of the scale line for that case.
        const char* scaleLog;
    };
    const Case cases[] = {
        {R"("150")", 150, "scale of scene 0.765625"},
        {R"("160px")", 160, "scale of scene 0.750000"}, // leading digits only
        {R"("abc")", 0, "scale of scene 1.000000"},
        {R"("")", 0, "scale of scene 1.000000"},
        {R"(" 50")", 0, "scale of scene 1.000000"}, // no leading digit
        {R"(150)", 0, "scale of scene 1.000000"},   // not a string
        {R"(null)", 0, "scale of scene 1.000000"},
        {R"("99999999999999999999")", 2147483647, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleid);
        SceneWith<Recorder> s;
        // The registration is needed although the handler is not called: a banner reply whose name
        // has no handler is dropped before anything is stored.
        NDKHelper::AddSelector("g", "returnFromBanner", &Recorder::first, s.layer);
        TraceRecorder trace;
        s.player.hostMessage(
            std::string(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":)") +
            c.bundleid + "}}");
        s.player.frames(2);
        EXPECT_TRUE(s.layer->calls.empty()) << "the handler itself is not called";
        // The default of -1 tells a stored 0 from a key that was never written; the default of
        // false on the next line does the same for the flag.
        EXPECT_EQ(rt::Settings::instance().getIntegerForKey("adData", -1), c.adData);
        EXPECT_TRUE(rt::Settings::instance().getBoolForKey("scaleY", false));
        EXPECT_EQ(trace.hostOut(), std::vector<std::string>{kHideAd});
        std::vector<std::string> logs = trace.logs();
        // Guards the indexing below. The first of the four lines is counted but its text is left
        // open.
        ASSERT_EQ(logs.size(), 4u);
        EXPECT_EQ(logs[1], "device scene height 640");
        if (c.scaleLog) {
            EXPECT_EQ(logs[2], c.scaleLog);
        }
        EXPECT_EQ(logs[3], "breaked here");
    }
}

TEST(NDKHelper, SendsMessagesCompactAndAsciiOnly) {
    struct Case {
        const char* what;
        std::string name;
        BridgeObject params;
        std::vector<std::string> hostOut;
    };
    const Case cases[] = {
        {"an empty name sends nothing", "", Dict{{"bundleid", "loadADMob"}}, {}},
        {"no parameters", "hideAd", BridgeObject(), {R"({"calling_method_name":"hideAd"})"}},
        {"a parameter object",
         "loadAdMobBanner",
         Dict{{"bundleid", "loadADMob"}},
         {R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"}},
        {"an empty parameter object",
         "m",
         Dict{},
         {R"({"calling_method_name":"m","calling_method_params":{}})"}},
        {"nested arrays and objects",
         "m",
         Dict{{"list", Array{"a", Array{"b", Array{}}, Dict{{"k", "v"}}}}, {"x", "y"}},
         {R"({"calling_method_name":"m","calling_method_params":{"list":["a",["b",[]],{"k":"v"}],"x":"y"}})"}},
        {"members and elements without a value are left out",
         "m",
         Dict{{"gone", BridgeObject()}, {"list", Array{BridgeObject(), "kept", BridgeObject()}}},
         {R"({"calling_method_name":"m","calling_method_params":{"list":["kept"]}})"}},
        {"non-ASCII text is escaped",
         "m\xc3\xa9",
         Dict{{"k\xc3\xa9", "caf\xc3\xa9 \xf0\x9f\x8d\xb0 \"q\"\n"}},
         {R"({"calling_method_name":"m\u00E9","calling_method_params":{"k\u00E9":"caf\u00E9 \uD83C\uDF70 \"q\"\n"}})"}},
        {"a name that is not UTF-8 has no JSON form", "m\xff", BridgeObject(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneWith<Recorder> s;
        TraceRecorder trace;
        SendMessageWithParams(c.name, c.params);
        // No frame runs in between: the message must be in the trace as soon as the send returns.
        EXPECT_EQ(trace.hostOut(), c.hostOut);
    }
}

// The sample holds only strings, arrays and dictionaries. A member without a value would be left
// out on the way to JSON, and the two sides would no longer be equal.
TEST(NDKHelper, ConversionsRoundTrip) {
    // What the game sends, parsed back by the host, is what the game would receive for it.
    const BridgeObject sent = Dict{{"a", Array{"x", Dict{{"b", "\xc3\xa9"}}, Array{}}}, {"c", "d"}};
    // The returned reference belongs to the caller. Converting it back does not use it up, so the
    // test releases it afterwards.
    json_t* json = NDKHelper::GetJsonFromObject(sent);
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(NDKHelper::GetObjectFromJson(json), sent);
    json_decref(json);
    // An object without a value has no JSON form, and a null pointer converts back to an object
    // without a value.
    EXPECT_EQ(NDKHelper::GetJsonFromObject(BridgeObject()), nullptr);
    EXPECT_TRUE(NDKHelper::GetObjectFromJson(nullptr).isNone());
}

// Checks the stored order as well as the content, because removal does not keep the order of
// registration.
TEST(NDKHelper, RemovesHandlersByGroupAndIndex) {
    SceneWith<Recorder> s;
    auto names = [] {
        std::vector<std::string> out;
        for (const NDKCallbackNode& n : NDKHelper::selectors())
            out.push_back(n.group + ":" + n.name);
        return out;
    };
    using V = std::vector<std::string>;
    for (const char* entry : {"a:1", "a:2", "b:3", "a:4", "c:5", "a:6"}) {
        // Splits "a:1" into group "a" and name "1"; the group is a single character and the name
        // starts after the colon.
        std::string e = entry;
        NDKHelper::AddSelector(e.substr(0, 1), e.substr(2), &Recorder::first, s.layer);
    }
    // Each removal moves the last handler into the freed place, and the moved one is tested too.
    NDKHelper::RemoveSelectorsInGroup("a");
    // Step by step: a:6 replaces a:1 and is removed in turn, which brings c:5 to the front. Then
    // a:4 replaces a:2 and is removed too, which brings b:3 to second place. Moving on without
    // testing the moved entry would leave a:6 or a:4 behind.
    EXPECT_EQ(names(), (V{"c:5", "b:3"}));
    NDKHelper::RemoveSelectorsInGroup("none");
    EXPECT_EQ(names(), (V{"c:5", "b:3"}));
    NDKHelper::AddSelector("d", "7", &Recorder::first, s.layer);
    NDKHelper::RemoveAtIndex(0);
    // The list was c:5, b:3, d:7; removing index 0 puts the last entry, d:7, in its place.
    EXPECT_EQ(names(), (V{"d:7", "b:3"}));
    NDKHelper::RemoveAtIndex(5); // out of range: nothing
    NDKHelper::RemoveAtIndex(1);
    EXPECT_EQ(names(), (V{"d:7"}));
}

// Adding alone only appends, so the replacement comes from clearing the group before each
// registration. Without the second clearing, the message for "returnFromAD" would still reach the
// first handler and two calls would be recorded.
TEST(NDKHelper, SecondRegistrationInAGroupReplacesTheFirst) {
    SceneWith<Recorder> s;
    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    NDKHelper::AddSelector("AdSelectors", "returnFromAD", &Recorder::first, s.layer);
    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    NDKHelper::AddSelector("AdSelectors", "onCloseReturn", &Recorder::second, s.layer);
    s.player.hostMessage(R"({"calling_method_name":"returnFromAD"})");
    s.player.hostMessage(R"({"calling_method_name":"onCloseReturn"})");
    s.player.frames(2);
    ASSERT_EQ(s.layer->calls.size(), 1u);
    EXPECT_EQ(s.layer->calls[0].handler, "second");
}

// Covers a target destroyed before delivery, one removed between delivery and the dispatch on the
// next frame, and one already removed but still allocated when the message arrives.
TEST(NDKHelper, NeverCallsAHandlerWhoseTargetIsGone) {
    enum class When { BeforeTheMessage, AfterTheMessage, SameFrameAsTheMessage };
    for (When when : {When::BeforeTheMessage, When::AfterTheMessage, When::SameFrameAsTheMessage}) {
        SCOPED_TRACE(static_cast<int>(when));
        SceneWith<Recorder> s;
        // Lives outside the target, because the target and its own list of calls are gone by the
        // time the result is checked.
        int calls = 0;
        struct Counting : Recorder {
            int* counter = nullptr;
            void count(rt::Node*, const BridgeObject&) { ++*counter; }
        };
        auto* target = s.layer->addChild(std::make_unique<Counting>());
        target->counter = &calls;
        NDKHelper::AddSelector("g", "echo", &Counting::count, target);
        const std::string message = R"({"calling_method_name":"echo","calling_method_params":{"k":"v"}})";
        if (when == When::BeforeTheMessage) {
            target->removeFromParent();
            s.player.frame(); // destroyed at the end of this frame
            s.player.hostMessage(message);
        } else if (when == When::AfterTheMessage) {
            s.player.hostMessage(message);
            // The message has been accepted while the target was in the scene, so the target has
            // to be checked again when the handler is due.
            target->removeFromParent();
        } else {
            target->removeFromParent(); // being destroyed: still allocated until the frame ends
            s.player.hostMessage(message);
        }
        s.player.frames(3);
        EXPECT_EQ(calls, 0);
    }
}

TEST(NDKHelper, AHandlerOfTheWrongTypeIsNotCalled) {
    // A target that is not of the handler's class (registered through a base pointer) is skipped.
    SceneWith<Recorder> s;
    // A bare node under the recording layer: the registration compiles and is accepted, so the
    // mismatch with Recorder has to be found at dispatch.
    auto* plain = s.layer->addChild(rt::Node::create());
    NDKHelper::AddSelector("g", "echo", &Recorder::first, plain);
    s.player.hostMessage(R"({"calling_method_name":"echo"})");
    s.player.frames(2);
    EXPECT_TRUE(s.layer->calls.empty());
}

} // namespace
