// The web build's media libraries: SDL_mixer is linked into the page, and
// FFmpeg and libcurl are not part of it (sound is decoded by SDL_mixer's own
// Ogg Vorbis code, the splash is drawn live, downloads go through the
// browser's fetch). The loading calls the run loop makes stay, as no-ops
// where nothing is to be loaded.
#ifdef __EMSCRIPTEN__
#include "engine/media/detail/FFmpegLibrary.h"
#include "engine/net/detail/CurlLibrary.h"

namespace engine::detail {

std::vector<std::string> FFmpegLibraryFiles() {
    return {};
}
void StartLoadingFFmpeg() {}
void HoldFFmpegUntilStarted() {}
bool FFmpegLoaded() {
    return false;
}
void ReloadFFmpegForTesting(std::vector<std::string>) {}

std::vector<std::string> CurlLibraryFiles() {
    return {};
}
void StartLoadingCurl() {}
void ReloadCurlForTesting(std::vector<std::string>) {}

}  // namespace engine::detail
#endif  // __EMSCRIPTEN__
