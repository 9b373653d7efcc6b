/*
 * Keeps the running scene in step with files rewritten on disk. Trace events and an input hook
 * record how the scene was built and entered and what input it has had. When files change, each is
 * first taken in place; if that is not enough for some of them, one rebuild restores the recorded
 * random state and settings, restarts the scene and replays the input frame by frame.
 */
#include "PackReload.h"

#include "app/SceneRegistry.h"
#include "audio/AudioEngine.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/ParticleFile.h"
#include "scene/Scene.h"
#include "scene/SceneFile.h"

#include <cstdlib>

namespace {

// The state of the game's random numbers (lrand48's), read without changing it.
std::array<unsigned short, 3> randomState() {
    // Reading the state means replacing it: seed48 installs the probe and returns a buffer with
    // the old state. That is copied out before the second call, which overwrites the buffer, puts
    // it back.
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* was = seed48(probe);
    std::array<unsigned short, 3> state{was[0], was[1], was[2]};
    seed48(state.data());
    return state;
}

bool endsWith(const std::string& file, std::initializer_list<const char*> suffixes) {
    for (const char* s : suffixes)
        if (file.ends_with(s)) return true;
    return false;
}

} // namespace

PackReload::PackReload(Player& player) : player_(player) {
    rt::SceneFile::setKeepLastGood(true);
    // The snapshot is taken as construction starts, filed by class once the scene is built, and
    // picked up on entry. lastBuild_ alone would not do if another scene were built in between.
    rt::Scene::setConstructionHook(
        [this] { lastBuild_ = {.random = randomState(), .settings = rt::Settings::instance().values()}; });
    observer_ = rt::trace().addObserver([this](const rt::TraceEvent& e) {
        if (e.ev != "scene") return;
        const std::string name = e.text("name"), phase = e.text("phase");
        if (phase == "built") builds_[name] = lastBuild_;
        if (phase != "enter") return;
        entry_ = Entry{.name = name,
                       .build = builds_[name],
                       .frame = e.frame,
                       .fade = rt::Director::instance().getTransitionLength()};
        inputs_.clear();
    });
    player_.addBeforeInputHook([this](const Player::Input& input) {
        // Input in frame 130 of a scene entered in frame 100 is kept with offset 30; before the
        // first entry nothing is kept.
        if (entry_) inputs_.push_back({rt::Director::instance().getFrameCount() - entry_->frame, input});
    });
}

PackReload::~PackReload() {
    // The observer and the construction hook hold this object, so they must not outlive it.
    rt::trace().removeObserver(observer_);
    rt::Scene::setConstructionHook(nullptr);
    rt::SceneFile::setKeepLastGood(false);
}

void PackReload::problem(const std::string& file, const std::string& what) {
    if (auto it = said_.find(file); it != said_.end() && it->second == what) return;
    said_[file] = what;
    rt::log("watch: %s: %s; the last good one stays", file.c_str(), what.c_str());
}

// A file that fails its check also gives true: the problem is logged and nothing is built. `why`
// is set only along with false.
bool PackReload::reload(const std::string& file, std::string& why) {
    const std::string path = rt::FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) return true; // gone: what is loaded stays
    std::string error;
    if (file.ends_with(".png")) {
        rt::Image image;
        // Decoded here as a test, so that a damaged picture does not get as far as the texture
        // cache.
        if (!rt::readPng(path, image, error)) {
            problem(file, "the picture cannot be read (" + error + ")");
            return true;
        }
        said_.erase(file);
        if (rt::TextureCache::instance().reload(file, error)) {
            rt::log("watch: %s: the new picture is shown", file.c_str());
            return true;
        }
        why = file + ": " + error;
        return false;
    }
    if (endsWith(file, {".mp3", ".wav", ".ogg"})) {
        if (!rt::AudioEngine::instance().reloadSound(file, error))
            return problem(file, "the sound " + error), true;
        said_.erase(file);
        rt::log("watch: %s: the new sound plays from its next start", file.c_str());
        return true;
    }
    const bool scene = file.ends_with(".csb"), particles = file.ends_with(".plist");
    if (!scene && !particles && file != "atlas.json") return true; // shaders and the rest: at the next start
    // Parsed only to test it; a scene is not torn down for a file that does not parse.
    if (auto text = rt::FileUtils::readFile(path); text && scene && !rt::parseSceneFile(*text, error)) {
        problem(file, error);
        return true;
    }
    if (auto text = rt::FileUtils::readFile(path);
        text && particles && !rt::parseParticleFile(*text, error)) {
        problem(file, error);
        return true;
    }
    if (file == "atlas.json") rt::TextureCache::instance().removeAllTextures();
    said_.erase(file);
    why = file + " changed";
    return false;
}

void PackReload::changed(const std::vector<std::string>& files) {
    std::string because;
    // Reasons are gathered first, so two changed scene files cost one rebuild, logged as "a.csb
    // changed, b.csb changed".
    for (const std::string& file : files) {
        std::string why;
        if (!reload(file, why)) because += (because.empty() ? "" : ", ") + why;
    }
    if (!because.empty()) rebuild(because);
}

void PackReload::rebuild(const std::string& because) {
    rt::Director& director = rt::Director::instance();
    if (!entry_ || !sceneRegistry::has(entry_->name) || player_.ended()) return;
    // Copies, because the enter event of the restarted scene replaces entry_ and clears inputs_,
    // while the replayed input is recorded afresh.
    const Entry entry = *entry_;
    const std::vector<Recorded> inputs = inputs_;
    const int64_t since = director.getFrameCount() - entry.frame;

    // The scene is built on what its first build had, the old one's listeners gone first (as when a
    // scene is left), and its input played again, unheard, up to where it was.
    seed48(std::array<unsigned short, 3>(entry.build.random).data());
    rt::Settings::instance().restore(entry.build.settings);
    rt::AudioEngine& audio = rt::AudioEngine::instance();
    audio.setMuted(true);
    director.eventDispatcher().removeAllEventListeners();
    director.restartScene(sceneRegistry::create(entry.name), entry.fade);
    // Without a fade the count starts one frame later: restarted at frame 500, start is 501 and
    // `at` begins at -1, so input with offset 0 waits for one replayed frame.
    const int64_t start = director.getFrameCount() + (entry.fade > 0 ? 0 : 1);
    size_t next = 0;
    for (;;) {
        const int64_t at = director.getFrameCount() - start;
        // Due input goes in before the end test, so input from the very last frame is replayed
        // too.
        while (next < inputs.size() && inputs[next].offset <= at)
            player_.deliver(inputs[next++].input);
        if (at >= since || player_.ended()) break;
        player_.replayFrame();
    }
    audio.setMuted(false);
    rt::log("watch: %s built again (%s) and played up to %.2f s after its entry, %zu inputs again",
            entry.name.c_str(), because.c_str(), static_cast<double>(since) * director.getAnimationInterval(),
            inputs.size());
}
