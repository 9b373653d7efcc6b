/*
 * Traces each URL, then lets the installed handler, if there is one, decide the result.
 */
#include "platform/UrlOpener.h"

#include "core/Trace.h"

namespace rt {

UrlOpener& UrlOpener::instance() {
    static UrlOpener opener;
    return opener;
}

bool UrlOpener::openURL(const std::string& url) {
    trace().emit("url", {{"url", url}});
    return handler_ ? handler_(url) : false;
}

} // namespace rt
