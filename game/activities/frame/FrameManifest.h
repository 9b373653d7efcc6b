// The manifest of the activity frame: its own files, and what it needs of the files each row of the
// activity table names. Built from the table at compile time, so only the asset registry includes it.
#pragma once

#include "activities/frame/FrameAssets.h"
#include "catalog/ActivityTable.h"

#include <array>

namespace frameAssets {

// What the frame needs of the files each row of the activity table names: its click and tiny burst (once
// each), every girl file holds the eye chain and "breathing", every popup file "ani", and a chatter loop
// its numbered sounds.
constexpr size_t rowFileCount() {
    size_t n = std::size(kFiles);
    for (size_t i = 0; i < std::size(kActivityTable); ++i) {
        bool clickSeen = false, burstSeen = false;
        for (size_t j = 0; j < i; ++j) {
            clickSeen |= kActivityTable[j].click == kActivityTable[i].click;
            burstSeen |= kActivityTable[j].tinyBurst == kActivityTable[i].tinyBurst;
        }
        n += !clickSeen + !burstSeen;
    }
    return n;
}
inline constexpr auto kRowFiles = [] {
    std::array<std::string_view, rowFileCount()> out{};
    size_t n = 0;
    auto add = [&](std::string_view file) {
        for (size_t i = 0; i < n; ++i)
            if (out[i] == file) return;
        out[n++] = file;
    };
    for (std::string_view file : kFiles)
        add(file);
    for (const ActivityTraits& row : kActivityTable) {
        add(row.click);
        add(row.tinyBurst);
    }
    return out;
}();
constexpr size_t rowSceneCount() {
    size_t n = 0;
    for (const ActivityTraits& row : kActivityTable)
        n += 1 + !row.secondGirlFile.empty() + row.hasPopup;
    return n;
}
inline constexpr auto kRowScenes = [] {
    std::array<assets::SceneFileNeeds, rowSceneCount()> out{};
    size_t n = 0;
    for (const ActivityTraits& row : kActivityTable) {
        out[n++] = {row.girlFile, kGirlNodes, kGirlAnimations};
        if (!row.secondGirlFile.empty()) out[n++] = {row.secondGirlFile, kGirlNodes, kGirlAnimations};
        if (row.hasPopup) out[n++] = {row.popup.file, {}, kPopupAnimations};
    }
    return out;
}();
constexpr size_t rowFamilyCount() {
    size_t n = std::size(kFamilies);
    for (const ActivityTraits& row : kActivityTable)
        n += !row.chatter.prefix.empty();
    return n;
}
inline constexpr auto kRowFamilies = [] {
    std::array<assets::NumberedFiles, rowFamilyCount()> out{};
    size_t n = 0;
    for (const assets::NumberedFiles& family : kFamilies)
        out[n++] = family;
    for (const ActivityTraits& row : kActivityTable)
        if (!row.chatter.prefix.empty()) out[n++] = {row.chatter.prefix, 0, row.chatter.count - 1, ".mp3"};
    return out;
}();
inline constexpr assets::Manifest kManifest{"activity frame", kRowFiles, kRowFamilies, kRowScenes};

} // namespace frameAssets
