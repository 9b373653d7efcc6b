// Playback through the browser's audio (the page's Module.lumoraAudio, on a Web Audio context): sounds are
// read from the preloaded pack and decoded by the browser. The browser keeps the context silent until the
// first gesture on the page, which the page asks for before the game starts.
#pragma once

#include "audio/AudioEngine.h"

namespace rt {

class WebAudio : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pause() override;
    void resume() override;

private:
    bool musicPlaying_ = false;
};

} // namespace rt
