// SDL2 and SDL2_mixer, opened when the first window or audio device is asked for: they bring X11, Wayland,
// the sound servers and every decoder, which a headless run never needs. Each table holds the functions the
// desktop backends call; null (with the reason in `error`) when the library cannot be opened.
#pragma once

#include "platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace rt {

// clang-format off
#define LUMORA_SDL_FUNCTIONS(X)                                                                              \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_SetHint) X(SDL_PollEvent)                \
    X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowSize) X(SDL_GL_SetAttribute)                     \
    X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_GetCurrentContext) X(SDL_GL_MakeCurrent)        \
    X(SDL_GL_SetSwapInterval) X(SDL_GL_GetDrawableSize) X(SDL_GL_SwapWindow) X(SDL_GL_GetProcAddress)
// clang-format on
struct SdlApi {
    LUMORA_LIBRARY_TABLE(LUMORA_SDL_FUNCTIONS)
};

// clang-format off
#define LUMORA_MIXER_FUNCTIONS(X)                                                                            \
    X(Mix_Init) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_LoadMUS) X(Mix_FreeMusic)   \
    X(Mix_PlayMusic) X(Mix_HaltMusic) X(Mix_VolumeMusic) X(Mix_PlayingMusic) X(Mix_LoadWAV) X(Mix_FreeChunk) \
    X(Mix_PlayChannel) X(Mix_HaltChannel) X(Mix_Volume) X(Mix_SetPanning) X(Mix_Pause) X(Mix_Resume)     \
    X(Mix_PauseMusic) X(Mix_ResumeMusic)
// clang-format on
struct MixerApi {
    LUMORA_LIBRARY_TABLE(LUMORA_MIXER_FUNCTIONS)
};

inline const SdlApi* sdlApi(std::string& error) {
    return SharedLibrary::bind<SdlApi>("libSDL2-2.0.so.0", error);
}
inline const MixerApi* mixerApi(std::string& error) {
    return SharedLibrary::bind<MixerApi>("libSDL2_mixer-2.0.so.0", error);
}

} // namespace rt
