// Stands in for an audio backend that is still being made elsewhere (an audio device opening on a worker
// thread, which may take a tenth of a second or more when there is none), so that nothing waits for it:
// music asked for meanwhile and looped effects are remembered and start on the real backend when it
// arrives; one-shot effects asked for meanwhile are not heard. Main thread only.
#pragma once

#include "audio/AudioEngine.h"
#include "core/WeakRef.h"

#include <map>
#include <memory>
#include <string>

namespace rt {

class DeferredAudio : public AudioBackend, public Trackable {
public:
    // The backend that was being made (null: none could be; everything stays silent), from here on in
    // charge.
    void arrive(std::unique_ptr<AudioBackend> real);

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool reload(const std::string& path, std::string& error) override;
    // Held sounds stay held on the real backend when it arrives.
    void pause() override;
    void resume() override;

private:
    struct Loop {
        std::string path;
        float pitch, pan, gain;
    };
    std::unique_ptr<AudioBackend> real_;
    bool arrived_ = false;
    std::string musicPath_;
    bool musicLoop_ = false, musicPlaying_ = false, paused_ = false;
    float volume_ = 1;
    std::map<unsigned, Loop> loops_;
};

} // namespace rt
