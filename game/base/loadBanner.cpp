/*
 * Squeezes a layer to make room for a banner once the banner's height is known, and requests a
 * banner until then. The state lies in the settings: the bridge stores the height and raises
 * kScaleY when the reply comes. That reply scales nothing itself, so setSceneScale has to be
 * called again afterwards.
 */
#include "base/loadBanner.h"

#include "bridge/NDKHelper.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "director/Director.h"
#include "platform/Settings.h"

namespace {
const char* const kBannerGroup = "bannerSel";
const char* const kBannerReply = "returnFromBanner";
} // namespace

// The body is empty, but the registration matters: the bridge looks at the banner height only
// after finding a handler with the message's name.
void loadBanner::returnFromBanner(rt::Node*, const BridgeObject&) {}

void loadBanner::stretchBack(rt::Node* layer) {
    if (layer) layer->setScaleY(1.0f);
}

void loadBanner::setScale() {
    SendMessageWithParams("loadAdMobBanner", BridgeObject::Dictionary{{"bundleid", "loadADMob"}});
    NDKHelper::RemoveSelectorsInGroup(kBannerGroup);
    NDKHelper::AddSelector(kBannerGroup, kBannerReply, &loadBanner::returnFromBanner, bannerLayer_);
}

void loadBanner::setSceneScale(rt::Node* layer) {
    rt::Settings& settings = rt::Settings::instance();
    if (!settings.getBoolForKey(keys::kScaleY, false)) {
        if (settings.getBoolForKey(keys::kBannerAllowed, false)) {
            bannerLayer_ = layer;
            setScale();
        }
        // Requesting a banner leaves the layer's scale untouched.
        return;
    }
    SendMessageWithParams("showAd");
    rt::Director& director = rt::Director::instance();
    int height = static_cast<int>(director.getScaleY() * director.getWinSize().height);
    int adData = settings.getIntegerForKey(keys::kAdData, 0);
    rt::log("ad size form java %f", static_cast<double>(adData));
    rt::log("device scene height %d", height);
    // A screen without height would give an infinite scale: leave the scene as it is.
    double scale = height > 0 ? 1.0 - static_cast<double>(adData) / height : 1.0;
    rt::log("scale of scene %f", scale);
    if (!layer) return;
    // Scaling about the lower-left corner keeps the bottom edge in place and frees the strip at
    // the top. A height of 640 and a banner of 64 give 1 - 64 / 640 = 0.9.
    layer->setAnchorPoint({0, 0});
    layer->setScaleY(static_cast<float>(scale));
}

// Unlike setSceneScale, this requests a banner without looking at kBannerAllowed.
void loadBanner::loadBannerAd(rt::Node* layer) {
    if (!rt::Settings::instance().getBoolForKey(keys::kScaleY, false)) {
        bannerLayer_ = layer;
        setScale();
    } else {
        setSceneScale(layer);
    }
}
