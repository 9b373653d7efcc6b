// Real playback through SDL2_mixer. create() returns null, with the reason in `error`, when SDL2_mixer
// cannot be loaded or no audio device can be opened, so the caller falls back to silence and the game goes
// on. create() may run on a worker thread (opening a device can take long); the backend is then used on
// the main thread only.
#pragma once

#include "audio/AudioEngine.h"

#include <map>
#include <memory>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace rt {

struct SdlApi;
struct MixerApi;

class SdlMixerAudio : public AudioBackend {
public:
    static std::unique_ptr<SdlMixerAudio> create(std::string& error);
    ~SdlMixerAudio() override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pause() override;
    void resume() override;

    bool reload(const std::string& path, std::string& error) override;

private:
    SdlMixerAudio(const SdlApi& sdl, const MixerApi& mix) : sdl_(sdl), mix_(mix) {}
    Mix_Chunk* chunk(const std::string& path);

    const SdlApi& sdl_;
    const MixerApi& mix_;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<unsigned, int> channels_; // effect id -> mixer channel
    bool paused_ = false;
};

} // namespace rt
