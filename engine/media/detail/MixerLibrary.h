// Engine internals: the SDL_mixer functions the audio mixer calls, as a
// table of pointers filled at run time, the same way as FFmpeg's
// (FFmpegLibrary.h): opened by its SONAME on a background thread started
// after the run loop's first frame, or taken from the linked library where
// it is linked (ENGINE_LINKED_MEDIA). Game code never includes this.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace engine::detail {

// Every SDL_mixer function the engine calls, one X(name) each.
#define ENGINE_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels)       \
    X(Mix_CloseAudio)             \
    X(Mix_FreeMusic)              \
    X(Mix_HaltChannel)            \
    X(Mix_HaltMusic)              \
    X(Mix_LoadMUS_RW)             \
    X(Mix_OpenAudioDevice)        \
    X(Mix_Pause)                  \
    X(Mix_PauseMusic)             \
    X(Mix_PlayChannel)            \
    X(Mix_PlayMusic)              \
    X(Mix_Playing)                \
    X(Mix_PlayingMusic)           \
    X(Mix_QuerySpec)              \
    X(Mix_Resume)                 \
    X(Mix_ResumeMusic)            \
    X(Mix_SetMusicPosition)       \
    X(Mix_Volume)                 \
    X(Mix_VolumeMusic)

/// The SDL_mixer functions, each a pointer of the function's own type.
struct MixerApi {
#define ENGINE_MIXER_SLOT(name) decltype(&::name) name = nullptr;
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_SLOT)
#undef ENGINE_MIXER_SLOT
};

/// The library file opened (empty when SDL_mixer is linked).
std::vector<std::string> MixerLibraryFiles();
/// Starts loading SDL_mixer on a background thread (nothing once started).
void StartLoadingMixer();
/// The table, waiting for the load (loading on this thread when nobody
/// started it). Null when SDL_mixer cannot be loaded: the first such answer
/// writes one error line, and the game then plays silently.
const MixerApi* Mixer();
/// True while a started load of SDL_mixer has not finished (never waits).
bool MixerLoading();
/// Tests: loads SDL_mixer from these files from now on (the default when empty).
void ReloadMixerForTesting(std::vector<std::string> files);

}  // namespace engine::detail
