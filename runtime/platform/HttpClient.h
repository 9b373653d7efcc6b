// The HTTP client: GET requests carried out in the background by the transport (worker threads on desktop,
// the browser's fetch on the web) and answered on the main thread (the answer is posted to the main-thread
// queue, which the director drains every frame, so it arrives on a later drain than the send). Every request
// ends in exactly one `http` trace event: {url, status} when the server answered, {url, error} otherwise
// (including "cancelled" for a request dropped by cancel() or shutdown()). Only http and https URLs are
// fetched. Main thread only.
#pragma once

#include "platform/NetTransport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rt {

struct HttpResponse {
    std::string tag;
    std::string url;
    // The server answered and the whole body was read within the cap (any status code).
    bool succeeded = false;
    long status = 0; // 0 when there was no answer
    std::string body;
    std::string error; // why it failed; empty when it succeeded
};

struct HttpRequest {
    // Bodies of documents larger than this are refused (reported as an error, body dropped).
    static constexpr size_t kDefaultMaxBodyBytes = 64 * 1024;

    std::string url;
    std::string tag;
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30; // 0: no limit
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // When set, the answer is dropped if the guarded object is gone by the time it arrives; pass the
    // aliveToken() of the Trackable (a scene, a layer) that the callback points into.
    std::optional<std::weak_ptr<char>> guard;
    // Runs on the main thread, at most once; never after cancel() or shutdown() for this request.
    std::function<void(const HttpResponse&)> onResponse;
};

class HttpClient {
public:
    using RequestId = uint64_t;

    // The process's client; never destroyed.
    static HttpClient& instance();

    // Starts the request; its answer arrives on a later drain of the main-thread queue.
    RequestId send(HttpRequest request);
    // Drops one pending request: its answer never arrives.
    void cancel(RequestId id);
    // Drops every pending request (their transfers are abandoned, their answers never arrive). The client
    // stays usable: requests sent afterwards are carried out as usual.
    void shutdown();
    bool isPending(RequestId id) const { return pending_.count(id) != 0; }
    size_t pendingCount() const { return pending_.size(); }
    // Transfers still running, those of dropped requests included (any thread may ask).
    int transfersInFlight() const { return inFlight_.load(); }

    // The transport new requests use; null restores the platform's.
    void setTransport(std::shared_ptr<AsyncTransport> transport);

private:
    HttpClient() = default;
    struct Pending;
    void finish(RequestId id, HttpResponse response);

    std::map<RequestId, std::shared_ptr<Pending>> pending_;
    RequestId nextId_ = 1;
    std::shared_ptr<AsyncTransport> transport_;
    std::atomic<int> inFlight_{0};
};

// Emits the `http`/`download` trace event for one finished transfer: status when there was an answer,
// otherwise the error.
void traceTransfer(const char* ev, const std::string& url, long status, const std::string& error);

} // namespace rt
