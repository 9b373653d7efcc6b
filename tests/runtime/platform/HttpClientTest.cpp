/*
 * Checks the HTTP client, one shared instance, against a loopback server and, where timing must be
 * exact, against a transport the test holds shut. Requests go out through send, the transfer runs
 * elsewhere, and the answer comes back to the callback while the test pumps frames. Each test also
 * reads the "http" trace, which records an outcome even when the callback is dropped. Since the
 * client outlives each test, the fixture has to clear its requests and its transport afterwards.
 */
#include "platform/HttpClient.h"

#include "core/MainThreadQueue.h"
#include "core/WeakRef.h"
#include "director/Director.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

using testsupport::Fault;
using testsupport::LoopbackServer;
using testsupport::pumpUntil;
using testsupport::Route;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Director::instance().reset(); }
    // Shutdown comes first: it drops pending requests, whose callbacks may refer to locals of a
    // test body that has already returned. The null transport then puts the default one back for
    // the next test.
    void TearDown() override {
        rt::HttpClient::instance().shutdown();
        rt::HttpClient::instance().setTransport(nullptr);
        rt::Director::instance().reset();
    }

    // Sends one request and waits for its answer.
    std::optional<rt::HttpResponse> fetch(rt::HttpRequest request) {
        std::optional<rt::HttpResponse> answer;
        // Replaces any callback the caller has set. It writes to a local, which is why the wait
        // below has to come before the return.
        request.onResponse = [&](const rt::HttpResponse& r) { answer = r; };
        rt::HttpClient::instance().send(std::move(request));
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. If no answer comes the result is empty, and callers check for that.
        EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); }));
        return answer;
    }

    LoopbackServer server;
};

// Here succeeded means that a complete answer arrived, whatever its status: 404 and 500 count as
// succeeded. A failed transfer has status 0 and an empty body.
struct AnswerCase {
    const char* name;
    Route route;
    size_t maxBody;
    bool succeeded;
    long status;
    size_t bodySize;
};

TEST_F(HttpClientTest, AnswersCarryStatusAndBodyAndFaultsBecomeErrors) {
    const size_t cap = rt::HttpRequest::kDefaultMaxBodyBytes;
    // The rows around the cap pin its edge: a body of exactly cap bytes passes, cap + 1 fails, and
    // ten bytes fail against a cap of 9. The truncated row expects a size of 0, so a partial body
    // must not be handed over.
    const AnswerCase cases[] = {
        {"ok", {.body = "hello"}, cap, true, 200, 5},
        {"not found", {.fault = Fault::NotFound}, cap, true, 404, 7},
        {"server error", {.fault = Fault::ServerError}, cap, true, 500, 6},
        {"stalled past the time-out", {.fault = Fault::Stall}, cap, false, 0, 0},
        {"truncated", {.body = std::string(4000, 'x'), .fault = Fault::Truncated}, cap, false, 0, 0},
        {"exactly the cap", {.body = std::string(cap, 'x')}, cap, true, 200, cap},
        {"one byte over the cap", {.body = std::string(cap + 1, 'x')}, cap, false, 0, 0},
        {"over a small cap", {.body = "0123456789"}, 9, false, 0, 0},
    };
    int index = 0;
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = "/doc/" + std::to_string(index++);
        server.route(path, c.route);
        TraceRecorder http("http");
        std::optional<rt::HttpResponse> answer =
            fetch({.url = server.url(path),
                   .tag = "Get Response",
                   .connectTimeoutSeconds = 4,
                   .totalTimeoutSeconds = testsupport::timeLimitFor(c.route),
                   .maxBodyBytes = c.maxBody});
        // Stops the test here, because the checks below dereference the answer.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->tag, "Get Response");
        EXPECT_EQ(answer->succeeded, c.succeeded) << answer->error;
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->body.size(), c.bodySize);
        // The error text is empty exactly when the request succeeded, so a 404 carries no error.
        EXPECT_EQ(answer->error.empty(), c.succeeded);
        ASSERT_EQ(http.events.size(), 1u);
        EXPECT_EQ(http.events[0].text("url"), server.url(path));
        if (c.succeeded)
            EXPECT_EQ(http.events[0].text("status"), std::to_string(c.status));
        else
            EXPECT_FALSE(http.events[0].text("error").empty());
    }
}

// Besides other schemes the list has http URLs without a host, a relative path and a URL with a
// space. All are refused with the same error, in the answer and in the trace.
TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://", "https:///path",
                            "gopher://127.0.0.1/", "/relative/path", "http://host/with space"}) {
        SCOPED_TRACE(url);
        TraceRecorder http("http");
        bool answered = false;
        std::string error;
        rt::HttpClient::instance().send({.url = url, .onResponse = [&](const rt::HttpResponse& r) {
                                             answered = true;
                                             error = r.error;
                                         }});
        // No frame has run since send, so even a request refused on the spot must not call back
        // from inside it.
        EXPECT_FALSE(answered) << "answers always come on a later frame";
        ASSERT_TRUE(pumpUntil([&] { return answered; }));
        EXPECT_EQ(error, "not an http or https URL");
        ASSERT_EQ(http.events.size(), 1u);
        EXPECT_EQ(http.events[0].text("error"), "not an http or https URL");
    }
}

