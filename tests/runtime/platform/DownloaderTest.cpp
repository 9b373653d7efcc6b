/*
 * Runs the downloader against a loopback HTTP server and checks what lands on disk, what the
 * callbacks report and what the "download" trace records. A test registers routes, hands over
 * batches of units keyed by URL, then pumps frames until the batches have ended, because the
 * reports arrive on the main thread through its queue. The callbacks write into a log owned by the
 * test, so the order of unit and batch reports can be compared as a whole. The director is reset
 * around each test, which keeps one test's state out of the next.
 */
#include "platform/Downloader.h"

#include "core/MainThreadQueue.h"
#include "director/Director.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using testsupport::Fault;
using testsupport::LoopbackServer;
using testsupport::makePng;
using testsupport::pumpUntil;
using testsupport::Route;

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparison with a route's body. A file that can't be
// opened reads as an empty string, the same as an empty file.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one downloader reported, in order.
struct Reports {
    std::vector<std::string> log; // "success <custom id>", "error <custom id>", "batch <id>"
    // Holds the full errors in the same order as the "error" entries of the log, for checks on the
    // message and the unit.
    std::vector<rt::DownloadError> errors;
    int progress = 0;
    bool batchEnded = false;
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Director::instance().reset(); }
    void TearDown() override { rt::Director::instance().reset(); }

    // Tells a batch's own success from a unit's by its empty source and path; the id is then the
    // batch id. With batch "batch" and one unit "unit", a clean run logs "success unit", then
    // "batch batch". The callbacks keep a reference to the reports, so those must still exist
    // whenever frames are pumped or the queue is drained.
    void listen(rt::Downloader& downloader, Reports& reports, const std::string& batchId) {
        downloader.setErrorCallback([&reports](const rt::DownloadError& e) {
            reports.log.push_back("error " + e.unit.customId);
            reports.errors.push_back(e);
        });
        downloader.setProgressCallback(
            [&reports](const rt::DownloadUnit&, int64_t, int64_t) { ++reports.progress; });
        downloader.setSuccessCallback(
            [&reports, batchId](const std::string& src, const std::string& path, const std::string& id) {
                reports.log.push_back((src.empty() && path.empty() ? "batch " : "success ") + id);
            });
    }

    // Runs frames until the downloader has reported the end of every batch.
    void waitForBatches(rt::Downloader& downloader) {
        // A failed assertion here leaves this helper but not the test that called it, so the test
        // goes on to its own checks.
        ASSERT_TRUE(pumpUntil([&] { return downloader.activeBatches() == 0; }));
    }

    // Looks at the top level of the folder and matches ".part" anywhere in the path, so the digits
    // that follow it in a temporary name don't matter.
    bool leftovers() const {
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().string().find(".part") != std::string::npos) return true;
        return false;
    }

    // The fixture is built anew for each test, so routes and files start empty. Both members
    // outlive the downloaders, which are locals of the test bodies.
    LoopbackServer server;
    TempDir dir;
};

// One row of the table below: what the server does, where the file goes, the limits in force and
// the expected outcome.
struct FileCase {
    const char* name;
    Route route;
    const char* fileName;
    rt::PngLimits limits;
    bool good;
    const char* errorHas; // part of the error message when not good
};

// XOR with a nonzero mask is sure to change the byte, while the length and the start of the file
// stay as they were. The damage therefore shows only to a check that reads past the header.
std::string corruptedPng() {
    std::string png = makePng(32, 32);
    png[png.size() / 2] ^= 0x5a; // inside the image data: its CRC no longer matches
    return png;
}

