/*
 * Takes the game's sound requests, writes them to the trace, turns file names into full paths and
 * passes them to the current backend. A request is traced before its file is looked up, so the
 * trace also shows sounds that are missing or muted. Volume, pause and mute are kept here, not
 * only in the backend, which can be replaced during a run.
 */
#include "audio/AudioEngine.h"

#include "core/Log.h"
#include "core/Trace.h"
#include "platform/FileUtils.h"

namespace rt {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null falls back to silence, so backend_ can be called without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    // A new backend knows neither the volume nor the pause, so both are handed on.
    if (paused_) backend_->pause();
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    // insert() succeeds only the first time, so a missing name is logged once.
    if (path.empty() && reportedMissing_.insert(file).second)
        log("%s: sound not found; nothing is heard", file.c_str());
    return path;
}

void AudioEngine::playBackgroundMusic(std::string_view view, bool loop) {
    const std::string file(view);
    trace().emit("music", {{"op", std::string("play")}, {"file", file}, {"loop", loop}});
    std::string path = resolve(file);
    // When the file is missing, music already playing goes on.
    if (!path.empty()) backend_->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool) {
    trace().emit("music", {{"op", std::string("stop")}});
    backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what gets traced and kept: 1.4 becomes 1.
    musicVolume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    trace().emit("music", {{"op", std::string("volume")}, {"volume", static_cast<double>(musicVolume_)}});
    backend_->setMusicVolume(musicVolume_);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

unsigned AudioEngine::playEffect(std::string_view view, bool loop, float pitch, float pan, float gain) {
    const std::string file(view);
    // The id is used up even if nothing plays, so muting does not change later ids.
    unsigned id = nextId_++;
    trace().emit("sound", {{"file", file}, {"loop", loop}, {"id", static_cast<int64_t>(id)}});
    std::string path = resolve(file);
    if (!path.empty() && !muted_) backend_->playEffect(id, path, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::setMuted(bool muted) {
    // Goes straight to the backend, leaving no "sound_stop" in the trace; music plays on.
    if (muted && !muted_) backend_->stopAllEffects();
    muted_ = muted;
}

bool AudioEngine::reloadSound(std::string_view file, std::string& error) {
    // Forgotten so that a file still missing is logged again at its next use.
    reportedMissing_.erase(std::string(file));
    const std::string path = FileUtils::instance().fullPathForFilename(std::string(file));
    // A name that resolves to nothing counts as success and leaves `error` untouched.
    return path.empty() || backend_->reload(path, error);
}

void AudioEngine::stopEffect(unsigned id) {
    trace().emit("sound_stop", {{"id", static_cast<int64_t>(id)}});
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    trace().emit("sound_stop", {{"all", true}});
    backend_->stopAllEffects();
}

void AudioEngine::pause() {
    // Repeated calls stop here, so the backend gets one pause() for each resume().
    if (paused_) return;
    paused_ = true;
    backend_->pause();
}

void AudioEngine::resume() {
    if (!paused_) return;
    paused_ = false;
    backend_->resume();
}

} // namespace rt