// The stalled request may take 20 seconds and is sent first. If transfers waited for one another,
// the quick one would be stuck behind it.
TEST_F(HttpClientTest, AStalledRequestDoesNotHoldBackAnother) {
    server.route("/stall", {.fault = Fault::Stall});
    server.route("/quick", {.body = "quick"});
    bool stalledAnswered = false;
    rt::HttpClient::instance().send({.url = server.url("/stall"),
                                     .totalTimeoutSeconds = 20,
                                     .onResponse = [&](const rt::HttpResponse&) { stalledAnswered = true; }});
    std::optional<rt::HttpResponse> quick = fetch({.url = server.url("/quick")});
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->body, "quick");
    // The stalled request is still open at this point; the fixture's shutdown drops it, along with
    // its reference to this local.
    EXPECT_FALSE(stalledAnswered);
}

// A transport that holds every transfer until the test opens the gate, so a test knows when the worker has
// finished without waiting on the clock.
class GateTransport : public rt::NetTransport {
public:
    // Waiting releases the mutex, so several transfers can be held in here at once. The gate stays
    // open once opened, and each transfer then delivers its text and ends with status 200.
    rt::FetchResult fetch(const rt::FetchOptions&, const ChunkSink& sink, const Progress&) override {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        sink("late answer");
        return {.status = 200, .error = {}};
    }
    // False if fewer than `count` transfers have started within ten seconds.
    bool waitStarted(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= count; });
    }
    // The flag changes under the mutex, so a transfer about to wait can't miss it, and notify_all
    // releases all that are held.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    // Guards started_ and open_, which the workers and the test thread both touch.
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool open_ = false;
};

// Waits until the workers have posted their (dropped) answers, then runs them.
void drainLateAnswers() {
    // The order matters: once no transfer is in flight the late answers are in the queue, and the
    // drain then runs them. Draining first could miss one.
    ASSERT_TRUE(pumpUntil([] { return rt::HttpClient::instance().transfersInFlight() == 0; }));
    rt::MainThreadQueue::instance().drain();
}

TEST_F(HttpClientTest, ShutdownAndCancelDropPendingAnswersAndTheClientStaysUsable) {
    // The test keeps its own share so that it can still open the gate after the client has been
    // shut down.
    auto gate = std::make_shared<GateTransport>();
    rt::HttpClient& client = rt::HttpClient::instance();
    client.setTransport(gate);
    TraceRecorder http("http");
    int answers = 0;
    auto count = [&](const rt::HttpResponse&) { ++answers; };
    // Nothing connects to these addresses, as the gate transport answers in place of the network.
    rt::HttpClient::RequestId first = client.send({.url = "http://127.0.0.1:9/a", .onResponse = count});
    client.send({.url = "http://127.0.0.1:9/b", .onResponse = count});
    client.send({.url = "http://127.0.0.1:9/c", .onResponse = count});
    // All three transfers must be inside the transport before the cancel, so that what is tested
    // is dropping running transfers and not ones yet to start.
    ASSERT_TRUE(gate->waitStarted(3));
    client.cancel(first);
    EXPECT_FALSE(client.isPending(first));
    client.shutdown();
    EXPECT_EQ(client.pendingCount(), 0u);
    // Opened only after the cancel and the shutdown, so each of the three answers is certain to be
    // late.
    gate->open();
    drainLateAnswers();
    EXPECT_EQ(answers, 0);
    // One event comes from the cancel and two from the shutdown; the late answers with status 200
    // add none.
    ASSERT_EQ(http.events.size(), 3u);
    for (const rt::TraceEvent& e : http.events)
        EXPECT_EQ(e.text("error"), "cancelled");

    client.setTransport(nullptr);
    server.route("/after", {.body = "after"});
    std::optional<rt::HttpResponse> after = fetch({.url = server.url("/after")});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, "after");
}

TEST_F(HttpClientTest, AnAnswerForAGuardedObjectThatIsGoneIsDropped) {
    server.route("/doc", {.body = "text"});
    struct Layer : rt::Trackable {};
    auto layer = std::make_unique<Layer>();
    bool called = false;
    TraceRecorder http("http");
    rt::HttpClient::instance().send({.url = server.url("/doc"),
                                     .guard = layer->aliveToken(),
                                     .onResponse = [&](const rt::HttpResponse&) { called = true; }});
    // The guarded object goes before any frame is pumped, so the answer can't have been delivered
    // while it was alive.
    layer.reset();
    // Waits on the trace, since the callback is expected not to run and can't signal the end. The
    // event still shows status 200: the transfer itself went through and only its delivery was
    // dropped.
    ASSERT_TRUE(pumpUntil([&] { return !http.events.empty(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(http.events[0].text("status"), "200");
}

} // namespace