TEST_F(DownloaderTest, AFileReplacesTheOldOneOnlyWhenCompleteAndValid) {
    const std::string png = makePng(40, 30);
    // The target's suffix matters: a text body is accepted as notes.txt but refused as pic.png.
    // The last two rows each tighten one limit and leave the others at their defaults, so a 300 by
    // 2 picture fails on its width against 256 and not on its size.
    const FileCase cases[] = {
        {"a picture", {.body = png}, "pic.png", {}, true, ""},
        {"a picture, upper-case suffix", {.body = png}, "PIC.PNG", {}, true, ""},
        {"any file that is not a picture", {.body = "plain text"}, "notes.txt", {}, true, ""},
        {"not found", {.fault = Fault::NotFound}, "pic.png", {}, false, "status 404"},
        {"server error", {.fault = Fault::ServerError}, "pic.png", {}, false, "status 500"},
        {"stalled past the time-out", {.fault = Fault::Stall}, "pic.png", {}, false, ""},
        {"truncated", {.body = png, .fault = Fault::Truncated}, "pic.png", {}, false, ""},
        {"text named as a picture", {.body = "<html>sorry</html>"}, "pic.png", {}, false, "PNG"},
        {"an empty body", {.body = ""}, "pic.png", {}, false, "PNG"},
        {"damaged picture data", {.body = corruptedPng()}, "pic.png", {}, false, "PNG"},
        {"larger than the cap", {.body = png}, "pic.png", {.maxFileBytes = 100}, false, "larger than 100"},
        {"wider than allowed",
         {.body = makePng(300, 2)},
         "pic.png",
         {.maxSide = 256},
         false,
         "more than 256 a side"},
    };
    // Gives each row a route of its own, "/file/0", "/file/1" and so on, so no row can be answered
    // by an earlier row's route.
    int index = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = "/file/" + std::to_string(index++);
        server.route(path, c.route);
        fs::path target = dir.path() / c.fileName;
        // The stream is a temporary that closes at the end of this statement, so "old" is on disk
        // before the download starts.
        std::ofstream(target, std::ios::binary) << "old";

        rt::Downloader downloader({.connectTimeoutSeconds = 4,
                                   .totalTimeoutSeconds = testsupport::timeLimitFor(c.route),
                                   .limits = c.limits});
        Reports reports;
        listen(downloader, reports, "batch");
        // Made afresh for each row, so the count of one event below covers this download alone.
        TraceRecorder trace("download");
        std::string url = server.url(path);
        // The URL stands twice: as the key that orders the units in the batch, and inside the
        // unit, from where it comes back in an error.
        downloader.downloadFilesAsync({{url, {url, target.string(), "unit"}}}, "batch");
        waitForBatches(downloader);

        if (c.good) {
            EXPECT_EQ(reports.log, (std::vector<std::string>{"success unit", "batch batch"}));
            EXPECT_EQ(readAll(target), c.route.body);
            ASSERT_EQ(trace.events.size(), 1u);
            EXPECT_EQ(trace.events[0].text("status"), "200");
        } else {
            // A failed unit also withholds the batch's success, so the log ends with the error.
            EXPECT_EQ(reports.log, (std::vector<std::string>{"error unit"}));
            ASSERT_EQ(reports.errors.size(), 1u);
            // An empty errorHas is found at position 0 of any string, so rows without a fixed
            // wording accept whatever message comes.
            EXPECT_NE(reports.errors[0].message.find(c.errorHas), std::string::npos)
                << reports.errors[0].message;
            EXPECT_EQ(reports.errors[0].unit.srcUrl, url);
            EXPECT_EQ(readAll(target), "old") << "a failed download never replaces the file";
            ASSERT_EQ(trace.events.size(), 1u);
            EXPECT_EQ(trace.events[0].text("url"), url);
            // Fails only when both fields are empty: a failed download has to leave a status, an
            // error text or both in the trace.
            EXPECT_FALSE(trace.events[0].text("status").empty() && trace.events[0].text("error").empty());
        }
        EXPECT_FALSE(leftovers()) << "temporary files are cleaned up";
        fs::remove(target);
    }
}

