/*
 * Forwards each test hook to the internal FFmpeg or SDL_mixer loader and keeps no state of its
 * own.
 */
#include "engine/media/TestHooks.h"

#include "engine/media/detail/FFmpegLibrary.h"
#include "engine/media/detail/MixerLibrary.h"
#include "engine/platform/detail/LibraryTable.h"

namespace engine::hooks {

std::vector<std::string> FFmpegLibraryFiles() {
    return detail::FFmpegLibraryFiles();
}

std::vector<std::string> MissingFFmpegFunctions() {
    // The macro checks the loaded table against the names in ENGINE_FFMPEG_FUNCTIONS; a null table
    // counts them all as unset.
    return ENGINE_LIBRARY_UNSET(detail::FFmpegApi, detail::FFmpeg(), ENGINE_FFMPEG_FUNCTIONS);
}

const void* WaitForFFmpeg() {
    return detail::FFmpeg();
}

bool FFmpegLoaded() {
    return detail::FFmpegLoaded();
}

void ReloadFFmpeg(std::vector<std::string> files) {
    detail::ReloadFFmpegForTesting(std::move(files));
}

void HoldFFmpegLoad() {
    detail::HoldFFmpegUntilStarted();
}

void StartFFmpegLoad() {
    // The same call MediaLibraries::StartLoading makes, so a test ends a hold the way a program
    // does.
    detail::StartLoadingFFmpeg();
}

std::vector<std::string> MixerLibraryFiles() {
    return detail::MixerLibraryFiles();
}

std::vector<std::string> MissingMixerFunctions() {
    return ENGINE_LIBRARY_UNSET(detail::MixerApi, detail::Mixer(), ENGINE_MIXER_FUNCTIONS);
}

void ReloadMixer(std::vector<std::string> files) {
    detail::ReloadMixerForTesting(std::move(files));
}

}  // namespace engine::hooks
