// The host app as the player plays it: answers the module's host messages as a real host would, on the
// virtual clock (game time), so runs stay deterministic.
//   "loadAdMobBanner"          -> "returnFromBanner" {"bundleid": "<banner height in device pixels>"}
//                                 kBannerLoadSeconds later; the banner is then loaded.
//   "showAd" / "hideAd"        -> the loaded banner strip is shown at the top of the window / hidden.
//   "requestAdMobInterstitial" -> an interstitial is prepared.
//   "loadAdMobInterstitial"    -> the prepared interstitial covers the window for kInterstitialSeconds,
//                                 taking every touch and the back key meanwhile, then "onCloseReturn"
//                                 is sent (nothing happens without a prepared one).
//   "savePhoto"                -> "GalleryImageName.png" of the writable folder is copied into
//                                 <data dir>/gallery/ under a new name, once per photo: the game sends
//                                 "savePhoto" twice for each, and a picture unchanged since the last copy
//                                 is not copied again. A copy is whole or absent (written beside its name
//                                 and renamed into place); one that fails is said once in the log.
// A silent host records nothing and answers nothing. Main thread only.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {
class RenderQueue;
}

class SimulatedHost {
public:
    static constexpr double kBannerLoadSeconds = 1.0;
    static constexpr double kInterstitialSeconds = 3.0;
    // The signs on the placeholder ads, in the asset pack.
    static constexpr const char* kInterstitialSign = "player/simulatedInterstitial.png";
    static constexpr const char* kBannerSign = "player/simulatedBanner.png";

    // `dataDir`: the player's data folder (the gallery lives below it).
    SimulatedHost(bool answers, std::string dataDir);

    // A message from the module (the host channel's transport).
    void receive(const std::string& json);
    // Sends the answers that are due at game time `now`; the player calls it after every frame.
    void update(double now);

    // For the frame renderer: the banner strip (height in device pixels, at the top of the window) and the
    // full-window placeholder ad.
    bool bannerVisible() const { return bannerLoaded_ && bannerShown_; }
    int bannerHeight() const;
    // The interstitial is a view over the whole game, as a device's host shows it: the player gives it every
    // touch and the back key while it shows.
    bool interstitialShowing() const { return interstitialShowing_; }
    bool interstitialReady() const { return interstitialReady_; }
    // Queues the host's own views over the game: the banner strip and the placeholder ad.
    void draw(rt::RenderQueue& queue, rt::Size design) const;
    // Where saved photos go, and the files saved so far in this run.
    std::string galleryDir() const;
    const std::vector<std::string>& savedPhotos() const { return savedPhotos_; }

private:
    void later(double seconds, std::function<void()> answer);
    void savePhoto();
    // The picture as the host last copied it (or tried to): which file it was, and its bytes.
    struct PhotoSeen {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0;
        std::string bytes;
        bool operator==(const PhotoSeen&) const = default;
    };

    struct Pending {
        double due;
        std::function<void()> answer;
    };

    bool answers_;
    std::string dataDir_;
    double now_ = 0;
    std::vector<Pending> pending_;
    bool bannerLoaded_ = false;
    bool bannerShown_ = false;
    bool interstitialReady_ = false;
    bool interstitialShowing_ = false;
    std::vector<std::string> savedPhotos_;
    PhotoSeen lastPhoto_;
};
