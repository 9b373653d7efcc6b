// Assets of the exit dialog and the main menu's promotion panel.
#pragma once

#include "base/AssetManifest.h"

namespace exitMenuAssets {

// The dialog without promotion data ("yes" and "no" only) and the one with two app icons and rate-us.
inline constexpr std::string_view kDefaultFile = "exitMenu.csb";
inline constexpr std::string_view kPromotionFile = "exitMenuLand.csb";
// Parent of the other dialog nodes, whose paths all begin with "text/".
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kQuestion = "text/Sprite_1";
inline constexpr std::string_view kYes = "text/yes";
inline constexpr std::string_view kNo = "text/no";
inline constexpr std::string_view kRateUs = "text/rateus";
// Indexed by icon, 0 and 1; both entries are also named one by one in kPromotionNodes.
inline constexpr std::string_view kIcons[] = {"text/exitAd_0", "text/exitAd_1"};
inline constexpr std::string_view kIn = "exitIn";
inline constexpr std::string_view kOut = "exitOut";

inline constexpr std::string_view kDefaultNodes[] = {kText, kQuestion, kYes, kNo};
inline constexpr std::string_view kPromotionNodes[] = {kText, kYes, kNo, kRateUs, kIcons[0], kIcons[1]};
inline constexpr std::string_view kAnimations[] = {kIn, kOut};
// Where the child touches: each dialog's buttons, all at once.
inline constexpr std::string_view kDefaultButtons[] = {kYes, kNo};
inline constexpr std::string_view kPromotionButtons[] = {kYes, kNo, kRateUs, kIcons[0], kIcons[1]};
inline constexpr assets::TouchGroup kDefaultTouches[] = {{.nodes = kDefaultButtons}};
inline constexpr assets::TouchGroup kPromotionTouches[] = {{.nodes = kPromotionButtons}};
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kDefaultFile, kDefaultNodes, kAnimations, {}, {}, kDefaultTouches},
    {kPromotionFile, kPromotionNodes, kAnimations, {}, {}, kPromotionTouches}};
inline constexpr assets::Manifest kManifest{"exit dialog", {}, {}, kScenes};

} // namespace exitMenuAssets

namespace mainAdAssets {

inline constexpr std::string_view kFile = "mainAd.csb";
inline constexpr std::string_view kAd = "ad";
// A child of "ad", so the path changes if that parent is renamed; the same holds for the "newImg/"
// and "modal/" paths below.
inline constexpr std::string_view kAdCross = "ad/cross";
inline constexpr std::string_view kNewImg = "newImg";
inline constexpr std::string_view kNewAppImages = "newImg/newAppImages";
inline constexpr std::string_view kPrivacyBtn = "privacyBtn";
inline constexpr std::string_view kModal = "modal";
inline constexpr std::string_view kModalCross = "modal/cross";
inline constexpr std::string_view kModalLink = "modal/link";
inline constexpr std::string_view kModalOk = "modal/btnOk";
// The animations come in pairs, one in and one out for the ad and the same for the policy, and all
// four are listed in kAnimations.
inline constexpr std::string_view kAdIncoming = "adIncoming";
inline constexpr std::string_view kAdOutGoing = "adOutGoing";
inline constexpr std::string_view kPolicyInComing = "policyInComing";
inline constexpr std::string_view kPolicyOutGoing = "policyOutGoing";

inline constexpr std::string_view kNodes[] = {kAd,    kAdCross,    kNewImg,    kNewAppImages, kPrivacyBtn,
                                              kModal, kModalCross, kModalLink, kModalOk};
inline constexpr std::string_view kAnimations[] = {kAdIncoming, kAdOutGoing, kPolicyInComing,
                                                   kPolicyOutGoing};
// Where the child touches: the promotion picture; the new apps and the privacy button on the main menu,
// together; the privacy notice's close, OK and link, together.
inline constexpr std::string_view kPictureTargets[] = {kAd};
inline constexpr std::string_view kMenuTargets[] = {kNewImg, kPrivacyBtn};
inline constexpr std::string_view kNoticeTargets[] = {kModalCross, kModalOk, kModalLink};
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kPictureTargets}, {.nodes = kMenuTargets}, {.nodes = kNoticeTargets}};
inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, kNodes, kAnimations, {}, {}, kTouches}};
// The panel names no loose files of its own, so its needs are carried by kScenes alone.
inline constexpr assets::Manifest kManifest{"promotion panel", {}, {}, kScenes};

} // namespace mainAdAssets
