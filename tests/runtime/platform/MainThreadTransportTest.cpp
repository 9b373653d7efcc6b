// The HTTP client and the downloader on a transport whose handlers all run on the main thread, whenever the
// network answers — as the browser's fetch does. Here the test is the network: it answers by hand.
#include "platform/Downloader.h"
#include "platform/HttpClient.h"

#include "core/MainThreadQueue.h"
#include "director/Director.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

class HandTransport : public rt::AsyncTransport {
public:
    struct Transfer {
        rt::FetchOptions options;
        rt::TransferHandlers handlers;
        bool abandoned() const { return options.abort && options.abort->load(); }
    };

    void start(rt::FetchOptions options, rt::TransferHandlers handlers) override {
        open.push_back({std::move(options), std::move(handlers)});
    }
    // The oldest open transfer receives `body` in two chunks, then ends with `status`. Returns whether the
    // receiver took both chunks.
    bool answer(long status, const std::string& body) {
        Transfer t = take();
        size_t half = body.size() / 2;
        bool took = t.handlers.sink(body.substr(0, half)) && t.handlers.sink(body.substr(half));
        t.handlers.done({.status = took ? status : 0, .error = took ? "" : "aborted by receiver"});
        return took;
    }
    void fail(const std::string& error) { take().handlers.done({.status = 0, .error = error}); }

    std::deque<Transfer> open;

private:
    Transfer take() {
        Transfer t = std::move(open.front());
        open.pop_front();
        return t;
    }
};

class MainThreadTransport : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Director::instance().reset();
        rt::HttpClient::instance().setTransport(transport);
    }
    void TearDown() override {
        rt::HttpClient::instance().shutdown();
        rt::HttpClient::instance().setTransport(nullptr);
        rt::Director::instance().reset();
    }
    static void drain() { rt::MainThreadQueue::instance().drain(); }

    std::shared_ptr<HandTransport> transport = std::make_shared<HandTransport>();
    TraceRecorder trace;
};

} // namespace

// An answer the network gives reaches the game only on the next drain of the queue, never inside the
// network's own call; a cancelled request's transfer is told to stop, and its late end is dropped.
TEST_F(MainThreadTransport, AnswersWaitForTheNextDrainAndCancelledOnesNeverCome) {
    rt::HttpClient& client = rt::HttpClient::instance();
    std::optional<rt::HttpResponse> answer;
    client.send(
        {.url = "http://127.0.0.1:9/doc", .onResponse = [&](const rt::HttpResponse& r) { answer = r; }});
    ASSERT_EQ(transport->open.size(), 1u);
    EXPECT_EQ(transport->open[0].options.url, "http://127.0.0.1:9/doc");
    EXPECT_TRUE(transport->answer(200, "a=on|b=off"));
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(trace.of("http").empty());
    drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "a=on|b=off");
    ASSERT_EQ(trace.of("http").size(), 1u);

    answer.reset();
    rt::HttpClient::RequestId id = client.send(
        {.url = "http://127.0.0.1:9/late", .onResponse = [&](const rt::HttpResponse& r) { answer = r; }});
    client.cancel(id);
    EXPECT_TRUE(transport->open[0].abandoned());
    transport->fail("cancelled");
    drain();
    EXPECT_FALSE(answer.has_value());
    ASSERT_EQ(trace.of("http").size(), 2u) << "one event for the cancelled request, at the cancel";
    EXPECT_EQ(trace.of("http")[1].text("error"), "cancelled");
    EXPECT_EQ(client.transfersInFlight(), 0);
}

// A body over the cap is refused at the chunk that crosses it.
TEST_F(MainThreadTransport, ABodyOverItsCapIsRefusedAsItArrives) {
    std::optional<rt::HttpResponse> answer;
    rt::HttpClient::instance().send({.url = "http://127.0.0.1:9/big",
                                     .maxBodyBytes = 10,
                                     .onResponse = [&](const rt::HttpResponse& r) { answer = r; }});
    EXPECT_FALSE(transport->answer(200, "0123456789ABCDEF"));
    drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->succeeded);
    EXPECT_EQ(answer->error, "body larger than 10 bytes");
    EXPECT_TRUE(answer->body.empty());
}

// A batch's units are fetched one after the other, the next one started as soon as the one before has
// ended; each file goes through a temporary file and is in place before its success is reported.
TEST_F(MainThreadTransport, ABatchFetchesItsUnitsInTurnThroughTemporaryFiles) {
    TempDir dir;
    const std::string a = (dir.path() / "a.png").string(), b = (dir.path() / "b.png").string();
    rt::Downloader downloader({.transport = transport});
    std::vector<std::string> reports;
    downloader.setSuccessCallback([&](const std::string&, const std::string& path, const std::string& id) {
        reports.push_back(id + (path.empty() || fs::exists(path) ? "" : " (not in place)"));
    });
    downloader.setErrorCallback(
        [&](const rt::DownloadError& e) { reports.push_back("error " + e.unit.customId); });
    downloader.downloadFilesAsync({{"http://127.0.0.1:9/a.png", {"http://127.0.0.1:9/a.png", a, "a"}},
                                   {"http://127.0.0.1:9/b.png", {"http://127.0.0.1:9/b.png", b, "b"}}},
                                  "both");
    ASSERT_EQ(transport->open.size(), 1u) << "one unit at a time";
    EXPECT_EQ(transport->open[0].options.url, "http://127.0.0.1:9/a.png");

    ASSERT_TRUE(transport->answer(200, testsupport::makePng(8, 8)));
    EXPECT_TRUE(fs::exists(a)) << "moved into place when its transfer ended";
    ASSERT_EQ(transport->open.size(), 1u) << "the next unit started at once";
    EXPECT_EQ(transport->open[0].options.url, "http://127.0.0.1:9/b.png");
    EXPECT_TRUE(reports.empty()) << "reports wait for the drain";
    drain();
    EXPECT_EQ(reports, (std::vector<std::string>{"a"}));

    ASSERT_TRUE(transport->answer(200, "not a picture"));
    drain();
    EXPECT_EQ(reports, (std::vector<std::string>{"a", "error b"}));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(downloader.activeBatches(), 0);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "a.png") << "no temporary file is left";
}

// A downloader that is gone abandons its transfer: the network's late end removes the temporary file and
// reports nothing, and the batch's next unit is never started.
TEST_F(MainThreadTransport, AGoneDownloaderAbandonsItsBatch) {
    TempDir dir;
    bool reported = false;
    {
        rt::Downloader downloader({.transport = transport});
        downloader.setSuccessCallback([&](auto&&...) { reported = true; });
        downloader.setErrorCallback([&](auto&&...) { reported = true; });
        downloader.downloadFilesAsync(
            {{"http://127.0.0.1:9/a.png", {"http://127.0.0.1:9/a.png", (dir.path() / "a.png").string(), "a"}},
             {"http://127.0.0.1:9/b.png",
              {"http://127.0.0.1:9/b.png", (dir.path() / "b.png").string(), "b"}}},
            "both");
        ASSERT_EQ(transport->open.size(), 1u);
    }
    EXPECT_TRUE(transport->open[0].abandoned());
    transport->fail("cancelled");
    drain();
    EXPECT_FALSE(reported);
    EXPECT_TRUE(transport->open.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(rt::Downloader::workersRunning(), 0);
}
