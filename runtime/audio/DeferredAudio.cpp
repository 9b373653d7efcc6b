/*
 * Forwards calls to the real backend once there is one, and until then keeps what is needed to
 * bring it to the same state. Pause, volume and music are recorded on every call, loops only
 * before the arrival, and arrive() replays them all. With a null arrival nothing is replayed.
 */
#include "audio/DeferredAudio.h"

namespace rt {

void DeferredAudio::arrive(std::unique_ptr<AudioBackend> real) {
    arrived_ = true;
    real_ = std::move(real);
    if (!real_) return;
    // Pause and volume go first, so that the music and loops started below can be held at once and
    // the music does not begin at another volume.
    if (paused_) real_->pause();
    real_->setMusicVolume(volume_);
    if (musicPlaying_) real_->playMusic(musicPath_, musicLoop_);
    for (const auto& [id, loop] : loops_)
        real_->playEffect(id, loop.path, true, loop.pitch, loop.pan, loop.gain);
    loops_.clear();
}

void DeferredAudio::playMusic(const std::string& path, bool loop) {
    musicPath_ = path, musicLoop_ = loop, musicPlaying_ = true;
    if (real_) real_->playMusic(path, loop);
}

void DeferredAudio::stopMusic() {
    musicPlaying_ = false;
    if (real_) real_->stopMusic();
}

void DeferredAudio::setMusicVolume(float volume) {
    volume_ = volume;
    if (real_) real_->setMusicVolume(volume);
}

bool DeferredAudio::isMusicPlaying() const {
    return real_ ? real_->isMusicPlaying() : musicPlaying_;
}

void DeferredAudio::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                               float gain) {
    if (real_) return real_->playEffect(id, path, loop, pitch, pan, gain);
    // Once arrive() has run, even with null, nothing would replay a loop, so it is no longer kept.
    // A second loop under the same id replaces the first.
    if (loop && !arrived_) loops_[id] = {path, pitch, pan, gain};
}

void DeferredAudio::stopEffect(unsigned id) {
    loops_.erase(id);
    if (real_) real_->stopEffect(id);
}

void DeferredAudio::stopAllEffects() {
    loops_.clear();
    if (real_) real_->stopAllEffects();
}

bool DeferredAudio::reload(const std::string& path, std::string& error) {
    // Before the backend arrives nothing is decoded: it will read the new file.
    return !real_ || real_->reload(path, error);
}

void DeferredAudio::pause() {
    paused_ = true;
    if (real_) real_->pause();
}

void DeferredAudio::resume() {
    paused_ = false;
    if (real_) real_->resume();
}

} // namespace rt
