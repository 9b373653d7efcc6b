// The game in-process for the front-end scenarios: a fresh data folder, a trace recorder, no network (the
// promotion requests fail at once, or hang until the client drops them), and stand-ins for activities.
#pragma once

#include "app/SceneRegistry.h"
#include "base/SceneFactory.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "platform/HttpClient.h"
#include "platform/NetTransport.h"
#include "scene/SceneFile.h"
#include "support/GameHarness.h"
#include "support/StandIn.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace frontend_test {

// Every request fails at once, as without a network.
class OfflineTransport : public rt::NetTransport {
public:
    rt::FetchResult fetch(const rt::FetchOptions&, const ChunkSink&, const Progress&) override {
        return {.status = 0, .error = "offline"};
    }
};

// Every request hangs until it is abandoned (or the transport is released), as on a stalled network.
class HangingTransport : public rt::NetTransport {
public:
    ~HangingTransport() override { release(); }
    rt::FetchResult fetch(const rt::FetchOptions& options, const ChunkSink&, const Progress&) override {
        std::unique_lock lock(mutex_);
        while (!released_ && !(options.abort && options.abort->load()))
            wake_.wait_for(lock, std::chrono::milliseconds(5));
        return {.status = 0, .error = "abandoned"};
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
};

// The class of the running scene's layer.
inline std::string runningSceneName() {
    rt::Scene* s = rt::Director::instance().getRunningScene();
    return s ? s->getClassName() : std::string{};
}

// The centre of a node of the running scene, in design points; (-1, -1) when there is no such node.
inline rt::Vec2 centreOfNode(const std::string& path) {
    rt::Node* node = rt::SceneFile::find(rt::Director::instance().getRunningScene(), path);
    if (!node) return {-1, -1};
    rt::Rect box = node->getBoundingBox();
    rt::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

// The game, launched (in `startScene`, or from the launch scene) and run until its first scene is entered.
class FrontEnd {
public:
    explicit FrontEnd(const std::string& startScene = {},
                      std::shared_ptr<rt::NetTransport> transport = std::make_shared<OfflineTransport>())
        : game(PlayerConfig{.startScene = startScene, .drawOnDemand = true}),
          transport_(std::move(transport)) {
        rt::HttpClient::instance().setTransport(transport_);
        // Offline answers come at once, but from worker threads: each frame waits for the ones asked for
        // during it, so they are handled at the end of the next frame however busy the machine is.
        if (std::dynamic_pointer_cast<OfflineTransport>(transport_))
            game.player->addFrameEndHook([] { waitForTransfers(); });
        game.launch();
    }
    ~FrontEnd() {
        rt::HttpClient::instance().shutdown();
        rt::HttpClient::instance().setTransport(nullptr);
        // Dropped transfers end on their own threads; wait for them before the transport goes.
        waitForTransfers();
    }
    // Until no transfer is on its way (10 s at most: a hanging transport is released by shutdown()).
    static void waitForTransfers() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (rt::HttpClient::instance().transfersInFlight() > 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    Player& player() { return *game.player; }
    TraceRecorder& trace() { return game.trace; }
    std::string run(const std::string& script) { return game.script(script); }
    std::string runningScene() const { return runningSceneName(); }
    rt::Vec2 centreOf(const std::string& path) const { return centreOfNode(path); }
    size_t listeners() const { return rt::Director::instance().eventDispatcher().listenerCount(); }
    // Frames until the first new event of this kind with this main field value; -1 when none in `seconds`.
    int64_t framesUntil(const std::string& ev, const std::string& key, const std::string& value,
                        double seconds = 20) {
        int64_t start = rt::Director::instance().getFrameCount();
        size_t seen = trace().events.size();
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            player().frame();
            for (size_t k = seen; k < trace().events.size(); ++k)
                if (trace().events[k].ev == ev && trace().events[k].text(key) == value)
                    return trace().events[k].frame - start;
            seen = trace().events.size();
        }
        return -1;
    }

    GameHarness game;

private:
    std::shared_ptr<rt::NetTransport> transport_;
};

} // namespace frontend_test
