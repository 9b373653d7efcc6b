// The byte mover under the HTTP client and the downloader: one blocking GET at a time per call, run on a
// worker thread. The real backend is libcurl (CurlTransport); tests and other platforms may install their
// own. Nothing here touches the main thread.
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
    // Set from another thread to abandon the transfer; the backend checks it at least about once a second.
    const std::atomic<bool>* abort = nullptr;
};

struct FetchResult {
    // The HTTP status of a completed transfer; 0 when no answer was read.
    long status = 0;
    // Empty when the transfer completed (whatever its status); otherwise what went wrong.
    std::string error;
    bool ok() const { return error.empty(); }
};

class NetTransport {
public:
    // Receives the body as it arrives; returning false abandons the transfer (the result then carries
    // `error`, or a generic "aborted by receiver").
    using ChunkSink = std::function<bool(std::string_view chunk)>;
    // Bytes received so far and the announced total (0 when unknown).
    using Progress = std::function<void(int64_t received, int64_t total)>;

    virtual ~NetTransport() = default;
    // Blocking GET of `options.url`. Called on worker threads, possibly several at once.
    virtual FetchResult fetch(const FetchOptions& options, const ChunkSink& sink,
                              const Progress& progress) = 0;
};

// The platform's transport (libcurl on desktop), shared by everyone that does not install another one.
std::shared_ptr<NetTransport> defaultNetTransport();

// True for absolute http:// and https:// URLs (scheme case-insensitive) with a host part; the only URLs the
// runtime fetches.
bool isFetchableUrl(std::string_view url);

} // namespace rt
