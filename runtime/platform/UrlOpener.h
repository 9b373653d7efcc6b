// The open-URL service: store pages and web pages the game sends the player to. Every call is traced
// (`url`); the platform may install a handler that really opens the URL (the Android glue does). On the
// desktop none is installed, so nothing else happens. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace rt {

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;
    static UrlOpener& instance();

    // Traces the URL and hands it to the platform's handler; false when there is none or it refused.
    bool openURL(const std::string& url);
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    Handler handler_;
};

} // namespace rt
