/*
 * Ties transfers to a run number and runs blocking fetches on worker threads. A transfer counts as
 * abandoned once its abort flag is set or its run differs from the global counter, which
 * endTransferRun raises before it wakes the registered notices and joins the workers.
 */
#include "platform/NetTransport.h"

#include "core/WorkerThreads.h"

#include <cctype>
#include <mutex>
#include <set>

namespace rt {

namespace {

std::atomic<uint64_t> transferRun{1};

struct Notices {
    std::mutex mutex;
    std::set<RunEndNotice*> waiting;
};

// Never destroyed: a worker left behind at exit may still reach it.
Notices& notices() {
    static Notices* all = new Notices();
    return *all;
}

} // namespace

uint64_t currentTransferRun() {
    return transferRun.load();
}

bool FetchOptions::abandoned() const {
    return (abort && abort->load()) || run != transferRun.load();
}

RunEndNotice::RunEndNotice(std::function<void()> wake) : wake_(std::move(wake)) {
    std::lock_guard lock(notices().mutex);
    notices().waiting.insert(this);
}

RunEndNotice::~RunEndNotice() {
    std::lock_guard lock(notices().mutex);
    notices().waiting.erase(this);
}

int endTransferRun(double seconds) {
    {
        // Held while waking, so a notice cannot be destroyed in the middle of its call; a wake
        // that creates or destroys a notice would deadlock. The counter rises first, so a woken
        // backend already finds abandoned() true.
        std::lock_guard lock(notices().mutex);
        ++transferRun;
        for (RunEndNotice* notice : notices().waiting)
            notice->wake_();
        notices().waiting.clear();
    }
    return joinWorkers(seconds);
}

void NetTransport::start(FetchOptions options, TransferHandlers handlers) {
    prepare();
    // self keeps the transport alive until its worker is done.
    startWorker([self = shared_from_this(), options = std::move(options), handlers = std::move(handlers)] {
        handlers.done(self->fetch(options, handlers.sink, handlers.progress));
    });
}

bool isFetchableUrl(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    size_t rest = 0;
    if (startsWithNoCase("http://"))
        rest = 7;
    else if (startsWithNoCase("https://"))
        rest = 8;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace rt
