#include "app/AssetRegistry.h"

#include "activities/cake/CakeAssets.h"
#include "activities/frame/FrameAssets.h"
#include "activities/invitation/InvitationAssets.h"
#include "base/AdBreakAssets.h"
#include "base/KitAssets.h"
#include "frontend/LevelUpAssets.h"
#include "frontend/MainMenuAssets.h"
#include "frontend/SelectionAssets.h"
#include "frontend/SplashAssets.h"
#include "promotion/PromotionAssets.h"

namespace assets {

namespace {
// Every module that addresses assets by name.
constexpr const Manifest* kManifests[] = {
    &kitAssets::kManifest,       &adBreakAssets::kManifest,    &frameAssets::kManifest,
    &levelUpAssets::kManifest,   &splashAssets::kManifest,     &mainMenuAssets::kManifest,
    &selectionAssets::kManifest, &cakeAssets::kManifest,       &exitMenuAssets::kManifest,
    &mainAdAssets::kManifest,    &invitationAssets::kManifest,
};
} // namespace

std::span<const Manifest* const> allManifests() {
    return kManifests;
}

} // namespace assets
