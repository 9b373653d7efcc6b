/*
 * Plays music as one stream and effects as decoded chunks on mixer channels. chunk() decodes a
 * file at its first play and keeps it by path, while music is loaded anew by each playMusic().
 * channels_ remembers where each effect id was started so that it can be stopped later. paused_ is
 * kept because the mixer's pause reaches only what is already playing, so sounds started
 * afterwards are paused one by one.
 */
#include "SdlMixerAudio.h"

#include "core/Log.h"

#include "desktop/SdlLibrary.h"

#include <cmath>

namespace rt {

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::create(std::string& error) {
    const SdlApi* sdl = sdlApi(error);
    const MixerApi* mix = sdl ? mixerApi(error) : nullptr;
    if (!mix) return nullptr;
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device (") + sdl->SDL_GetError() + ")";
        return nullptr;
    }
    mix->Mix_Init(MIX_INIT_MP3);
    if (mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device (") + sdl->SDL_GetError() + ")";
        // SDL counts subsystem starts, so this balances the one above; after success the
        // destructor does it.
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->Mix_AllocateChannels(32);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(*sdl, *mix));
}

SdlMixerAudio::~SdlMixerAudio() {
    // Playback stops before the music and chunks are freed, and the device closes last.
    mix_.Mix_HaltChannel(-1);
    mix_.Mix_HaltMusic();
    if (music_) mix_.Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        mix_.Mix_FreeChunk(c);
    mix_.Mix_CloseAudio();
    sdl_.SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::playMusic(const std::string& path, bool loop) {
    if (music_) {
        mix_.Mix_HaltMusic();
        mix_.Mix_FreeMusic(music_);
    }
    music_ = mix_.Mix_LoadMUS(path.c_str());
    if (!music_) {
        log("%s: music cannot be decoded (%s)", path.c_str(), sdl_.SDL_GetError());
        return;
    }
    // Here the count is the number of plays, so 1 is once; for Mix_PlayChannel it is the number of
    // repeats, so 0 is once. In both, -1 repeats without end.
    mix_.Mix_PlayMusic(music_, loop ? -1 : 1);
    if (paused_) mix_.Mix_PauseMusic();
}

void SdlMixerAudio::stopMusic() {
    mix_.Mix_HaltMusic();
}

void SdlMixerAudio::setMusicVolume(float volume) {
    mix_.Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlMixerAudio::isMusicPlaying() const {
    // Paused music still counts as playing.
    return mix_.Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = mix_.Mix_LoadWAV(path.c_str());
    if (!c) log("%s: sound cannot be decoded (%s)", path.c_str(), sdl_.SDL_GetError());
    // A failed decode is stored as null too, so the file is not tried and logged again at each
    // play; a successful reload() replaces it.
    chunks_[path] = c;
    return c;
}

bool SdlMixerAudio::reload(const std::string& path, std::string& error) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return true; // not decoded yet: the next play reads the new file
    // The new file is decoded before the old chunk is touched, so on failure the old sound stays
    // usable.
    Mix_Chunk* fresh = mix_.Mix_LoadWAV(path.c_str());
    if (!fresh) {
        error = std::string("cannot be decoded (") + sdl_.SDL_GetError() + ")";
        return false;
    }
    if (Mix_Chunk* old = it->second) {
        // A chunk may be freed only once no channel plays it: the effects playing now stop.
        stopAllEffects();
        mix_.Mix_FreeChunk(old);
    }
    it->second = fresh;
    return true;
}

void SdlMixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float, float pan,
                               float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    // -1 takes a free channel; when all 32 are busy the call fails and the effect is dropped.
    int channel = mix_.Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return;
    if (paused_) mix_.Mix_Pause(channel);
    mix_.Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Maps pan from -1..1 to 0..255: -1 gives left 255 and right 0, 0 gives 127 and 128, 1 gives 0
    // and 255.
    auto right = static_cast<Uint8>(std::lround((pan + 1) * 127.5f));
    mix_.Mix_SetPanning(channel, static_cast<Uint8>(255 - right), right);
    // Effects that end by themselves leave their entry behind. If effect 7 ended on channel 3 and
    // effect 9 now gets it, stopEffect(7) would otherwise silence 9.
    std::erase_if(channels_, [channel](const auto& kv) { return kv.second == channel; });
    channels_[id] = channel;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    mix_.Mix_HaltChannel(it->second);
    channels_.erase(it);
}

void SdlMixerAudio::stopAllEffects() {
    mix_.Mix_HaltChannel(-1);
    channels_.clear();
}

void SdlMixerAudio::pause() {
    paused_ = true;
    mix_.Mix_Pause(-1);
    mix_.Mix_PauseMusic();
}

void SdlMixerAudio::resume() {
    paused_ = false;
    mix_.Mix_Resume(-1);
    mix_.Mix_ResumeMusic();
}

} // namespace rt
