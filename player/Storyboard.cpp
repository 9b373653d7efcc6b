/*
 * Turns the moments an activity tells into marked screenshots and a caption list. heard() keeps
 * one pending shot; the frame-end hook takes it once due, the before-input hook plays frames until
 * it is taken, and a later moment forces it early. take() appends to frames_, whose indexes
 * frameOfStage_ keeps, so a stage's move count can still join its caption after the shot. The
 * captions reach the disk in finish(), not in the destructor.
 */
#include "Storyboard.h"

#include "Player.h"
#include "ShotMarks.h"
#include "activities/frame/ActivityMoments.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "render/Image.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// How long after its moment a frame is shot: a hint has pulsed once by then, a flying item has landed,
// the level-up popup has come in with its stars.
constexpr double kHintShows = 0.5;
constexpr double kPageShows = 0.3;
constexpr double kItemLands = 1.0;
constexpr double kEndShows = 2.5;
// A reward burst still on the screen holds the shot back this long at most, the ad break's loading screen
// (over the scene as an activity opens) this long.
constexpr double kBurstPatience = 3.0;
constexpr double kAdBreakPatience = 15.0;

// Searches depth first and stops at a hidden node, so nothing below one counts. A particle system
// with a negative duration is passed over and does not hold a shot back.
bool burstOnScreen(const rt::Node& node) {
    if (!node.isVisible()) return false;
    if (auto* p = dynamic_cast<const rt::ParticleSystem*>(&node);
        p && p->config().duration >= 0 && p->getParticleCount() > 0)
        return true;
    for (const auto& child : node.getChildren())
        if (burstOnScreen(*child)) return true;
    return false;
}

// A node's box in design points (world space).
rt::Rect worldBox(const rt::Node& node) {
    // The node's own box is in its parent's space, so the parent's transform, not the node's,
    // takes it to the world; a root has none to apply.
    const rt::Rect box = node.getBoundingBox();
    return node.getParent() ? node.getParent()->nodeToWorldTransform().apply(box) : box;
}

std::string seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

} // namespace

Storyboard::Storyboard(Player& player, std::string dir) : player_(player), dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // Asks for the folder itself, since create_directories also returns false when the folder was
    // already there.
    ok_ = std::filesystem::is_directory(dir_, ec);
    momentListener_ = activityMoments::listen([this](const ActivityMoment& m) { heard(m); });
    traceObserver_ = rt::trace().addObserver([this](const rt::TraceEvent& e) {
        if (e.ev == "capture" && e.text("ok") == "true") photoTaken(e.text("file"));
    });
    player_.addFrameEndHook([this] {
        if (due()) shootPending();
    });
    player_.addBeforeInputHook([this](const Player::Input&) {
        // The child waits for the shot: the frames up to it are played first (in the background no
        // time passes, so it is shot as it is).
        while (pending_ && !player_.ended() && !rt::Director::instance().isAnimationStopped())
            player_.frame();
        // Still pending here means the run ended or the animation is stopped, so playing more
        // frames would not bring the shot.
        if (pending_) shootPending();
    });
}

Storyboard::~Storyboard() {
    activityMoments::stopListening(momentListener_);
    rt::trace().removeObserver(traceObserver_);
}

void Storyboard::heard(const ActivityMoment& m) {
    if (activity_.empty()) activity_ = std::string(m.activity);
    if (ended_ || m.activity != activity_) return;
    using Kind = ActivityMoment::Kind;
    if (m.kind == Kind::StageDone) {
        if (auto it = frameOfStage_.find(m.stage); it != frameOfStage_.end() && m.moves > 0)
            frames_[it->second].caption += ", " + std::to_string(m.moves) + " moves";
        return;
    }
    const double now = player_.time();
    // Stages opened together (one choice among several) share a frame.
    if (pending_ && pending_->since == now && m.kind == Kind::StageOpened && !pending_->end) {
        pending_->caption += " or " + m.act;
        pending_->marks.push_back({m.node, m.tool});
        pending_->stages.push_back(m.stage);
        return;
    }
    if (pending_) shootPending(); // the next moment came first: shoot what there is
    // The shot just forced may have been the activity's end, after which new moments no longer
    // count.
    if (ended_) return;
    const double delay = m.kind == Kind::GridPage  ? kPageShows
                         : m.kind == Kind::ItemPut ? kItemLands
                         : m.kind == Kind::End     ? kEndShows
                                                   : kHintShows;
    pending_ = Pending{.since = now,
                       .delay = delay,
                       .caption = m.kind == Kind::End ? "end: " + m.act : m.act,
                       .marks = {{m.node, m.tool}},
                       .stages = {},
                       .end = m.kind == Kind::End};
    if (m.kind == Kind::StageOpened) pending_->stages.push_back(m.stage);
}