// Two batches share one downloader and one pair of callbacks, and the ids sort the reports into
// two logs. Only the order within a batch is checked, not how the two batches interleave.
TEST_F(DownloaderTest, TheBatchSucceedsOnlyWhenEveryUnitDidAndAfterItsFilesAreInPlace) {
    const std::string png = makePng(8, 8);
    server.route("/a.png", {.body = png});
    server.route("/b.png", {.body = png});
    server.route("/missing.png", {.fault = Fault::NotFound});
    rt::Downloader downloader;
    Reports good, mixed;

    fs::path a = dir.path() / "a.png", b = dir.path() / "b.png";
    bool filesInPlaceAtBatchEnd = false;
    // Units carry custom ids "good/..." or "mixed/..."; a batch's own success carries the batch id.
    auto reportsFor = [&](const std::string& id) -> Reports& {
        // rfind with start 0 can match only at the front, so this is a prefix test: "good/a" and
        // the batch id "good" go to one log, everything else to the other.
        return id.rfind("good", 0) == 0 ? good : mixed;
    };
    downloader.setSuccessCallback([&](const std::string& src, const std::string&, const std::string& id) {
        reportsFor(id).log.push_back((src.empty() ? "batch " : "success ") + id);
        // Reads the files inside the callback, at the moment the batch reports. A check after the
        // wait would also pass if the files had arrived later than the report.
        if (src.empty() && id == "good") filesInPlaceAtBatchEnd = readAll(a) == png && readAll(b) == png;
    });
    downloader.setErrorCallback([&](const rt::DownloadError& e) {
        reportsFor(e.unit.customId).log.push_back("error " + e.unit.customId);
    });

    std::string ua = server.url("/a.png"), ub = server.url("/b.png"), um = server.url("/missing.png");
    // The query makes this a different URL for the same picture. It also sorts before
    // "/missing.png", so the mixed batch has a success first and its error last.
    std::string uc = server.url("/b.png?again");
    downloader.downloadFilesAsync({{ua, {ua, a.string(), "good/a"}}, {ub, {ub, b.string(), "good/b"}}},
                                  "good");
    // The failing unit is listed first on purpose of the check below: the log shows URL order, not
    // the order written here.
    downloader.downloadFilesAsync({{um, {um, (dir.path() / "m.png").string(), "mixed/m"}},
                                   {uc, {uc, (dir.path() / "c.png").string(), "mixed/c"}}},
                                  "mixed");
    waitForBatches(downloader);

    EXPECT_EQ(good.log, (std::vector<std::string>{"success good/a", "success good/b", "batch good"}));
    EXPECT_TRUE(filesInPlaceAtBatchEnd);
    // Units run in the order of their URLs; the batch reports no success of its own after an error.
    EXPECT_EQ(mixed.log, (std::vector<std::string>{"success mixed/c", "error mixed/m"}));
    EXPECT_FALSE(fs::exists(dir.path() / "m.png"));
}

