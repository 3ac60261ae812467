/*
 * Passes the public request to start loading to FFmpeg's internal loader.
 */
#include "engine/media/MediaLibraries.h"

#include "engine/media/detail/FFmpegLibrary.h"

namespace engine {

void MediaLibraries::StartLoading() {
    detail::StartLoadingFFmpeg();
}

}  // namespace engine
