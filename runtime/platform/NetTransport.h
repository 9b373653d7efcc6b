// The byte movers under the HTTP client and the downloader. `AsyncTransport` is what they use: it starts a
// GET and reports the body, the progress and the end through handlers, without ever blocking the caller.
// `NetTransport` is the form for blocking backends (libcurl's CurlTransport, the tests' own): each of its
// transfers runs on a worker thread. The browser's fetch is an AsyncTransport of its own (backends/web).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// Transfers belong to the run that started them (a process is one run; a test may make several). Ending a run
// abandons every transfer of it at once; those started afterwards belong to the next.
uint64_t currentTransferRun();

struct FetchOptions {
    std::string url;
    double connectTimeoutSeconds = 10;
    // Whole transfer, connection included; 0: no limit. Guards against a server that accepts and stalls.
    double totalTimeoutSeconds = 30;
    // Set (from any thread) to abandon the transfer; the backend checks it at least about once a second.
    std::shared_ptr<const std::atomic<bool>> abort;
    // The run the transfer belongs to; ending it abandons the transfer within milliseconds.
    uint64_t run = currentTransferRun();

    // True once the transfer is to be abandoned, by its abort flag or by the end of its run.
    bool abandoned() const;
};

struct FetchResult {
    // The HTTP status of a completed transfer; 0 when no answer was read.
    long status = 0;
    // Empty when the transfer completed (whatever its status); otherwise what went wrong.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Receives the body as it arrives; returning false abandons the transfer (the result then carries `error`,
// or a generic "aborted by receiver").
using ChunkSink = std::function<bool(std::string_view chunk)>;
// Bytes received so far and the announced total (0 when unknown).
using FetchProgress = std::function<void(int64_t received, int64_t total)>;

// What a started transfer reports: chunks of the body and progress while it runs, then its end, once.
// They are called one at a time, on the transport's own thread of control: a worker thread for a
// NetTransport, the main thread in the browser. Either handler of the body may be empty.
struct TransferHandlers {
    ChunkSink sink;
    FetchProgress progress;
    std::function<void(const FetchResult& result)> done;
};

class AsyncTransport {
public:
    virtual ~AsyncTransport() = default;
    // Starts the GET of `options.url` and returns at once; `handlers.done` always follows, with "cancelled"
    // (or another error) when the transfer was abandoned.
    virtual void start(FetchOptions options, TransferHandlers handlers) = 0;
};

// Always held by a shared_ptr: each running transfer keeps its transport.
class NetTransport : public AsyncTransport, public std::enable_shared_from_this<NetTransport> {
public:
    using ChunkSink = rt::ChunkSink;
    using Progress = FetchProgress;

    // Blocking GET of `options.url`. Called on worker threads, possibly several at once. A backend that waits
    // in a call of its own (a poll) keeps a RunEndNotice while it does, so that ending the run wakes it.
    virtual FetchResult fetch(const FetchOptions& options, const ChunkSink& sink,
                              const Progress& progress) = 0;
    // Runs prepare() on the calling thread, then fetch() on a worker thread of its own.
    void start(FetchOptions options, TransferHandlers handlers) final;

protected:
    // One-time set-up of the backend (loading a library, its global initialisation), run before each
    // transfer's worker starts, on the thread that starts it. The first transfer of a process is always
    // started on the main thread (by the HTTP client or the downloader), so this never runs on a worker while
    // another is busy, nor in an exit path.
    virtual void prepare() {}
};

// Wakes a blocking backend's wait when the run ends: while the notice lives, endTransferRun() calls `wake`
// (from the main thread, at most once).
class RunEndNotice {
public:
    explicit RunEndNotice(std::function<void()> wake);
    ~RunEndNotice();
    RunEndNotice(const RunEndNotice&) = delete;
    RunEndNotice& operator=(const RunEndNotice&) = delete;

private:
    friend int endTransferRun(double seconds);
    std::function<void()> wake_;
};

// Ends the current run's transfers: each is abandoned (its `done` reports "cancelled", a download's temporary
// file is removed, a batch starts no further unit), then waits until their workers have returned or `seconds`
// have passed. Returns how many workers are still running. Main thread; the player calls it when a run ends,
// before the process exits.
int endTransferRun(double seconds);

// The platform's transport (libcurl on desktop, fetch in the browser), shared by everyone that does not
// install another one.
std::shared_ptr<AsyncTransport> defaultNetTransport();

// True for absolute http:// and https:// URLs (scheme case-insensitive) with a host part; the only URLs the
// runtime fetches.
bool isFetchableUrl(std::string_view url);

} // namespace rt
