/*
 * Carries out GET requests through a transport and brings each answer back to the main thread.
 * send() files a record in pending_ and starts the transfer; the handlers gather the body in a
 * shared BodyReceiver, and the last one posts the answer to the main-thread queue, where finish()
 * traces it and calls back. An id's presence in pending_ decides whether its answer still counts:
 * cancel() and shutdown() remove the record, so a late answer finds nothing.
 */
#include "platform/HttpClient.h"

#include "core/MainThreadQueue.h"
#include "core/Trace.h"

#include <atomic>

namespace rt {

struct HttpClient::Pending {
    HttpRequest request;
    // Shared with the transport through FetchOptions, so the flag outlives this record when
    // cancel() erases it during a transfer.
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// Gathers one request's body within its cap and makes the answer once the transfer has ended.
class BodyReceiver {
public:
    explicit BodyReceiver(const HttpRequest& request) : cap_(request.maxBodyBytes) {
        response_.tag = request.tag;
        response_.url = request.url;
    }
    bool take(std::string_view chunk) {
        // Checked before appending, so the body never exceeds the cap. With a cap of 65536 and
        // 65530 bytes held, a chunk of 6 fits; a chunk of 7 sets tooLarge_ and returns false,
        // which abandons the transfer.
        if (response_.body.size() + chunk.size() > cap_) return !(tooLarge_ = true);
        response_.body.append(chunk);
        return true;
    }
    HttpResponse answer(const FetchResult& result) {
        // Tested first: refusing a chunk also makes the transport report an error, which would
        // hide the real reason.
        if (tooLarge_) {
            response_.error = "body larger than " + std::to_string(cap_) + " bytes";
            response_.body.clear();
        } else if (!result.ok()) {
            response_.error = result.error;
            response_.body.clear();
        } else {
            response_.status = result.status;
            response_.succeeded = true;
        }
        // Moves the response out, so this can be called only once per request.
        return std::move(response_);
    }

private:
    HttpResponse response_;
    size_t cap_;
    bool tooLarge_ = false;
};

} // namespace

void traceTransfer(const char* ev, const std::string& url, long status, const std::string& error) {
    // An empty error means the server answered, so a 404 is traced as a status.
    if (error.empty())
        trace().emit(ev, {{"url", url}, {"status", static_cast<int64_t>(status)}});
    else
        trace().emit(ev, {{"url", url}, {"error", error}});
}

HttpClient& HttpClient::instance() {
    // Never destroyed: transfers post answers that name it until the process ends.
    static HttpClient* client = new HttpClient();
    return *client;
}

void HttpClient::setTransport(std::shared_ptr<AsyncTransport> transport) {
    transport_ = std::move(transport);
}

HttpClient::RequestId HttpClient::send(HttpRequest request) {
    RequestId id = nextId_++;
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    const HttpRequest& req = pending->request;
    pending_[id] = pending;

    // Even a refused URL is answered through the queue, so the caller has the id before onResponse
    // runs.
    if (!isFetchableUrl(req.url)) {
        HttpResponse response = BodyReceiver(req).answer({.status = 0, .error = "not an http or https URL"});
        MainThreadQueue::instance().post(
            [this, id, response = std::move(response)]() mutable { finish(id, std::move(response)); });
        return id;
    }

    std::shared_ptr<AsyncTransport> transport = transport_ ? transport_ : defaultNetTransport();
    FetchOptions options{.url = req.url,
                         .connectTimeoutSeconds = req.connectTimeoutSeconds,
                         .totalTimeoutSeconds = req.totalTimeoutSeconds,
                         .abort = pending->abort};
    // The handlers own everything they touch; of the client only the in-flight count, which is atomic.
    auto body = std::make_shared<BodyReceiver>(req);
    // Raised before start(), because the done handler may run before start() returns.
    ++inFlight_;
    transport->start(std::move(options),
                     {.sink = [body](std::string_view chunk) { return body->take(chunk); },
                      .progress = {},
                      .done =
                          [this, id, body](const FetchResult& result) {
                              MainThreadQueue::instance().post(
                                  [this, id, response = body->answer(result)]() mutable {
                                      finish(id, std::move(response));
                                  });
                              // Lowered after the post, so whoever reads zero knows the answers
                              // are already queued.
                              --inFlight_;
                          }});
    return id;
}

void HttpClient::finish(RequestId id, HttpResponse response) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return; // cancelled or shut down: the answer is dropped
    // The record leaves the map before the callback runs, so onResponse may send or cancel
    // requests freely.
    std::shared_ptr<Pending> pending = std::move(it->second);
    pending_.erase(it);
    traceTransfer("http", response.url, response.status, response.error);
    const HttpRequest& req = pending->request;
    // Without a guard the callback runs regardless; the trace above is emitted in either case.
    if (req.guard && req.guard->expired()) return;
    if (req.onResponse) req.onResponse(response);
}

void HttpClient::cancel(RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    std::shared_ptr<Pending> pending = std::move(it->second);
    pending_.erase(it);
    // This only asks the transfer to stop. It may still end and post an answer, which finish()
    // drops because the id is gone.
    pending->abort->store(true);
    traceTransfer("http", pending->request.url, 0, "cancelled");
}

void HttpClient::shutdown() {
    std::map<RequestId, std::shared_ptr<Pending>> dropped;
    dropped.swap(pending_);
    for (auto& [id, pending] : dropped) {
        pending->abort->store(true);
        traceTransfer("http", pending->request.url, 0, "cancelled");
    }
}

} // namespace rt
