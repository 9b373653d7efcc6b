// The browser build has no worker threads, so no transport: every transfer fails at once, as offline.
#include "platform/NetTransport.h"

namespace rt {

namespace {

class OfflineTransport : public NetTransport {
public:
    FetchResult fetch(const FetchOptions&, const ChunkSink&, const Progress&) override {
        return {.status = 0, .error = "no network in the browser build"};
    }
};

} // namespace

std::shared_ptr<NetTransport> defaultNetTransport() {
    static auto transport = std::make_shared<OfflineTransport>();
    return transport;
}

} // namespace rt
