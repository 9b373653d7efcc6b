#include "platform/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace rt {

namespace {

struct TransferState {
    const NetTransport::ChunkSink* sink;
    const NetTransport::Progress* progress;
    const std::atomic<bool>* abort;
    bool sinkRefused = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t bytes = size * count;
    if (state->abort && state->abort->load()) return 0;
    if (*state->sink && !(*state->sink)(std::string_view(data, bytes))) {
        state->sinkRefused = true;
        return 0; // curl ends the transfer with a write error
    }
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    if (state->abort && state->abort->load()) return 1;
    if (*state->progress) (*state->progress)(received, total);
    return 0;
}

long toMillis(double seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0;
}

} // namespace

CurlTransport::CurlTransport() {
    // curl_global_init is not thread-safe; do it once before any worker starts a transfer.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FetchResult CurlTransport::fetch(const FetchOptions& options, const ChunkSink& sink,
                                 const Progress& progress) {
    FetchResult result;
    if (!isFetchableUrl(options.url)) {
        result.error = "not an http or https URL";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    TransferState state{&sink, &progress, options.abort.get()};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // worker threads must not take SIGALRM
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(options.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "lumora");

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else if (state.sinkRefused) {
        result.error = "aborted by receiver";
    } else if (code == CURLE_ABORTED_BY_CALLBACK || (options.abort && options.abort->load())) {
        result.error = "cancelled";
    } else {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return result;
}

std::shared_ptr<AsyncTransport> defaultNetTransport() {
    static std::shared_ptr<AsyncTransport> transport = std::make_shared<CurlTransport>();
    return transport;
}

} // namespace rt
