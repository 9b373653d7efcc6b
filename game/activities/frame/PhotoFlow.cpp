#include "activities/frame/PhotoFlow.h"

#include "action/Actions.h"
#include "activities/frame/FrameAssets.h"
#include "base/loadAd.h"
#include "bridge/SendMessageWithParams.h"
#include "core/WeakRef.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

#include <utility>

using namespace rt::actions;

namespace {
constexpr const char* kSavePhoto = "savePhoto";
}

PhotoFlow::PhotoFlow(PhotoSetup setup) : setup_(std::move(setup)) {}

void PhotoFlow::take() {
    if (!ready_) return;
    loadAd& layer = *setup_.layer;
    layer.disableSceneTouch();
    setReady(false);
    layer.playEffect(frameAssets::kCamera, false);
    layer.playEffect(frameAssets::kCompletion, false);
    for (rt::Node* node : setup_.shown)
        node->setVisible(false);
    layer.hideSoundBtn();
    for (rt::Node* node : setup_.closed)
        node->setVisible(false);
    // A photo still on its way out is no part of the scene: the new picture never shows it.
    for (rt::Sprite* photo : photos_)
        photo->setVisible(false);
    if (setup_.frame) setup_.frame->setVisible(true);
    // The whole scene goes into the picture, not the part a banner leaves.
    static_cast<rt::Node&>(layer).setScale(1.0f, 1.0f);
    // The completion comes a frame later; the layer may have gone by then.
    rt::WeakRef<rt::Node> alive(&layer);
    rt::Renderer::instance().captureNextFrame(std::string(kFile),
                                              [this, alive](bool ok, const std::string& path) {
                                                  if (alive) onScreenShot(ok, path);
                                              });
}

void PhotoFlow::onScreenShot(bool succeeded, const std::string& path) {
    loadAd& layer = *setup_.layer;
    layer.enableSceneTouch();
    setReady(true);
    for (rt::Node* node : setup_.shown)
        node->setVisible(true);
    for (rt::Sprite* photo : photos_)
        photo->setVisible(true);
    layer.showSoundBtn();
    layer.setSceneScale(&layer);
    if (!succeeded) return; // the frame stays on screen
    if (setup_.frame) setup_.frame->setVisible(false);
    SendMessageWithParams(kSavePhoto);
    present(path);
}

void PhotoFlow::setReady(bool ready) {
    ready_ = ready;
    if (setup_.readyChanged) setup_.readyChanged(ready);
}

void PhotoFlow::present(const std::string& path) {
    // The file was just written again: read it afresh, not the last photo's picture.
    rt::TextureCache::instance().removeTexture(path);
    auto sprite = rt::Sprite::create(path);
    sprite->setPosition(480, 320);
    // The picture has the window's pixels; it shows at half the design area in each direction, and
    // shrinks to 0.15 of it, whatever the window's size and shape.
    const rt::Size design = rt::Director::instance().getDesignSize();
    const rt::Size picture = sprite->getContentSize();
    float toX = 1, toY = 1;
    if (picture.width > 0 && picture.height > 0) {
        toX = design.width / picture.width;
        toY = design.height / picture.height;
    }
    sprite->setScale(toX * 0.5f, toY * 0.5f);
    rt::Sprite* photo = setup_.layer->addChild(std::move(sprite), 5);
    photos_.push_back(photo);
    photo->runAction(sequence(
        wait(1.0), together(easeCubicIn(moveTo(0.5, {480, -130})), scaleTo(1.0, toX * 0.15f, toY * 0.15f)),
        wait(0.2), call([] { SendMessageWithParams(kSavePhoto); }), call([this, photo] {
            // Out of sight: the sprite and its full-screen picture go.
            std::erase(photos_, photo);
            photo->removeFromParent();
        })));
}
