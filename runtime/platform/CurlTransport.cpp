#include "platform/CurlTransport.h"

#include "platform/SharedLibrary.h"

#include <curl/curl.h>

#include <mutex>

namespace rt {

namespace {

// libcurl and its TLS stack are loaded with the first transfer: a run that asks nothing of the network
// never maps them.
// clang-format off
#define CURL_FUNCTIONS(X)                                                                                    \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_strerror)     \
    X(curl_easy_cleanup) X(curl_multi_init) X(curl_multi_add_handle) X(curl_multi_remove_handle)            \
    X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_wakeup) X(curl_multi_info_read)                  \
    X(curl_multi_cleanup)
// clang-format on
struct CurlApi {
    // Calls go through this table, so a further curl function must be added to CURL_FUNCTIONS
    // before it can be used here.
    LUMORA_LIBRARY_TABLE(CURL_FUNCTIONS)
};

const CurlApi* curlApi(std::string& error) {
    const CurlApi* api = SharedLibrary::bind<CurlApi>("libcurl.so.4", error);
    // curl_global_init is not thread-safe, and it sets up the TLS library, which registers its own clean-up
    // at exit. It runs once, from prepare(): on the main thread, before any worker transfers.
    static std::once_flag once;
    if (api) std::call_once(once, [api] { api->curl_global_init(CURL_GLOBAL_DEFAULT); });
    return api;
}

struct TransferState {
    const NetTransport::ChunkSink* sink;
    const NetTransport::Progress* progress;
    const FetchOptions* options;
    bool sinkRefused = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t bytes = size * count;
    if (state->options->abandoned()) return 0;
    if (*state->sink && !(*state->sink)(std::string_view(data, bytes))) {
        state->sinkRefused = true;
        return 0; // curl ends the transfer with a write error
    }
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    if (state->options->abandoned()) return 1;
    if (*state->progress) (*state->progress)(received, total);
    return 0;
}

long toMillis(double seconds) {
    // Rounds to the nearest millisecond, so 2.5 gives 2500. Zero or less gives 0, which curl takes
    // as its default connect timeout or as no limit on the total time.
    return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0;
}

// Runs one easy handle to its end on a multi handle of its own, whose wait the end of the run interrupts.
// Returns the transfer's code; CURLE_ABORTED_BY_CALLBACK when it was abandoned.
CURLcode perform(const CurlApi& api, CURL* curl, const FetchOptions& options) {
    CURLM* multi = api.curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    api.curl_multi_add_handle(multi, curl);
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    {
        RunEndNotice notice([&api, multi] { api.curl_multi_wakeup(multi); });
        int running = 1;
        while (!options.abandoned()) {
            if (api.curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                CURLMsg* message = api.curl_multi_info_read(multi, &left);
                code = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
                break;
            }
            // A wake-up asked for before this wait makes it return at once: none is lost.
            api.curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    api.curl_multi_remove_handle(multi, curl);
    api.curl_multi_cleanup(multi);
    return code;
}

} // namespace

void CurlTransport::prepare() {
    std::string error;
    curlApi(error); // a library that cannot be loaded is said by each fetch
}

FetchResult CurlTransport::fetch(const FetchOptions& options, const ChunkSink& sink,
                                 const Progress& progress) {
    FetchResult result;
    if (!isFetchableUrl(options.url)) {
        result.error = "not an http or https URL";
        return result;
    }
    const CurlApi* api = curlApi(result.error);
    if (!api) return result;
    CURL* curl = api->curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    TransferState state{&sink, &progress, &options};
    char errorText[CURL_ERROR_SIZE] = {};
    api->curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    api->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    api->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // worker threads must not take SIGALRM
    api->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(options.connectTimeoutSeconds));
    api->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(options.totalTimeoutSeconds));
    api->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    api->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    api->curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    api->curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    api->curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api->curl_easy_setopt(curl, CURLOPT_USERAGENT, "lumora");

    CURLcode code = perform(*api, curl, options);
    if (code == CURLE_OK) {
        api->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else if (state.sinkRefused) {
        result.error = "aborted by receiver";
    } else if (code == CURLE_ABORTED_BY_CALLBACK || options.abandoned()) {
        result.error = "cancelled";
    } else {
        result.error = errorText[0] ? errorText : api->curl_easy_strerror(code);
    }
    api->curl_easy_cleanup(curl);
    return result;
}

std::shared_ptr<AsyncTransport> defaultNetTransport() {
    static std::shared_ptr<AsyncTransport> transport = std::make_shared<CurlTransport>();
    return transport;
}

} // namespace rt
