/*
 * Plays the logo while the promotion requests run, then leads to the main menu. init resets the
 * stored promotion state, builds the particles and the logo, starts the requests and sets the
 * timer that ends them. onEnterTransitionDidFinish starts the logo animation and its sound. When
 * the timer fires, it shuts the HTTP client down and calls loadNextScene, where leaving_ keeps the
 * change from being started twice.
 */
#include "frontend/Splash.h"

#include "action/Actions.h"
#include "base/SceneFactory.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "director/Director.h"
#include "frontend/MainMenu.h"
#include "frontend/SplashAssets.h"
#include "input/EventDispatcher.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "promotion/Promotion.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

using namespace rt::actions;

Splash::Splash() = default;
Splash::~Splash() = default;

std::unique_ptr<rt::Scene> Splash::createScene() {
    return createSceneWithLayer<Splash>();
}

std::unique_ptr<Splash> Splash::create() {
    return createLayer<Splash>();
}

bool Splash::init() {
    if (!loadAd::init()) return false;
    rt::TextureCache::instance().removeUnusedTextures();

    // The promotion state of the previous run is forgotten; the panel and the exit dialog fall back to
    // their defaults until new answers arrive.
    rt::Settings& s = rt::Settings::instance();
    // "NULL" is stored as a piece of text that stands for no value; Promotion writes the same text
    // when a picture fails.
    for (const char* key : {keys::kRulesMetaResponce, keys::kRulesExitMetaResponce, keys::kExitImagePath,
                            keys::kAdImagePath, keys::kNewImagePath})
        s.setStringForKey(key, "NULL");
    s.setBoolForKey(keys::kLaodingImages, true);
    // Has to happen before callForLinks, which skips a document whose picture is marked as
    // complete. With these flags false it asks for both documents.
    for (const char* key : {keys::kDownloadAdImageComplete, keys::kDownloadExitImageComplete,
                            keys::kDownloadThumbImageComplete})
        s.setBoolForKey(key, false);

    podium_ = addChild(rt::ParticleSystem::create(splashAssets::kPodium), 6);
    podium_->setPosition(480, 270);
    // Keeps the particles still until the entry sequence restarts them together with the sound.
    podium_->stop();
    candy_ = addChild(rt::ParticleSystem::create(splashAssets::kCandy), 6);
    candy_->setPosition(480, 260);
    candy_->stop();

    auto root = rt::SceneFile::load(splashAssets::kFile);
    logoTimeline_ = rt::SceneFile::loadTimeline(splashAssets::kFile);
    logoTimeline_->gotoFrameAndPause(0);
    root->setPosition(480, 320);
    root->setAnchorPoint({0.5f, 0.5f});
    logoRoot_ = addChild(std::move(root), 0);
    // root is empty after the move above, so the timeline is attached through the pointer that
    // addChild returned.
    logoTimeline_->startOn(logoRoot_);

    Promotion::instance()->callForLinks();

    logoRoot_->runAction(sequence(wait(kRequestsSeconds), call([this] {
                                      if (leaving_) return;
                                      rt::HttpClient::instance().shutdown();
                                      loadNextScene();
                                  })));
    return true;
}

void Splash::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    rt::Timeline* logo = logoTimeline_.get();
    runAction(sequence(call([logo] { logo->play(splashAssets::kLogoAnimation, false); }), wait(1.0),
                       call([this] {
                           podium_->restart();
                           playEffect(splashAssets::kLogoSound, false);
                       }),
                       wait(1.66)));
}

void Splash::loadNextScene() {
    if (leaving_) return;
    rt::log("load next scene crash");
    // Set before the wait, so a second call during that second returns at the top.
    leaving_ = true;
    runAction(sequence(wait(kLeaveDelay), call([this] {
                           // Runs before MainMenu::createScene, so listeners registered while the
                           // menu is built are kept.
                           rt::Director::instance().eventDispatcher().removeAllEventListeners();
                           runScene(MainMenu::createScene());
                       })));
}
