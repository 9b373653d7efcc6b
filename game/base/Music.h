// The sound helper every scene mixes in: background music and effects through the audio engine, honouring
// the two sound switches of the settings store, and the sound on/off button.
#pragma once

#include "core/Geometry.h"

#include <string>
#include <string_view>

namespace rt {
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class Settings;
} // namespace rt

class Music {
public:
    // Copies "soundState" and "effectState" (default false) and sets the music volume to match.
    Music();

    void playbackGroundMusic(std::string_view file);
    void stopbackGroundMusic();
    void setbackGroundMusicVolume(float volume);
    bool isBackGroundMusicPlaying() const;
    // The engine's effect id, or 0 (nothing played) when effects are off.
    unsigned playEffect(std::string_view file, bool loop);
    void stopEffect(unsigned id);
    void stopAllEffect();
    // Plays `file` once after `delay` seconds, through an action on `layer` (nothing if the layer goes
    // first); the action keeps its own copy of the name.
    void playEffectWithDelay(std::string_view file, float delay, rt::Node* layer);

    // The sound on/off button: a one-item menu at z-order 2 of `layer`.
    void addSoundButton(rt::Vec2 position, rt::Node* layer);
    void addSoundButton(float x, float y, rt::Node* layer) { addSoundButton(rt::Vec2{x, y}, layer); }
    void showSoundBtn();
    void hideSoundBtn();
    void toggleSound();
    void menuSoundCallback(rt::MenuItem* sender);

    bool isMusicOn() const { return musicOn_; }
    bool isEffectsOn() const { return effectsOn_; }
    rt::MenuItemImage* soundItem() const { return soundItem_; }
    rt::Menu* soundMenu() const { return soundMenu_; }

private:
    bool musicOn_;
    bool effectsOn_;
    rt::MenuItemImage* soundItem_ = nullptr;
    rt::Menu* soundMenu_ = nullptr;
    rt::Settings& settings_;
};
