#include "engine/media/TestHooks.h"

#include "engine/media/detail/FFmpegLibrary.h"
#include "engine/media/detail/MixerLibrary.h"

namespace engine::hooks {

std::vector<std::string> FFmpegLibraryFiles() {
    return detail::FFmpegLibraryFiles();
}

std::vector<std::string> MissingFFmpegFunctions() {
    const detail::FFmpegApi* api = detail::FFmpeg();
    const detail::FFmpegApi none;
    const detail::FFmpegApi& table = api ? *api : none;
    std::vector<std::string> missing;
#define ENGINE_FFMPEG_CHECK(name) \
    if (!table.name) missing.push_back(#name);
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_CHECK)
#undef ENGINE_FFMPEG_CHECK
    return missing;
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
    detail::StartLoadingFFmpeg();
}

std::vector<std::string> MixerLibraryFiles() {
    return detail::MixerLibraryFiles();
}

std::vector<std::string> MissingMixerFunctions() {
    const detail::MixerApi* api = detail::Mixer();
    const detail::MixerApi none;
    const detail::MixerApi& table = api ? *api : none;
    std::vector<std::string> missing;
#define ENGINE_MIXER_CHECK(name) \
    if (!table.name) missing.push_back(#name);
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_CHECK)
#undef ENGINE_MIXER_CHECK
    return missing;
}

void ReloadMixer(std::vector<std::string> files) {
    detail::ReloadMixerForTesting(std::move(files));
}

}  // namespace engine::hooks
