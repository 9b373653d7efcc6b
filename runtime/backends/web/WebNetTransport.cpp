// The browser's fetch as the platform's transport. There are no threads: each transfer is started on the
// main thread and returns at once; the browser calls back into the functions exported below as the answer
// arrives (between frames, while the player waits for the browser), so the handlers run on the main thread
// and the game never waits for the network. The time limits are the browser's timers; the abort flag is
// looked at with every chunk and every 100 ms. The browser hides the connection itself, so the connect
// limit bounds the wait for the answer's headers. Redirects are not followed (as natively), but the
// browser hides their status, so one ends the transfer with an error.
#include "platform/NetTransport.h"

#include <emscripten.h>

#include <map>
#include <string>
#include <vector>

namespace rt {

namespace {

// How a transfer ended, as the page's side of it tells.
enum Ending {
    kCompleted = 0,
    kNoAnswer = 1,
    kConnectTimeLimit = 2,
    kTotalTimeLimit = 3,
    kAbortFlag = 4,
    kRedirect = 5,
    kRefusedChunk = 6
};

struct WebTransfer {
    FetchOptions options;
    TransferHandlers handlers;
    int64_t total = 0;
    int64_t received = 0;
    bool refused = false; // the sink refused a chunk
    std::vector<char> buffer;

    bool aborted() const { return options.abandoned(); }
};

std::map<int, WebTransfer>& transfers() {
    static auto* all = new std::map<int, WebTransfer>();
    return *all;
}

WebTransfer* transfer(int id) {
    auto it = transfers().find(id);
    return it == transfers().end() ? nullptr : &it->second;
}

std::string millis(double seconds) {
    return std::to_string(static_cast<long>(seconds * 1000 + 0.5));
}

std::string errorFor(const WebTransfer& t, int ending) {
    if (t.refused) return "aborted by receiver";
    if (t.aborted()) return "cancelled";
    switch (ending) {
    case kCompleted:
        return {};
    case kConnectTimeLimit:
        return "Connection timed out after " + millis(t.options.connectTimeoutSeconds) + " milliseconds";
    case kTotalTimeLimit:
        return "Operation timed out after " + millis(t.options.totalTimeoutSeconds) + " milliseconds with " +
               std::to_string(t.received) + " bytes received";
    case kRedirect:
        return "redirected; redirects are not followed";
    case kAbortFlag:
        return "cancelled";
    default:
        // The browser tells no more: refused, unreachable, cut short, or not readable by this page (CORS).
        return "the transfer failed (no answer, a broken one, or one this page may not read)";
    }
}

// Starts the browser's fetch of `url`; every step of it is reported to the functions below under `id`, its
// end with one of the Ending numbers.
// The body is JavaScript, kept out of the formatter's way.
// clang-format off
EM_JS(void, lumora_fetch_start, (int id, const char* address, double connectMs, double totalMs), {
    const url = UTF8ToString(address);
    const controller = new AbortController();
    const gone = () => runtimeExited || ABORT;
    let ended = false;
    let connectTimer = 0;
    let totalTimer = 0;
    let poll = 0;
    const end = (status, ending) => {
        if (ended) return;
        ended = true;
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        clearInterval(poll);
        if (ending) controller.abort();
        if (!gone()) _lumora_fetch_end(id, status, ending);
    };
    if (connectMs > 0) connectTimer = setTimeout(() => end(0, 2), connectMs);
    if (totalMs > 0) totalTimer = setTimeout(() => end(0, 3), totalMs);
    poll = setInterval(() => { if (gone() || _lumora_fetch_aborted(id)) end(0, 4); }, 100);
    fetch(url, {signal : controller.signal, redirect : 'manual', cache : 'no-store', credentials : 'omit'})
        .then(async (response) => {
            if (ended) return;
            clearTimeout(connectTimer);
            if (response.type === "opaqueredirect") return end(0, 5);
            _lumora_fetch_head(id, Number(response.headers.get('Content-Length')) || 0);
            const reader = response.body ? response.body.getReader() : null;
            for (;;) {
                const part = reader ? await reader.read() : { done : true };
                if (ended) return;
                if (part.done) return end(response.status, 0);
                const at = _lumora_fetch_buffer(id, part.value.length);
                HEAPU8.set(part.value, at);
                if (!_lumora_fetch_chunk(id, part.value.length)) return end(0, 6);
            }
        })
        .catch(() => end(0, 1));
});
// clang-format on

class FetchTransport : public AsyncTransport {
public:
    void start(FetchOptions options, TransferHandlers handlers) override {
        if (!isFetchableUrl(options.url)) {
            handlers.done({.status = 0, .error = "not an http or https URL"});
            return;
        }
        int id = nextId_++;
        WebTransfer& t = transfers()[id];
        t.options = std::move(options);
        t.handlers = std::move(handlers);
        lumora_fetch_start(id, t.options.url.c_str(), t.options.connectTimeoutSeconds * 1000,
                           t.options.totalTimeoutSeconds * 1000);
    }

private:
    int nextId_ = 1;
};

} // namespace

std::shared_ptr<AsyncTransport> defaultNetTransport() {
    static auto transport = std::make_shared<FetchTransport>();
    return transport;
}

} // namespace rt

// Called by the page's side of a transfer.
extern "C" {

EMSCRIPTEN_KEEPALIVE int lumora_fetch_aborted(int id) {
    rt::WebTransfer* t = rt::transfer(id);
    return !t || t->aborted();
}

EMSCRIPTEN_KEEPALIVE void lumora_fetch_head(int id, double total) {
    rt::WebTransfer* t = rt::transfer(id);
    if (!t) return;
    t->total = static_cast<int64_t>(total);
    if (t->handlers.progress) t->handlers.progress(0, t->total);
}

// Room for the next chunk, which the page copies in before calling lumora_fetch_chunk.
EMSCRIPTEN_KEEPALIVE char* lumora_fetch_buffer(int id, int size) {
    rt::WebTransfer* t = rt::transfer(id);
    static char none[1];
    if (!t) return none;
    t->buffer.resize(static_cast<size_t>(size > 0 ? size : 1));
    return t->buffer.data();
}

// False ends the transfer.
EMSCRIPTEN_KEEPALIVE int lumora_fetch_chunk(int id, int size) {
    rt::WebTransfer* t = rt::transfer(id);
    if (!t || t->aborted()) return 0;
    if (t->handlers.sink &&
        !t->handlers.sink(std::string_view(t->buffer.data(), static_cast<size_t>(size)))) {
        t->refused = true;
        return 0;
    }
    t->received += size;
    if (t->handlers.progress) t->handlers.progress(t->received, t->total);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void lumora_fetch_end(int id, int status, int ending) {
    auto it = rt::transfers().find(id);
    if (it == rt::transfers().end()) return;
    rt::WebTransfer t = std::move(it->second);
    rt::transfers().erase(it);
    std::string error = rt::errorFor(t, ending);
    t.handlers.done({.status = error.empty() ? status : 0, .error = error});
}

} // extern "C"
