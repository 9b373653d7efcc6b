/*
 * Plays music and effects through the shared audio engine, gated by two switches that the
 * constructor reads from the settings. The music switch works through the volume: toggleSound
 * stores the new state, sets the volume to 1 or 0 and swaps the button's picture, leaving the
 * track itself alone. The button belongs to the layer's node tree, and this class keeps bare
 * pointers to it.
 */
#include "base/Music.h"

#include "action/Actions.h"
#include "audio/AudioEngine.h"
#include "base/KitAssets.h"
#include "catalog/SettingsKeys.h"
#include "platform/Settings.h"
#include "scene/Menu.h"

namespace {
// The manifest's constants are string literals, hence null-terminated.
const char* const kSoundOn = kitAssets::kSoundOn.data();
const char* const kSoundOff = kitAssets::kSoundOff.data();
rt::AudioEngine& audio() {
    return rt::AudioEngine::instance();
}
} // namespace

// The switches read Settings::instance() directly because settings_ is declared last in the class
// and is not bound yet when they are initialised.
Music::Music()
    : musicOn_(rt::Settings::instance().getBoolForKey(keys::kSoundState, false)),
      effectsOn_(rt::Settings::instance().getBoolForKey(keys::kEffectState, false)),
      settings_(rt::Settings::instance()) {
    audio().setBackgroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(std::string_view file) {
    if (musicOn_) audio().playBackgroundMusic(file, true);
}

void Music::stopbackGroundMusic() {
    if (musicOn_) audio().stopBackgroundMusic(false);
}

void Music::setbackGroundMusicVolume(float volume) {
    audio().setBackgroundMusicVolume(volume);
}

bool Music::isBackGroundMusicPlaying() const {
    return audio().isBackgroundMusicPlaying();
}

unsigned Music::playEffect(std::string_view file, bool loop) {
    if (!effectsOn_) return 0;
    return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopEffect(unsigned id) {
    audio().stopEffect(id);
}

void Music::stopAllEffect() {
    audio().stopAllEffects();
}

// The action captures this object, which must therefore outlive the layer's pending actions. The
// effects switch is checked when the delay ends, in playEffect.
void Music::playEffectWithDelay(std::string_view file, float delay, rt::Node* layer) {
    using namespace rt::actions;
    if (!layer) return;
    layer->runAction(
        sequence(wait(delay), call([this, file = std::string(file)] { playEffect(file, false); })));
}

void Music::addSoundButton(rt::Vec2 position, rt::Node* layer) {
    const char* picture = musicOn_ ? kSoundOn : kSoundOff;
    auto item = rt::MenuItemImage::create(picture, picture,
                                          [this](rt::MenuItem* sender) { menuSoundCallback(sender); });
    item->setPosition(position);
    // Taken before the item is moved into the menu. A second call points soundItem_ at the new
    // button, and menuSoundCallback then ignores the old one.
    soundItem_ = item.get();
    auto menu = rt::Menu::createWithItems(std::move(item));
    menu->setPosition(0, 0);
    soundMenu_ = layer->addChild(std::move(menu), 2);
}

void Music::showSoundBtn() {
    if (!soundMenu_) return;
    soundMenu_->setVisible(true);
    soundMenu_->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu_) return;
    soundMenu_->setVisible(false);
    soundMenu_->setEnabled(false);
}

void Music::toggleSound() {
    // A closed touch gate blocks the toggle too; a missing key counts as open.
    if (!settings_.getBoolForKey(keys::kTouchState, true)) return;
    const char* picture;
    if (!musicOn_) {
        settings_.setBoolForKey(keys::kSoundState, true);
        musicOn_ = true;
        audio().setBackgroundMusicVolume(1.0f);
        picture = kSoundOn;
    } else {
        settings_.setBoolForKey(keys::kSoundState, false);
        musicOn_ = false;
        audio().setBackgroundMusicVolume(0.0f);
        picture = kSoundOff;
    }
    if (soundItem_) {
        soundItem_->setNormalImage(picture);
        soundItem_->setSelectedImage(picture);
    }
}

void Music::menuSoundCallback(rt::MenuItem* sender) {
    if (sender && sender == soundItem_) toggleSound();
}
