/*
 * Collects pointers to the asset manifests of the shared modules and the registered activities
 * into one list, and names the pictures of the common buttons. An activity's manifest comes in
 * with its registry entry, while a module outside the activities has to be added to kManifests.
 */
#include "app/AssetRegistry.h"

#include "activities/frame/FrameManifest.h"
#include "activities/frame/ItemGridActivityAssets.h"
#include "app/ActivityRegistry.h"
#include "base/AdBreakAssets.h"
#include "base/KitAssets.h"
#include "frontend/LevelUpAssets.h"
#include "frontend/MainMenuAssets.h"
#include "frontend/SelectionAssets.h"
#include "frontend/SplashAssets.h"
#include "promotion/PromotionAssets.h"

#include <vector>

namespace assets {

namespace {
// Every module outside the activities that addresses assets by name.
constexpr const Manifest* kManifests[] = {
    &kitAssets::kManifest,       &adBreakAssets::kManifest,
    &frameAssets::kManifest,     &levelUpAssets::kManifest,
    &splashAssets::kManifest,    &mainMenuAssets::kManifest,
    &selectionAssets::kManifest, &exitMenuAssets::kManifest,
    &mainAdAssets::kManifest,    &itemGridActivityAssets::kManifest,
};
} // namespace

FrameButtonPictures frameButtonPictures() {
    return {frameAssets::kHome, frameAssets::kNext, frameAssets::kCapture, kitAssets::kSoundOn};
}

// The list is built on the first call and kept until the program ends, so the returned span stays
// valid; the modules come first, then the activities in play order.
std::span<const Manifest* const> allManifests() {
    // The activities' manifests come with their registry entries.
    static const std::vector<const Manifest*> all = [] {
        std::vector<const Manifest*> out(std::begin(kManifests), std::end(kManifests));
        for (const ActivityEntry& activity : activityRegistry::entries())
            out.push_back(activity.manifest);
        return out;
    }();
    return all;
}

} // namespace assets
