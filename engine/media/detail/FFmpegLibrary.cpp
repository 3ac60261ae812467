#include "engine/media/detail/FFmpegLibrary.h"

#include "engine/platform/detail/LibraryTable.h"

namespace engine::detail {
namespace {

bool Fill(FFmpegApi& api, [[maybe_unused]] const LibraryLoader::Lookup& lookup,
          [[maybe_unused]] std::string& error) {
#ifdef ENGINE_LINKED_MEDIA
    // Linked into the program: the table holds the functions' own addresses.
#define ENGINE_FFMPEG_TAKE(name) api.name = &::name;
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_TAKE)
#undef ENGINE_FFMPEG_TAKE
    return true;
#else
#define ENGINE_FFMPEG_FIND(name) \
    if (!FindFunction(api.name, #name, lookup, error)) return false;
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_FIND)
#undef ENGINE_FFMPEG_FIND
    return true;
#endif
}

LibraryTable<FFmpegApi>& Table() {
    static LibraryTable<FFmpegApi> table("FFmpeg", "no video and no sound", FFmpegLibraryFiles(),
                                         Fill);
    return table;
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
    Table().Start();
}

void HoldFFmpegUntilStarted() {
    Table().HoldUntilStarted();
}

const FFmpegApi* FFmpeg() {
    return Table().Get();
}

bool FFmpegLoaded() {
    return Table().loaded();
}

void ReloadFFmpegForTesting(std::vector<std::string> files) {
    Table().Reload(std::move(files));
}

}  // namespace engine::detail
