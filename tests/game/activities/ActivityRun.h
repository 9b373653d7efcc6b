// The activity test harness: one activity played in-process on the generated pack, as the headless
// player runs it — a player with a fresh data folder, the trace recorded, stage nodes touched through the
// script language — and the questions activity tests ask of it: the layer and its level-up popup, frames
// counted from the entry transition's end, the frames of sounds, animations and pictures, and the cues
// of a stage (everything seen and heard from the child's act on) against its row of the stage table.
//
//   ActivityRun run("GamePlaySceneCackMake");          // a registered activity, from its own entry
//   ActivityRun run(ActivityRun::Enter{&Mini::createScene, "Mini"}); // an activity written for a test
//   run.script("until anim ready_0 15\ntap @sip_shade_0");
//   EXPECT_EQ(run.soundFrames("button_1.mp3"), std::vector<int64_t>{run.lastDownFrame()});
//
// Played stage by stage: a run made with the hints that open its stages says in play(stage) what the
// child does in each; playTo(i) plays the stages before i and waits for i to open:
//
//   class CakeRun : public ActivityRun {
//   public:
//       CakeRun() : ActivityRun("GamePlaySceneCackMake", {.hints = {"ready_0", "ready1_0", ...}}) {}
//       void play(int stage) override { tap(kStages[stage].node); }
//   };
//   run.playTo(14);
//   run.expectAct("tap @knife", {{kOnTouch, "sound button_1.mp3"}, {0, "anim cackMake.csb cut"},
//                                {6.16, "anim cackMake.csb ready_11 loop"}});
#pragma once

#include "activities/frame/ActivityScene.h"
#include "catalog/SettingsKeys.h"
#include "director/Director.h"
#include "frontend/LevelUp.h"
#include "input/EventListener.h"
#include "platform/Settings.h"
#include "render/TextureCache.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One step of a reaction that can be seen or heard: "sound FILE" or "anim TIMELINE NAME" (with " loop"
// for a looped one), `at` seconds after the touch. A step the touch itself plays is kOnTouch; steps of a
// reaction's sequence start on the frame after the touch, and a wait ends on the first frame it is over.
struct Cue {
    double at;
    std::string what;
};
inline constexpr double kOnTouch = -1;

// The stages of a run played stage by stage: stage i opens with hints[i]; stage numbers start at `first`
// (the activity's own numbering; hints below it are not used). `ambient`: the timelines (scene files) of
// the idle loops that run beside the stages, left out of a stage's cues.
struct StagePlan {
    std::vector<std::string> hints;
    int first = 0;
    std::vector<std::string> ambient;
};

class ActivityRun {
public:
    // An activity class that is not registered, entered from a neutral scene.
    struct Enter {
        std::unique_ptr<rt::Scene> (*createScene)();
        std::string className;
        // The host app: "desktop" shows its interstitial over the game from 2 s to 5 s after the scene
        // was ready, taking every touch meanwhile; "silent" shows none (for what is not about the host).
        std::string host = "desktop";
    };
    static constexpr const char* kStopAll = "stop all"; // framesFrom(): a stop of all sounds

    explicit ActivityRun(const std::string& startScene, StagePlan plan = {})
        : harness(config(startScene)), plan_(std::move(plan)), played_(plan_.first),
          waited_(plan_.first - 1) {
        harness.launch();
        findReady(startScene);
    }
    explicit ActivityRun(const Enter& enter) : harness(config("AssetDemo", enter.host)) {
        harness.launch();
        rt::Director::instance().replaceScene(enter.createScene());
        script("until scene " + enter.className + " 2");
        findReady(enter.className);
    }
    virtual ~ActivityRun() = default;

