/*
 * Checks an id from outside, turns it into a store link and hands that to the platform's URL
 * opener, with every refusal made in storePageFor.
 */
#include "promotion/StoreLink.h"

#include "core/Log.h"
#include "platform/UrlOpener.h"

#include <algorithm>

bool looksLikePackageId(std::string_view id) {
    // Plain ranges keep the test independent of the locale, and characters such as "&" or "/" fail
    // it.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.';
    });
}

std::optional<std::string> storePageFor(std::string_view id) {
    if (!looksLikePackageId(id)) {
        // Quoted with its length: the id may hold anything, control characters included.
        std::string shown;
        for (char c : id.substr(0, 64))
            shown += (c >= 0x20 && c < 0x7f) ? c : '?';
        rt::log("store link ignored: '%s' (%zu bytes) is not a package id", shown.c_str(), id.size());
        return std::nullopt;
    }
    return std::string(kStorePagePrefix) + std::string(id);
}

bool openStorePage(std::string_view id) {
    std::optional<std::string> page = storePageFor(id);
    if (!page) return false;
    // The opener's outcome is not looked at: true means the link was handed over.
    rt::UrlOpener::instance().openURL(*page);
    return true;
}
