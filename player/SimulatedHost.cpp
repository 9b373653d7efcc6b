/*
 * Stands in for the host app: receive() takes the game's JSON messages, which set flags, copy a
 * photo or queue an answer, and update() sends the queued answers once game time reaches them.
 * draw() reads the same flags to paint the banner or the full-window ad. Answers go out from
 * update(), not from inside receive(), so the game gets them after the frame in which it asked.
 */
#include "SimulatedHost.h"

#include "render/RenderQueue.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

#include "core/Log.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/HostChannel.h"
#include "scene/Action.h"

#include <cmath>
#include <filesystem>
#include <jansson.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The simulated phone: a 50 dp banner on a screen 400 dp tall.
constexpr double kBannerDp = 50;
constexpr double kScreenHeightDp = 400;

// Text that does not parse gives a null root, which jansson's calls accept, so the name stays
// empty and matches no message. The string belongs to the root, so it must be copied before
// json_decref.
std::string messageName(const std::string& json) {
    json_t* root = json_loadb(json.data(), json.size(), 0, nullptr);
    std::string name;
    if (const json_t* n = json_object_get(root, "calling_method_name"); json_is_string(n))
        name.assign(json_string_value(n), json_string_length(n));
    json_decref(root);
    return name;
}

void answer(const char* text) {
    rt::HostChannel::instance().deliver(text);
}

} // namespace

SimulatedHost::SimulatedHost(bool answers, std::string dataDir)
    : answers_(answers), dataDir_(std::move(dataDir)) {
    if (answers_) rt::FileUtils::removeStaleTemporaryFiles(galleryDir()); // copies cut off by a kill
}

// 50 of 400 dp is an eighth of the frame: a frame 720 pixels high gives 90.
int SimulatedHost::bannerHeight() const {
    double frameHeight = rt::Director::instance().getFrameSize().height;
    return static_cast<int>(std::lround(frameHeight * kBannerDp / kScreenHeightDp));
}

namespace {

// A rectangle in design points, drawn over everything queued before it: flat white tinted `c`, or the
// picture `texture` (rows stored top first).
void fill(rt::RenderQueue& queue, rt::Rect r, rt::Color4B c, rt::Texture* texture = nullptr) {
    // White fills pass v reversed, which does not show on a flat colour. For a picture v = 0
    // belongs at the top edge, or it would appear upside down.
    float top = texture ? 0.0f : 1.0f, bottom = 1.0f - top;
    rt::Vertex quad[4] = {{r.minX(), r.minY(), c.r, c.g, c.b, c.a, 0, bottom},
                          {r.maxX(), r.minY(), c.r, c.g, c.b, c.a, 1, bottom},
                          {r.minX(), r.maxY(), c.r, c.g, c.b, c.a, 0, top},
                          {r.maxX(), r.maxY(), c.r, c.g, c.b, c.a, 1, top}};
    queue.addQuad(0,
                  {texture ? texture : rt::Texture::white().get(), rt::ShaderProgram::standard().get(),
                   rt::BlendFunc::kPremultiplied},
                  quad);
}

// The sign on a simulated ad ("simulated banner"), so that nobody takes it for a glitch. The pack holds it;
// a studio's own pack may not, and then the ad is a plain panel.
std::shared_ptr<rt::Texture> sign(const char* file) {
    if (!rt::FileUtils::instance().isFileExist(file)) return nullptr;
    return rt::TextureCache::instance().get(file);
}

} // namespace

void SimulatedHost::draw(rt::RenderQueue& queue, rt::Size design) const {
    constexpr rt::Color4B kBoard{235, 180, 60, 255}, kBack{40, 44, 52, 255}, kWhite{255, 255, 255, 255};
    if (interstitialShowing_) {
        fill(queue, {0, 0, design.width, design.height}, kBack);
        rt::Rect panel{design.width * 0.2f, design.height * 0.25f, design.width * 0.6f, design.height * 0.5f};
        // A white tint keeps the picture's own colours; without the picture the panel is filled
        // with the board colour.
        auto picture = sign(kInterstitialSign);
        fill(queue, panel, picture ? kWhite : kBoard, picture.get());
        return;
    }
    if (bannerVisible()) {
        // From device pixels to design points: 90 pixels at a scale of 1.5 are 60 points.
        float points = bannerHeight() / rt::Director::instance().getScaleY();
        fill(queue, {0, design.height - points, design.width, points}, kBoard);
        // Leaves 15% of the banner's height free above and below: for 60 points, 9 on each side of
        // a strip 42 high.
        rt::Rect strip{design.width * 0.3f, design.height - points * 0.85f, design.width * 0.4f,
                       points * 0.7f};
        auto picture = sign(kBannerSign);
        fill(queue, strip, picture ? kWhite : kBack, picture.get());
    }
}

