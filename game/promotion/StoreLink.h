// Store pages of the maker's apps. The package ids come from the promotion server, so a link is built only
// from an id that looks like a package id (letters, digits, '_' and '.'); anything else could change what
// the link opens, and is refused with a log line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kStorePagePrefix = "market://details?id=";
// The game's own store page (rate us).
inline constexpr const char* kOwnPackageId = "com.tavikstudio.Lumora";

// Non-empty and made only of ASCII letters, digits, '_' and '.'.
bool looksLikePackageId(std::string_view id);
// "market://details?id=" + id, or nothing (logged) when the id does not look like a package id.
std::optional<std::string> storePageFor(std::string_view id);
// Opens the store page of `id` through the open-URL service; a refused id opens nothing. Returns whether
// a page was opened.
bool openStorePage(std::string_view id);