    // Runs until the host's interstitial has closed (5 s after the scene was ready): from then on the
    // child's touches reach the scene.
    void afterTheInterstitial() { script("until log \"i am called onCloseReturn\" 10"); }
    // Runs script lines; a script error fails the test.
    void script(const std::string& lines) {
        std::string error = harness.script(lines);
        ASSERT_EQ(error, "") << lines;
    }
    // Runs a script file of tests/playthroughs.
    void playthrough(const std::string& name) { script(playthroughText(name)); }
    // The text of a script file of tests/playthroughs ("" when there is none, which fails the test).
    static std::string playthroughText(const std::string& name) {
        std::ifstream in(testing_support::playthroughsDir() + "/" + name);
        EXPECT_TRUE(in) << name << " not found";
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void tap(const std::string& node) { script("tap @" + node); }
    // `n` moves of the finger to `at` (script coordinates or @PATH), one a frame.
    static std::string moves(int n, const std::string& at) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += "move " + at + "\nframes 1\n";
        return s;
    }

    // --- Stage by stage ---------------------------------------------------------------------------------
    // What the child does in `stage`; a run played stage by stage says it.
    virtual void play(int stage) {
        ADD_FAILURE() << "this run does not say how stage " << stage << " is played";
    }
    // Waits for the stage's hint (and one frame more) unless it has been seen already.
    void waitFor(int stage) {
        if (waited_ >= stage) return;
        script("until anim " + plan_.hints.at(static_cast<size_t>(stage)) + " 20\nframes 1");
        waited_ = stage;
    }
    // Plays every stage not yet played before `stage` and waits for it to open.
    void playTo(int stage) {
        while (played_ < stage) {
            const int next = played_;
            waitFor(next);
            play(next);
            markPlayed(next);
        }
        waitFor(stage);
    }
    // A stage played by the test itself counts as played.
    void markPlayed(int stage) { played_ = std::max(played_, stage + 1); }