// Covers other schemes, an empty string and an http URL without a host. A refused URL still takes
// the normal path of a failed unit: one error report, one trace event and a batch that ends.
TEST_F(DownloaderTest, OnlyHttpAndHttpsUrlsAreFetched) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x.png", "", "data:image/png;base64,AAAA",
                            "javascript:alert(1)", "http:///x.png"}) {
        SCOPED_TRACE(url);
        rt::Downloader downloader;
        Reports reports;
        listen(downloader, reports, "batch");
        TraceRecorder trace("download");
        fs::path target = dir.path() / "x.png";
        downloader.downloadFilesAsync({{url, {url, target.string(), "unit"}}}, "batch");
        waitForBatches(downloader);
        EXPECT_EQ(reports.log, (std::vector<std::string>{"error unit"}));
        ASSERT_EQ(trace.events.size(), 1u);
        EXPECT_EQ(trace.events[0].text("error"), "not an http or https URL");
        // No file was put there beforehand, so even an empty one created on the way would show.
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(DownloaderTest, NothingIsReportedOnceTheDownloaderIsGone) {
    server.route("/slow.png", {.fault = Fault::Stall});
    server.route("/pic.png", {.body = makePng(4, 4)});
    // The callbacks hold their own share of the log, so a report that came after the downloader's
    // end would be recorded here and fail the test, not write to a dead object.
    auto reports = std::make_shared<Reports>();
    {
        // The inner block destroys the downloader right after both batches start, with no frame
        // pumped in between, so no report can have been delivered before it goes.
        rt::Downloader downloader({.totalTimeoutSeconds = 20});
        downloader.setSuccessCallback([reports](const std::string&, const std::string&, const std::string&) {
            reports->log.push_back("success");
        });
        downloader.setErrorCallback([reports](const rt::DownloadError&) { reports->log.push_back("error"); });
        std::string slow = server.url("/slow.png"), pic = server.url("/pic.png");
        downloader.downloadFilesAsync({{slow, {slow, (dir.path() / "slow.png").string(), "slow"}}}, "one");
        downloader.downloadFilesAsync({{pic, {pic, (dir.path() / "pic.png").string(), "pic"}}}, "two");
    }
    // The abandoned workers end by themselves (the stalled one within about a second).
    ASSERT_TRUE(pumpUntil([] { return rt::Downloader::workersRunning() == 0; }));
    // Runs whatever the workers queued before they ended. Without this the empty log would prove
    // nothing, since a report could still be waiting.
    rt::MainThreadQueue::instance().drain();
    EXPECT_TRUE(reports->log.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "slow.png"));
}

} // namespace

// The end of a run (the player's, before the process exits) abandons every transfer of it within
// milliseconds, however long the server stalls: the stalled download's temporary file is removed, its batch
// starts no further unit, and a transfer of the next run goes through.
TEST_F(DownloaderTest, EndingTheRunAbandonsItsTransfersAtOnce) {
    server.route("/stall.png", {.fault = Fault::Stall});
    server.route("/pic.png", {.body = makePng(4, 4)});
    rt::Downloader downloader({.totalTimeoutSeconds = 20});
    Reports reports;
    listen(downloader, reports, "batch");
    std::string stall = server.url("/stall.png"), pic = server.url("/pic.png");
    // Units run in the order of their URLs: the stalled one ("/s...") after the good one ("/p...").
    downloader.downloadFilesAsync({{stall, {stall, (dir.path() / "stall.png").string(), "stall"}},
                                   {pic, {pic, (dir.path() / "pic.png").string(), "pic"}}},
                                  "batch");
    // The first report is the good picture's. Together with the server's hit count it shows that
    // the batch has moved on to the stalled unit.
    ASSERT_TRUE(pumpUntil([&] { return reports.log.size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return server.hits("/stall.png") == 1; }));
    ASSERT_TRUE(leftovers()) << "the stalled picture is on its way into its temporary file";
    // Past the transfer's first moments, when its backend waits for the answer a second at a time.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(rt::endTransferRun(5), 0);
    // The bound is far below the 20 second time limit set above, so passing means the transfer was
    // cut off and did not just time out.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 0.25);
    EXPECT_FALSE(leftovers());
    // The cancelled unit's error is delivered through the queue like any other report, so it needs
    // a drain before the log is compared.
    rt::MainThreadQueue::instance().drain();
    EXPECT_EQ(reports.log, (std::vector<std::string>{"success pic", "error stall"}));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0].message, "cancelled");

    // Created after the run has ended, to show that the cancellation does not carry over to later
    // transfers.
    rt::Downloader next;
    Reports nextReports;
    listen(next, nextReports, "again");
    next.downloadFilesAsync({{pic, {pic, (dir.path() / "again.png").string(), "again"}}}, "again");
    waitForBatches(next);
    EXPECT_EQ(nextReports.log, (std::vector<std::string>{"success again", "batch again"}));
}
