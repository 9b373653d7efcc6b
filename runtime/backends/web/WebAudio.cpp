#include "WebAudio.h"

#include <emscripten.h>

namespace {

// Each call is forwarded to the page's player, when the page has one.
EM_JS(void, lumora_audio_music, (const char* path, int loop), {
    if (Module.lumoraAudio) Module.lumoraAudio.music(UTF8ToString(path), !!loop);
});
EM_JS(void, lumora_audio_stop_music, (), {
    if (Module.lumoraAudio) Module.lumoraAudio.stopMusic();
});
EM_JS(void, lumora_audio_music_volume, (float volume), {
    if (Module.lumoraAudio) Module.lumoraAudio.musicVolume(volume);
});
EM_JS(void, lumora_audio_effect,
      (unsigned id, const char* path, int loop, float pitch, float pan, float gain), {
          if (Module.lumoraAudio) Module.lumoraAudio.effect(id, UTF8ToString(path), !!loop, pitch, pan, gain);
      });
EM_JS(void, lumora_audio_stop_effect, (unsigned id), {
    if (Module.lumoraAudio) Module.lumoraAudio.stopEffect(id);
});
EM_JS(void, lumora_audio_stop_effects, (), {
    if (Module.lumoraAudio) Module.lumoraAudio.stopEffects();
});
// The page quiets its context while the game is in the background (however the game got there: the
// page's own lifecycle, or a script's `background`).
EM_JS(void, lumora_audio_away, (int away), {
    if (Module.lumoraAudio) Module.lumoraAudio.away(!!away);
});

} // namespace

namespace rt {

// The pointer from c_str() is needed only during the call, because UTF8ToString copies the text at
// once.
void WebAudio::playMusic(const std::string& path, bool loop) {
    lumora_audio_music(path.c_str(), loop);
    musicPlaying_ = true;
}

void WebAudio::stopMusic() {
    lumora_audio_stop_music();
    musicPlaying_ = false;
}

void WebAudio::setMusicVolume(float volume) {
    lumora_audio_music_volume(volume);
}

// No table of sounds is kept here: the caller's id goes to the page, and stopEffect() passes it
// again.
void WebAudio::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                          float gain) {
    lumora_audio_effect(id, path.c_str(), loop, pitch, pan, gain);
}

void WebAudio::stopEffect(unsigned id) {
    lumora_audio_stop_effect(id);
}

void WebAudio::stopAllEffects() {
    lumora_audio_stop_effects();
}

void WebAudio::pause() {
    lumora_audio_away(1);
}

void WebAudio::resume() {
    lumora_audio_away(0);
}

} // namespace rt
