#include "platform/HttpClient.h"

#include "core/MainThreadQueue.h"
#include "core/Trace.h"
#include "core/WorkerThreads.h"

#include <atomic>

namespace rt {

struct HttpClient::Pending {
    HttpRequest request;
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
};

void traceTransfer(const char* ev, const std::string& url, long status, const std::string& error) {
    if (error.empty())
        trace().emit(ev, {{"url", url}, {"status", static_cast<int64_t>(status)}});
    else
        trace().emit(ev, {{"url", url}, {"error", error}});
}

HttpClient& HttpClient::instance() {
    // Never destroyed: worker threads post answers that name it until the process ends.
    static HttpClient* client = new HttpClient();
    return *client;
}

void HttpClient::setTransport(std::shared_ptr<NetTransport> transport) {
    transport_ = std::move(transport);
}

HttpClient::RequestId HttpClient::send(HttpRequest request) {
    RequestId id = nextId_++;
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    const HttpRequest& req = pending->request;
    pending_[id] = pending;

    if (!isFetchableUrl(req.url)) {
        HttpResponse response;
        response.tag = req.tag;
        response.url = req.url;
        response.error = "not an http or https URL";
        MainThreadQueue::instance().post(
            [this, id, response = std::move(response)]() mutable { finish(id, std::move(response)); });
        return id;
    }

    std::shared_ptr<NetTransport> transport = transport_ ? transport_ : defaultNetTransport();
    FetchOptions options{.url = req.url,
                         .connectTimeoutSeconds = req.connectTimeoutSeconds,
                         .totalTimeoutSeconds = req.totalTimeoutSeconds,
                         .abort = nullptr};
    HttpResponse skeleton;
    skeleton.tag = req.tag;
    skeleton.url = req.url;
    size_t cap = req.maxBodyBytes;
    // The worker owns copies of everything it reads; of the client it only touches the in-flight count.
    ++inFlight_;
    startWorker([this, id, transport, options, abort = pending->abort, skeleton, cap]() mutable {
        options.abort = abort.get();
        HttpResponse response = std::move(skeleton);
        bool tooLarge = false;
        FetchResult result = transport->fetch(options,
                                              [&](std::string_view chunk) {
                                                  if (response.body.size() + chunk.size() > cap) {
                                                      tooLarge = true;
                                                      return false;
                                                  }
                                                  response.body.append(chunk);
                                                  return true;
                                              },
                                              {});
        if (tooLarge) {
            response.error = "body larger than " + std::to_string(cap) + " bytes";
            response.status = 0;
            response.body.clear();
        } else if (!result.ok()) {
            response.error = result.error;
            response.body.clear();
        } else {
            response.status = result.status;
            response.succeeded = true;
        }
        MainThreadQueue::instance().post(
            [this, id, response = std::move(response)]() mutable { finish(id, std::move(response)); });
        --inFlight_;
    });
    return id;
}

void HttpClient::finish(RequestId id, HttpResponse response) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return; // cancelled or shut down: the answer is dropped
    std::shared_ptr<Pending> pending = std::move(it->second);
    pending_.erase(it);
    traceTransfer("http", response.url, response.status, response.error);
    const HttpRequest& req = pending->request;
    if (req.guard && req.guard->expired()) return;
    if (req.onResponse) req.onResponse(response);
}

void HttpClient::cancel(RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    std::shared_ptr<Pending> pending = std::move(it->second);
    pending_.erase(it);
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
