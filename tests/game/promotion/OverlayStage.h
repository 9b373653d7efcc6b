// A plain scene layer for the overlay tests: a loadAd layer with a one-button menu, running in a player
// with a fresh data folder. The promotion server is whatever the test gives (by default a closed local
// port, so every request fails at once).
#pragma once

#include "Player.h"
#include "base/loadAd.h"
#include "bridge/NDKHelper.h"
#include "catalog/SettingsKeys.h"
#include "director/Director.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "support/Pump.h"
#include "support/TempDir.h"

#include <memory>
#include <string>

namespace overlaytest {

class TestLayer : public loadAd {
public:
    bool init() override {
        auto item = rt::MenuItemImage::create("home.png", "home.png", [](rt::MenuItem*) {});
        item->setPosition(60, 580);
        menu = addChild(rt::Menu::createWithItems(std::move(item)), 5);
        return true;
    }
    rt::Menu* menu = nullptr;
};

inline constexpr const char* kNoServer = "http://127.0.0.1:9";

struct Stage {
    explicit Stage(const std::string& hostMode = "silent", const std::string& promoServer = kNoServer)
        : player(config(data.path().string(), hostMode, promoServer)) {
        NDKHelper::installHostReceiver();
        auto scene = rt::Scene::create();
        auto made = std::make_unique<TestLayer>();
        made->init();
        layer = scene->addChild(std::move(made));
        rt::Director::instance().runWithScene(std::move(scene));
        player.frame();
    }
    static PlayerConfig config(const std::string& dir, const std::string& hostMode,
                               const std::string& server) {
        PlayerConfig c;
        c.dataDir = dir;
        c.hostMode = hostMode;
        c.promoServer = server;
        return c;
    }
    rt::Settings& settings() { return rt::Settings::instance(); }
    // Runs frames until no HTTP answer is outstanding.
    bool settle() {
        return testsupport::pumpUntil([] { return rt::HttpClient::instance().pendingCount() == 0; });
    }
    // Down and up at the centre of `node`'s box, in world space.
    void tap(const rt::Node* node) {
        rt::Rect box = node->getBoundingBox();
        rt::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        rt::Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
        tap(world);
    }
    void tap(rt::Vec2 world) {
        player.touch(Player::TouchPhase::Down, world);
        player.frame();
        player.touch(Player::TouchPhase::Up, world);
        player.frame();
    }

    TempDir data;
    Player player;
    TestLayer* layer = nullptr;
};

} // namespace overlaytest
