/*
 * Turns a blocking fetch into a background one and decides which URLs may be fetched.
 */
#include "platform/NetTransport.h"

#include "core/WorkerThreads.h"

#include <cctype>

namespace rt {

void NetTransport::start(FetchOptions options, TransferHandlers handlers) {
    // The captured self keeps the transport alive until its transfer has ended.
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
    // The cast keeps bytes above 0x7f from comparing as negative.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace rt
