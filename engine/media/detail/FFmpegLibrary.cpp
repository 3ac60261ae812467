#include "engine/media/detail/FFmpegLibrary.h"

#include <memory>
#include <mutex>

#include "engine/platform/detail/LibraryLoader.h"

namespace engine::detail {
namespace {

// One load of FFmpeg and the table it fills.
struct LoadedFFmpeg {
    FFmpegApi api;
    LibraryLoader loader;

    explicit LoadedFFmpeg(std::vector<std::string> files)
        : loader("FFmpeg", "no video and no sound", std::move(files),
                 [this](const LibraryLoader::Lookup& lookup, std::string& error) {
                     return Fill(lookup, error);
                 }) {}

    bool Fill([[maybe_unused]] const LibraryLoader::Lookup& lookup, std::string& error) {
#ifdef ENGINE_LINKED_MEDIA
        // Linked into the program: the table holds the functions' own addresses.
#define ENGINE_FFMPEG_TAKE(name) api.name = &::name;
        ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_TAKE)
#undef ENGINE_FFMPEG_TAKE
        (void)error;
        return true;
#else
#define ENGINE_FFMPEG_FIND(name)                                    \
    api.name = reinterpret_cast<decltype(api.name)>(lookup(#name)); \
    if (!api.name) {                                                \
        error = "no function " #name;                               \
        return false;                                               \
    }
        ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_FIND)
#undef ENGINE_FFMPEG_FIND
        return true;
#endif
    }
};

std::mutex g_mutex;
std::shared_ptr<LoadedFFmpeg> g_current;
// Loads replaced by tests stay alive: a table handed out stays valid.
std::vector<std::shared_ptr<LoadedFFmpeg>> g_retired;

std::shared_ptr<LoadedFFmpeg> Current() {
    std::lock_guard lock(g_mutex);
    if (!g_current) g_current = std::make_shared<LoadedFFmpeg>(FFmpegLibraryFiles());
    return g_current;
}

}  // namespace

std::vector<std::string> FFmpegLibraryFiles() {
#ifdef ENGINE_LINKED_MEDIA
    return {};
#else
    // The dependencies first, so that each library finds the ones it needs open.
    return {
        "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
        "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
        "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
        "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    };
#endif
}

void StartLoadingFFmpeg() {
    Current()->loader.Start();
}

void HoldFFmpegUntilStarted() {
    Current()->loader.HoldUntilStarted();
}

const FFmpegApi* FFmpeg() {
    std::shared_ptr<LoadedFFmpeg> loaded = Current();
    return loaded->loader.Wait() ? &loaded->api : nullptr;
}

bool FFmpegLoaded() {
    return Current()->loader.loaded();
}

void ReloadFFmpegForTesting(std::vector<std::string> files) {
    auto fresh =
        std::make_shared<LoadedFFmpeg>(files.empty() ? FFmpegLibraryFiles() : std::move(files));
    std::lock_guard lock(g_mutex);
    if (g_current) g_retired.push_back(std::move(g_current));
    g_current = std::move(fresh);
}

}  // namespace engine::detail