std::string SimulatedHost::galleryDir() const {
    return (fs::path(dataDir_) / "gallery").string();
}

void SimulatedHost::later(double seconds, std::function<void()> answer) {
    pending_.push_back({now_ + seconds, std::move(answer)});
}

void SimulatedHost::update(double now) {
    now_ = now;
    // Answers may schedule more answers: take the due ones out first, in the order they were scheduled.
    std::vector<Pending> due;
    // The tolerance keeps an answer from slipping a frame when summed frame times land a hair
    // below its due time. Running answers straight from pending_ would be unsafe, as later() may
    // grow the vector meanwhile; what they add waits for the next update().
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > now + rt::kTimeEpsilon) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due)
        p.answer();
}

void SimulatedHost::receive(const std::string& json) {
    if (!answers_) return;
    // update() sets now_ only after a frame, so a message sent during a frame would otherwise
    // count its delay from the previous one.
    now_ = rt::Director::instance().getTime();
    const std::string name = messageName(json);
    if (name == "loadAdMobBanner") {
        // The height is worked out when the answer is sent, so it fits the frame size of that
        // moment. Capturing `this` is fine because the host owns the queue.
        later(kBannerLoadSeconds, [this] {
            bannerLoaded_ = true;
            std::string reply = "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":"
                                "{\"bundleid\":\"" +
                                std::to_string(bannerHeight()) + "\"}}";
            answer(reply.c_str());
        });
    } else if (name == "showAd") {
        // May come before the banner has loaded; the strip then appears as soon as it has.
        bannerShown_ = true;
    } else if (name == "hideAd") {
        bannerShown_ = false;
    } else if (name == "requestAdMobInterstitial") {
        interstitialReady_ = true;
    } else if (name == "loadAdMobInterstitial") {
        // Each prepared ad is used once. A request made while one is showing prepares the next,
        // which a load can use only after the first has closed.
        if (!interstitialReady_ || interstitialShowing_) return;
        interstitialReady_ = false;
        interstitialShowing_ = true;
        later(kInterstitialSeconds, [this] {
            // Cleared before the answer, so whatever reacts to it finds the window uncovered and
            // can load another ad.
            interstitialShowing_ = false;
            answer("{\"calling_method_name\":\"onCloseReturn\"}");
        });
    } else if (name == "savePhoto") {
        savePhoto();
    }
}

void SimulatedHost::savePhoto() {
    const std::string source = rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
    struct stat info {};
    std::optional<std::string> bytes = rt::FileUtils::readFile(source);
    if (!bytes || ::stat(source.c_str(), &info) != 0) return; // nothing to copy: the gallery stays unchanged
    PhotoSeen seen{.device = info.st_dev,
                   .inode = info.st_ino,
                   .size = static_cast<uint64_t>(info.st_size),
                   .modifiedNs = info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                   .bytes = std::move(*bytes)};
    // File identity and modification time count as well as the bytes, so an identical picture
    // saved anew as another file is still copied.
    if (seen == lastPhoto_) return; // the repeated message of a photo already copied
    // Remembered before the copy is tried, so a failed one is not repeated, or logged again, by
    // the second message. It is a copy because seen.bytes is still written below.
    lastPhoto_ = seen;
    const fs::path gallery = galleryDir();
    std::error_code error;
    fs::create_directories(gallery, error);
    // Takes the first free number, as the folder may hold photos of earlier runs: with photo_1 and
    // photo_2 present the new one is photo_3.
    for (int n = 1; n < 100000; ++n) {
        fs::path target = gallery / ("photo_" + std::to_string(n) + ".png");
        if (fs::exists(target, error)) continue;
        if (std::string why = rt::FileUtils::writeFileAtomically(target.string(), seen.bytes); !why.empty()) {
            rt::log("gallery: cannot copy the photo into %s (%s); the gallery keeps what it had",
                    target.c_str(), why.c_str());
            return;
        }
        savedPhotos_.push_back(target.string());
        return;
    }
}
