#include "SdlMixerAudio.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace rt {

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); sounds are silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no audio device (%s); sounds are silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::playMusic(const std::string& path, bool loop) {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log("%s: music cannot be decoded (%s)", path.c_str(), Mix_GetError());
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::stopMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudio::setMusicVolume(float volume) {
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlMixerAudio::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) log("%s: sound cannot be decoded (%s)", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

void SdlMixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float, float pan,
                               float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    auto right = static_cast<Uint8>(std::lround((pan + 1) * 127.5f));
    Mix_SetPanning(channel, static_cast<Uint8>(255 - right), right);
    std::erase_if(channels_, [channel](const auto& kv) { return kv.second == channel; });
    channels_[id] = channel;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
}

void SdlMixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    channels_.clear();
}

} // namespace rt
