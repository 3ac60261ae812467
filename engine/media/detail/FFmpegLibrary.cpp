/*
 * Forwards each loading call to one function-local table of FFmpeg pointers, so starting, holding,
 * waiting and reloading all act on the same state.
 */
#include "engine/media/detail/FFmpegLibrary.h"

#include "engine/platform/detail/LibraryTable.h"

namespace engine::detail {
namespace {

ENGINE_LIBRARY_FILL(FFmpegApi, ENGINE_FFMPEG_FUNCTIONS)

LibraryTable<FFmpegApi>& Table() {
    // Built by whichever thread calls first; C++ makes other callers wait until construction ends,
    // so they share one table.
    static LibraryTable<FFmpegApi> table("FFmpeg", "no video and no sound", FFmpegLibraryFiles(),
                                         Fill);
    return table;
}

}  // namespace

// AV_STRINGIFY expands the version macro before quoting it, so a major version of 58 yields
// libavutil.so.58.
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
