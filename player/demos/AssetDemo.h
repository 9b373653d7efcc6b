// A look at the placeholder pack: the girl breathing, the level-up board with its stars, the frame's
// buttons pulsing and a burst. Started with `lumora --start AssetDemo`; the game never goes there itself.
#pragma once

#include "base/AssetManifest.h"
#include "base/loadAd.h"

#include <memory>

namespace rt {
class Timeline;
}

namespace assetDemoAssets {

inline constexpr std::string_view kFile = "assetDemo.csb";
inline constexpr std::string_view kGirl = "girl";
inline constexpr std::string_view kBoard = "levelUp";
inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kNext = "next";
inline constexpr std::string_view kPulse = "buttons_ready";

inline constexpr std::string_view kNodes[] = {kGirl, kBoard, kHome, kNext};
inline constexpr std::string_view kAnimations[] = {kPulse};
inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, kNodes, kAnimations}};
inline constexpr assets::Manifest kManifest{"asset demo", {}, {}, kScenes};

} // namespace assetDemoAssets

class AssetDemo : public loadAd {
public:
    static constexpr const char* kClassName = "AssetDemo";
    static std::unique_ptr<rt::Scene> createScene();
    static std::unique_ptr<AssetDemo> create();
    AssetDemo();
    ~AssetDemo() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;

private:
    std::unique_ptr<rt::Timeline> timeline_, girlTimeline_, boardTimeline_;
};