    // --- The scene ----------------------------------------------------------------------------------------
    // The running scene's layer of class T, or null.
    template <class T = ActivityScene> T* layer() const {
        for (const auto& c : rt::Director::instance().getRunningScene()->getChildren())
            if (auto* l = dynamic_cast<T*>(c.get())) return l;
        return nullptr;
    }
    // A node of the activity's scene file.
    rt::Node* node(const std::string& path) const { return rt::SceneFile::find(layer()->sceneRoot(), path); }
    // The centre of a node of the scene file, in world space.
    rt::Vec2 centre(const std::string& path) const {
        rt::Node* n = node(path);
        const rt::Size s = n->getContentSize();
        return n->nodeToWorldTransform().apply(rt::Rect{0, 0, s.width, s.height}).center();
    }
    // The layer's child showing `picture` (a piece in flight), or null.
    rt::Sprite* childShowing(const std::string& picture) const {
        for (const auto& child : layer()->getChildren())
            if (auto* s = dynamic_cast<rt::Sprite*>(child.get());
                s && s->getTexture() && s->getTexture()->file == picture)
                return s;
        return nullptr;
    }
    // Where a node is on the screen: its position through its parents.
    static rt::Vec2 onScreen(const rt::Node* n) {
        return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    }
    // The banner up, as once the main menu allowed it: the host reported `pixels` of banner height and the
    // layer takes the squeeze, as the scene does when its ad break closes.
    void squeezeUnderBanner(int pixels) {
        rt::Settings::instance().setBoolForKey(keys::kScaleY, true);
        rt::Settings::instance().setIntegerForKey(keys::kAdData, pixels);
        layer()->setSceneScale(layer());
    }
    // Script coordinates ("X Y") of the centre of a node of the scene file's bounding box, where it is now.
    std::string scriptPoint(const std::string& path) const {
        rt::Node* n = node(path);
        const rt::Vec2 p = n->getParent()->convertToWorldSpace(n->getBoundingBox().center());
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    LevelUp* popup() const {
        for (const auto& c : layer()->getChildren())
            if (auto* p = dynamic_cast<LevelUp*>(c.get())) return p;
        return nullptr;
    }
    // The accept flag of a touch down, asked of the layer directly (the touch is then lifted).
    bool touchDown(rt::Vec2 p) {
        rt::Touch t;
        t.location = t.previous = t.start = p;
        // The layer that took the touch down takes its end, also when the touch left the scene.
        ActivityScene* touched = layer();
        bool accepted = touched->onTouchBegan(t);
        if (accepted) touched->onTouchEnded(t);
        return accepted;
    }

    // --- Time ---------------------------------------------------------------------------------------------
    double secondsPerFrame() const { return rt::Director::instance().getAnimationInterval(); }
    int64_t frame() const { return rt::Director::instance().getFrameCount(); }
    int64_t frames(double seconds) const { return std::llround(seconds / secondsPerFrame()); }
    // The frame `seconds` after the activity's entry transition finished.
    int64_t at(double seconds) const { return readyFrame + frames(seconds); }
    void runUntilFrame(int64_t f) {
        while (frame() < f)
            harness.player->frame();
    }
    // The frame of the last touch down; of the last touch of `phase` ("down", "move", "up"); of the last
    // down or move (the act of a stage: a tap, a grab, the move that drops or completes).
    int64_t lastDownFrame() const { return lastTouchFrame("down"); }
    int64_t lastTouchFrame(const std::string& phase) const {
        int64_t f = -1;
        for (const auto& e : harness.trace.of("touch", "phase", phase))
            f = e.frame;
        return f;
    }
    int64_t lastActFrame() const { return std::max(lastTouchFrame("down"), lastTouchFrame("move")); }
    // Runs frames until the level-up popup is there, at most `limit` seconds; its frame, or -1.
    int64_t runUntilPopup(double limit) {
        const int64_t end = frame() + frames(limit);
        while (!popup() && frame() < end)
            harness.player->frame();
        return popup() ? frame() : -1;
    }

    // --- What was seen and heard -----------------------------------------------------------------------
    // Sounds played in one frame, the ambient expression loop left out.
    std::vector<std::string> soundsAt(int64_t f) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.of("sound"))
            if (e.frame == f && e.text("file").find("expressions/") == std::string::npos)
                out.push_back(e.text("file"));
        return out;
    }
    std::vector<int64_t> soundFrames(const std::string& file) const {
        return framesOf("sound", "file", file);
    }
    std::vector<int64_t> animFrames(const std::string& name) const { return framesOf("anim", "name", name); }
    bool played(const std::string& name) const { return !animFrames(name).empty(); }
    // The frames, from `from` on, of a sound (a name with a '.'), an animation, or kStopAll.
    std::vector<int64_t> framesFrom(const std::string& name, int64_t from) const {
        std::vector<int64_t> all;
        if (name == kStopAll) {
            for (const auto& e : harness.trace.of("sound_stop"))
                all.push_back(e.frame);
        } else {
            all = name.find('.') != std::string::npos ? soundFrames(name) : animFrames(name);
        }
        std::erase_if(all, [from](int64_t f) { return f < from; });
        return all;
    }
    int count(const std::string& name, int64_t from = 0) const {
        return static_cast<int>(framesFrom(name, from).size());
    }
    // The animations started on one timeline (its scene file), in order.
    std::vector<std::string> animsOf(const std::string& timeline) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.of("anim", "timeline", timeline))
            out.push_back(e.text("name"));
        return out;
    }
    // The pictures a node was given, in order.
    std::vector<std::string> pictures(const std::string& nodeName) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.of("picture", "node", nodeName))
            out.push_back(e.text("file"));
        return out;
    }
    // What was seen and heard from frame `from` to frame `to` (both included), as "+F what" with F counted
    // from `from`; the expression loop left out, and the animations of the `ambient` timelines (scene
    // files of idle loops that run beside the stages).
    std::vector<std::string> cues(int64_t from, int64_t to,
                                  const std::vector<std::string>& ambient = {}) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.events) {
            if (e.frame < from || e.frame > to) continue;
            std::string what;
            if (e.ev == "sound" && e.text("file").find("expressions/") == std::string::npos)
                what = "sound " + drawn(e.text("file"));
            else if (e.ev == "anim" &&
                     std::find(ambient.begin(), ambient.end(), e.text("timeline")) == ambient.end())
                what = "anim " + e.text("timeline") + " " + e.text("name") +
                       (e.text("loop") == "true" ? " loop" : "");
            if (!what.empty()) out.push_back("+" + std::to_string(e.frame - from) + " " + what);
        }
        std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
        });
        return out;
    }
    // A sound drawn at random from a family of the frame is written with k for its number
    // ("sounds/dec_k.mp3"); which numbers are drawn is checked apart.
    static std::string drawn(const std::string& file) {
        for (const char* family : {"sounds/dec_", "sounds/success_", "sounds/mu_"}) {
            const std::string prefix(family);
            if (file.rfind(prefix, 0) == 0 && file.size() > prefix.size() &&
                std::isdigit(static_cast<unsigned char>(file[prefix.size()])))
                return prefix + "k.mp3";
        }
        return file;
    }
    // The same for cues written as a table, in the order written within a frame.
    std::vector<std::string> expected(const std::vector<Cue>& cues) const {
        std::vector<std::string> out;
        for (const Cue& c : cues)
            out.push_back("+" + std::to_string(frameOfCue(c.at)) + " " + c.what);
        std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
        });
        return out;
    }
    // Frames after the touch for a cue `at` seconds after it.
    int64_t frameOfCue(double at) const {
        if (at == kOnTouch) return 0;
        return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(at / secondsPerFrame() - 1e-6)));
    }
    // A stage's row of the stage table: everything seen and heard from frame `from` until the row's latest
    // cue, the plan's ambient loops left out, matches the row.
    void expectRow(int64_t from, const std::vector<Cue>& row) {
        int64_t end = from;
        for (const Cue& c : row)
            end = std::max(end, from + frameOfCue(c.at));
        runUntilFrame(end);
        EXPECT_EQ(cues(from, end, plan_.ambient), expected(row));
    }
    // The child's act (script lines) and its row, counted from the act's last down or move.
    void expectAct(const std::string& act, const std::vector<Cue>& row) {
        script(act);
        expectRow(lastActFrame(), row);
    }
    bool logged(const std::string& text) const { return !harness.trace.of("log", "text", text).empty(); }
    bool sceneBuilt(const std::string& name) const {
        for (const auto& e : harness.trace.of("scene", "name", name))
            if (e.text("phase") == "built") return true;
        return false;
    }

    GameHarness harness;
    int64_t readyFrame = -1; // the frame the activity's entry transition finished on

