/*
 * Builds the loading picture in two steps: addLoadingScreenRoot puts a full-screen sprite on the
 * layer, then addLoadingScreen hangs the background, text box, strip, bar and sparkles on it. The
 * node tree owns them all; the returned parts are plain pointers into it, valid while the screen
 * stands. Filling the bar is left to the caller, while the title moves on its own.
 */
#include "base/LoadingScreen.h"

#include "action/Actions.h"
#include "base/AdBreakAssets.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressBar.h"
#include "scene/Sprite.h"

using namespace rt::actions;

rt::Sprite* addLoadingScreenRoot(rt::Node* layer, int zOrder) {
    auto root = rt::Sprite::create(adBreakAssets::kBackground);
    root->setPosition(0, 0);
    root->setAnchorPoint({0, 0});
    return layer->addChild(std::move(root), zOrder);
}

LoadingScreenParts addLoadingScreen(rt::Sprite* screen, rt::Size visible) {
    const float vw = visible.width, vh = visible.height;
    // Offsets are percentages of the view height from its centre: with vh 1000 the strip sits at
    // 500 - 340 = 160 and the text box at 500 + 130 = 630.
    const rt::Vec2 stripPosition{vw / 2, vh / 2 - vh * 34 / 100};
    const rt::Vec2 textBoxPosition{vw / 2, vh / 2 + vh * 13 / 100};
    LoadingScreenParts parts;

    auto background = rt::Sprite::create(adBreakAssets::kBackground);
    background->setPosition(vw / 2, vh / 2);
    if (vw < vh) background->setRotation(90);
    screen->addChild(std::move(background), 1);

    auto textBox = rt::Sprite::create(adBreakAssets::kTextBox);
    textBox->setPosition(textBoxPosition);
    rt::Sprite* box = screen->addChild(std::move(textBox), 2);
    parts.textBox = box;
    const double w = box->getContentSize().width, h = box->getContentSize().height;
    auto pub = rt::Sprite::create(adBreakAssets::kPub);
    pub->setPosition(static_cast<float>(w / 2), static_cast<float>(h / 2 + h * 25.7 / 100));
    parts.pub = box->addChild(std::move(pub), 2);
    auto title = rt::Sprite::create(adBreakAssets::kTitle);
    title->setPosition(static_cast<float>(w / 2), static_cast<float>(h / 2 - h * 3.7 / 100));
    parts.title = box->addChild(std::move(title), 2);

    auto strip = rt::Sprite::create(adBreakAssets::kStrip);
    strip->setPosition(stripPosition);
    parts.strip = screen->addChild(std::move(strip), 3);
    auto bar = rt::ProgressBar::create(adBreakAssets::kBar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(stripPosition);
    parts.bar = screen->addChild(std::move(bar), 2);

    auto particles = rt::ParticleSystem::create(adBreakAssets::kTitleParticles);
    particles->setPosition(textBoxPosition);
    parts.particles = screen->addChild(std::move(particles), 2);
    parts.particles->restart();

    // Two endless actions run side by side, a 2 s bob up and down and a 4.2 s sway; each move is
    // undone by its opposite, so the title does not drift.
    parts.title->runAction(repeatForever(sequence(moveBy(1, {0, 10}), moveBy(1, {0, -10}))));
    parts.title->runAction(repeatForever(sequence(moveBy(2.1, {5, 0}), moveBy(2.1, {-5, 0}))));
    return parts;
}
