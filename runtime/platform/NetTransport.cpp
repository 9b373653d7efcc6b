#include "platform/NetTransport.h"

#include <cctype>

namespace rt {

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
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace rt