// Both patience limits run from the end of the delay. A hint told at 10.0 s is due at 10.5 s,
// waits for a burst until 13.5 s at most and for the ad break until 25.5 s; if the break clears at
// 15 s, a burst no longer holds it back. The 1e-6 forgives rounding in the subtraction.
bool Storyboard::due() const {
    if (!pending_) return false;
    const double waited = player_.time() - pending_->since;
    if (waited + 1e-6 < pending_->delay) return false;
    if (rt::Settings::instance().getBoolForKey(keys::kIsOnLoading) &&
        waited < pending_->delay + kAdBreakPatience)
        return false;
    rt::Scene* scene = rt::Director::instance().getRunningScene();
    return waited >= pending_->delay + kBurstPatience || !scene || !burstOnScreen(*scene);
}

// Needs a pending shot. A failed one is dropped, not retried, and leaves ended_ unset even for an
// end moment, so finish() can still add an end frame.
void Storyboard::shootPending() {
    Pending p = std::move(*pending_);
    pending_.reset();
    if (!take(p.caption, p.marks)) return;
    for (int stage : p.stages)
        frameOfStage_[stage] = frames_.size() - 1;
    if (p.end) ended_ = true;
}

// Counts from the frames listed so far: none gives 001.png, and a failed write uses up no number.
// Three digits is a minimum, so the 1000th is 1000.png.
std::string Storyboard::nextFile() const {
    char name[32];
    std::snprintf(name, sizeof name, "%03zu.png", frames_.size() + 1);
    return name;
}

bool Storyboard::take(const std::string& caption, const std::vector<Mark>& marks) {
    ShotPixels shot;
    std::string error;
    if (!player_.framePixels(shot.width, shot.height, shot.rgba, error)) {
        rt::log("storyboard: %s", error.c_str());
        return false;
    }
    const rt::Size design = rt::Director::instance().getDesignSize();
    const float sx = static_cast<float>(shot.width) / design.width;
    const float sy = static_cast<float>(shot.height) / design.height;
    // Design points have y going up while image rows go down, hence the flip. With a 960x640
    // design and a 1920x1280 image, (100, 600) lands on pixel (200, 80).
    auto pixel = [&](rt::Vec2 p) { return rt::Vec2{p.x * sx, (design.height - p.y) * sy}; };
    auto pixelBox = [&](const rt::Rect& r) {
        const rt::Vec2 a = pixel(r.origin), b = pixel({r.maxX(), r.maxY()});
        return rt::Rect{a.x, b.y, b.x - a.x, a.y - b.y};
    };
    for (const Mark& m : marks) {
        rt::Node* node = m.node.get();
        // The marks hold weak references: a node gone since the moment loses its mark, while the
        // frame is still shot.
        if (!node) continue;
        const rt::Rect target = worldBox(*node);
        markBox(shot, pixelBox(target));
        if (rt::Node* tool = m.tool.get()) {
            const rt::Rect from = worldBox(*tool);
            markBox(shot, pixelBox(from), 2);
            markArrow(shot, pixel(from.center()), pixel(target.center()));
        }
    }
    const std::string file = nextFile();
    if (std::string why = rt::writePng(dir_ + "/" + file, shot.width, shot.height, shot.rgba.data(), false);
        !why.empty()) {
        rt::log("storyboard: %s", why.c_str());
        return false;
    }
    frames_.push_back({file, caption, player_.time()});
    return true;
}

// Takes a photo only while the followed activity's scene is running and its end has not been shot.
// A later photo replaces photo.png; a failed copy is not counted.
void Storyboard::photoTaken(const std::string& file) {
    rt::Scene* scene = rt::Director::instance().getRunningScene();
    if (ended_ || activity_.empty() || !scene || scene->getClassName() != activity_) return;
    const std::string from =
        file.empty() || file[0] == '/' ? file : rt::FileUtils::instance().getWritablePath() + file;
    std::error_code ec;
    std::filesystem::copy_file(from, dir_ + "/photo.png", std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) {
        rt::log("storyboard: cannot copy the photo %s: %s", from.c_str(), ec.message().c_str());
        return;
    }
    ++photos_;
    photoTime_ = player_.time();
}

// Shoots what is pending first, as that may be the end frame and make the fallbacks needless. Call
// it once: the fallbacks leave ended_ unset, so another call would add a second end.
void Storyboard::finish() {
    if (pending_) shootPending();
    if (!ended_ && photos_ > 0) {
        const std::string which = photos_ > 1 ? " (the last of " + std::to_string(photos_) + ")" : "";
        frames_.push_back({"photo.png", "end: the photo" + which, photoTime_});
    } else if (!ended_)
        take("the run ended", {});
    std::ofstream out(dir_ + "/captions.tsv");
    for (size_t i = 0; i < frames_.size(); ++i)
        out << frames_[i].file << '\t' << i + 1 << ". " << frames_[i].caption << "  ("
            << seconds(frames_[i].time) << ")\n";
}
