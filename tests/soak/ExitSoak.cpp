// The player's end while its promotion transfers run: many short runs against a loopback server that answers
// (documents and pictures) or stalls every answer. Each run must exit by itself with status 0, soon after its
// last frame, with no sanitizer report and no unfinished download file left in its data folder.
//
// How soon: the time from the run's first frame (its first line of trace) to its end, less the game time in
// real time (a headless run's frames take next to no time): an upper bound of the time from its last frame to
// its end, which the trace cannot show (the run's last lines are written as it ends).
#include "soak/Child.h"
#include "soak/Soak.h"
#include "support/LoopbackServer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace soak {

namespace {

constexpr const char* kExitPath = "/tavikstudio_extra/universal/back_exit.xml";
constexpr const char* kStartPath = "/tavikstudio_extra/universal/start_universal_landscape.txt";

void serve(testsupport::LoopbackServer& server, const std::string& mode) {
    using testsupport::Fault;
    if (mode == "stalls") {
        for (const char* path : {kExitPath, kStartPath})
            server.route(path, {.fault = Fault::Stall});
        return;
    }
    server.route(kExitPath, {.body = "<ids>com.tavik.one,com.tavik.two</ids><img>" + server.url("/exit.png") +
                                     "</img>"});
    server.route(kStartPath,
                 {.body = "a=on|b=on|u=2|l=5|s=1|ids=com.a.one|thumb=" + server.url("/thumb.png") +
                          "|pro=com.a.pro|img=" + server.url("/pro.png")});
    for (const char* picture : {"/exit.png", "/thumb.png", "/pro.png"})
        server.route(picture, mode == "stalls-pictures"
                                  ? testsupport::Route{.fault = Fault::Stall}
                                  : testsupport::Route{.body = testsupport::makePng(400, 400)});
}

bool hasTemporaryFile(const std::filesystem::path& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(".part") != std::string::npos) return true;
    return false;
}

struct Tally {
    std::mutex mutex;
    int runs = 0, crashes = 0, failures = 0, hangs = 0, reports = 0, late = 0, leftovers = 0;
    double slowest = 0;

    void note(const ChildEnd& end, double exitSeconds, bool report, bool leftover, double allowed,
              const std::string& folder) {
        std::lock_guard lock(mutex);
        ++runs;
        slowest = std::max(slowest, exitSeconds);
        const char* what = nullptr;
        if (end.hung)
            ++hangs, what = "hung";
        else if (end.signal)
            ++crashes, what = "crashed";
        else if (end.status != 0)
            ++failures, what = "exited with an error";
        if (report) ++reports, what = what ? what : "had a sanitizer report";
        if (!end.hung && exitSeconds > allowed) ++late, what = what ? what : "exited late";
        if (leftover) ++leftovers, what = what ? what : "left a .part file";
        if (what)
            std::fprintf(stderr,
                         "run %d %s (signal %d, status %d, at most %.3f s after its last frame); see %s\n",
                         runs, what, end.signal, end.status, exitSeconds, folder.c_str());
    }
    bool clean() const { return crashes + failures + hangs + reports + late + leftovers == 0; }
};

} // namespace

int exitSoak(const Options& o) {
    testsupport::LoopbackServer server;
    serve(server, o.server);
    Tally tally;
    std::atomic<int> next{0};
    auto slot = [&](int index) {
        std::filesystem::path folder = std::filesystem::path(o.work) / ("exit-" + std::to_string(index));
        while (next++ < o.runs) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            std::filesystem::create_directories(folder / "data", ec);
            Child child;
            std::vector<std::string> argv = {o.player,     "--headless", "--seconds",
                                             o.seconds,    "--data-dir", (folder / "data").string(),
                                             "--trace",    "-",          "--promo-server",
                                             server.base()};
            if (o.realtime) argv.push_back("--realtime");
            if (!child.start(argv, (folder / "stderr.txt").string())) {
                std::lock_guard lock(tally.mutex);
                ++tally.failures;
                continue;
            }
            ChildEnd end = child.wait(child.started() + std::chrono::seconds(o.deadlineSeconds));
            bool report = hasSanitizerReport(readFile((folder / "stderr.txt").string()));
            double exitSeconds = end.firstLineToEnd - (o.realtime ? std::stod(o.seconds) : 0);
            tally.note(end, exitSeconds, report, hasTemporaryFile(folder / "data"), o.exitSeconds,
                       folder.string());
        }
    };
    std::vector<std::thread> slots;
    for (int i = 0; i < o.jobs; ++i)
        slots.emplace_back(slot, i);
    for (std::thread& t : slots)
        t.join();
    std::printf(
        "exit soak, %d runs of --seconds %s%s against a server that %s: %d crashes, %d other failures, "
        "%d hangs, %d sanitizer reports, %d exits later than %.2f s after the last frame (the slowest "
        "at most %.3f s after it), %d with a .part file left\n",
        tally.runs, o.seconds.c_str(), o.realtime ? " --realtime" : "", o.server.c_str(), tally.crashes,
        tally.failures, tally.hangs, tally.reports, tally.late, o.exitSeconds, tally.slowest,
        tally.leftovers);
    return tally.clean() ? 0 : 1;
}

} // namespace soak
