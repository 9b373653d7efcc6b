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

struct FetchOptions {
    std::string url;
    double connectTimeoutSeconds = 10;
    // Whole transfer, connection included; 0: no limit. Guards against a server that accepts and stalls.
    double totalTimeoutSeconds = 30;
    // Set (from any thread) to abandon the transfer; the backend checks it at least about once a second.
    std::shared_ptr<const std::atomic<bool>> abort;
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

    // Blocking GET of `options.url`. Called on worker threads, possibly several at once.
    virtual FetchResult fetch(const FetchOptions& options, const ChunkSink& sink,
                              const Progress& progress) = 0;
    // Runs fetch() on a worker thread of its own.
    void start(FetchOptions options, TransferHandlers handlers) final;
};

// The platform's transport (libcurl on desktop, fetch in the browser), shared by everyone that does not
// install another one.
std::shared_ptr<AsyncTransport> defaultNetTransport();

// True for absolute http:// and https:// URLs (scheme case-insensitive) with a host part; the only URLs the
// runtime fetches.
bool isFetchableUrl(std::string_view url);

} // namespace rt
