// Background music and sound effects. The engine resolves names through the search paths, traces every
// request, and hands the playing to a backend (SDL2_mixer on the desktop, a silent recorder in tests and on
// machines without an audio device). Effect ids are the engine's own, counted from 1, whatever the backend.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace rt {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `path` is a full path; the backend may fail quietly (the engine already traced the request).
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // The app in the background: everything playing holds where it is, and whatever starts meanwhile
    // starts held; resume() lets it all go on from there.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // `path` was written again: the next effect plays the new sound. A backend that keeps decoded sounds
    // decodes the new file first and keeps the old one when it cannot (false, with the reason).
    virtual bool reload(const std::string& path, std::string& error) { return true; }
};

// Plays nothing; remembers what would be playing.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override { musicPlaying_ = true; }
    void stopMusic() override { musicPlaying_ = false; }
    void setMusicVolume(float) override {}
    bool isMusicPlaying() const override { return musicPlaying_; }
    void playEffect(unsigned, const std::string&, bool, float, float, float) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pause() override {}
    void resume() override {}

private:
    bool musicPlaying_ = false;
};

class AudioEngine {
public:
    static AudioEngine& instance();
    void setBackend(std::unique_ptr<AudioBackend> backend);

    void playBackgroundMusic(std::string_view file, bool loop);
    // The music's data stays loaded either way on our backends.
    void stopBackgroundMusic(bool releaseData = false);
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const;
    unsigned playEffect(std::string_view file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // The platform's side of going to the background and back (the game itself never calls them): the
    // backend holds every sound and lets it go on. Traces nothing; the game's requests are traced as ever.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // The sound file `file` was written again (see AudioBackend::reload).
    bool reloadSound(std::string_view file, std::string& error);
    // While muted, effects are traced as ever but not heard (the player's fast replay of a scene); muting
    // stops the effects playing.
    void setMuted(bool muted);

private:
    AudioEngine();
    std::string resolve(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    bool paused_ = false;
    unsigned nextId_ = 1;
    bool muted_ = false;
    std::unordered_set<std::string> reportedMissing_;
};

} // namespace rt