private:
    StagePlan plan_;
    int played_ = 0, waited_ = -1;

    static PlayerConfig config(const std::string& startScene, const std::string& host = "desktop") {
        PlayerConfig c;
        c.assetsDir = testing_support::packDir();
        c.startScene = startScene;
        c.hostMode = host;
        c.drawOnDemand = true;
        return c;
    }
    std::vector<int64_t> framesOf(const std::string& ev, const std::string& key,
                                  const std::string& value) const {
        std::vector<int64_t> out;
        for (const auto& e : harness.trace.of(ev, key, value))
            out.push_back(e.frame);
        return out;
    }
    void findReady(const std::string& className) {
        for (const auto& e : harness.trace.of("scene", "name", className))
            if (e.text("phase") == "ready") readyFrame = e.frame;
    }
};

// The stage hints of `timeline` in the order they were first played, a hint played again at once (after a
// miss) counted once.
inline std::vector<std::string> hintsSeen(const ActivityRun& run, const std::string& timeline,
                                          const std::vector<std::string>& hints) {
    std::vector<std::string> seen;
    for (const std::string& a : run.animsOf(timeline))
        if (std::find(hints.begin(), hints.end(), a) != hints.end() && (seen.empty() || seen.back() != a))
            seen.push_back(a);
    return seen;
}

// The frame on which leaving for `target` happened: its scene built.
inline int64_t leaveFrame(const ActivityRun& run, const std::string& target) {
    return run.harness.trace.frameOf("scene", "name", target);
}
