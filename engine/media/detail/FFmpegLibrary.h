// Engine internals: the FFmpeg functions the video and audio decoders call,
// as a table of pointers filled at run time. On the desktop the libraries
// are opened by their SONAMEs (the major versions of the headers built
// against, so headers and libraries always match) on a background thread
// that the run loop starts after its first frame (StartLoadingFFmpeg); a
// build that links FFmpeg (ENGINE_LINKED_MEDIA, phones) fills the same table
// from the linked functions. The web build has no FFmpeg (its sound is
// decoded by Ogg Vorbis code of its own and the splash is drawn live): there
// only the loading calls exist, and they do nothing. Game code never
// includes this.
//
//     const FFmpegApi* av = FFmpeg();   // waits for the load
//     if (!av) return false;            // no FFmpeg: one error line was written
//     AVFrame* frame = av->av_frame_alloc();
#pragma once

#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/samplefmt.h>
#include <libavutil/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}
#endif

namespace engine::detail {

#ifndef __EMSCRIPTEN__
// Every FFmpeg function the engine calls, one X(name) each.
#define ENGINE_FFMPEG_FUNCTIONS(X)   \
    X(av_dict_free)                  \
    X(av_dict_set)                   \
    X(av_find_best_stream)           \
    X(av_frame_alloc)                \
    X(av_frame_free)                 \
    X(av_frame_move_ref)             \
    X(av_frame_unref)                \
    X(av_free)                       \
    X(av_freep)                      \
    X(av_get_packed_sample_fmt)      \
    X(av_guess_frame_rate)           \
    X(av_log_set_level)              \
    X(av_malloc)                     \
    X(av_packet_alloc)               \
    X(av_packet_free)                \
    X(av_packet_unref)               \
    X(av_read_frame)                 \
    X(av_sample_fmt_is_planar)       \
    X(av_seek_frame)                 \
    X(av_strerror)                   \
    X(avcodec_alloc_context3)        \
    X(avcodec_flush_buffers)         \
    X(avcodec_free_context)          \
    X(avcodec_open2)                 \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame)         \
    X(avcodec_send_packet)           \
    X(avformat_alloc_context)        \
    X(avformat_close_input)          \
    X(avformat_find_stream_info)     \
    X(avformat_open_input)           \
    X(avformat_seek_file)            \
    X(avio_alloc_context)            \
    X(avio_context_free)             \
    X(sws_freeContext)               \
    X(sws_getCachedContext)          \
    X(sws_scale)

/// The FFmpeg functions, each a pointer of the function's own type.
struct FFmpegApi {
#define ENGINE_FFMPEG_SLOT(name) decltype(&::name) name = nullptr;
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_SLOT)
#undef ENGINE_FFMPEG_SLOT
};

#endif  // __EMSCRIPTEN__

/// The library files opened, in order (empty when FFmpeg is linked).
std::vector<std::string> FFmpegLibraryFiles();
/// Starts loading FFmpeg on a background thread (nothing once started).
void StartLoadingFFmpeg();
/// Until StartLoadingFFmpeg, users on other threads wait for it rather than
/// load FFmpeg themselves (the run loop starts it after its first frame).
void HoldFFmpegUntilStarted();
#ifndef __EMSCRIPTEN__
/// The table, waiting for the load (loading on this thread when nobody
/// started it). Null when FFmpeg cannot be loaded: the first such answer
/// writes one error line, and video and sound then go without it.
const FFmpegApi* FFmpeg();
#endif
/// True once FFmpeg() would return the table without waiting.
bool FFmpegLoaded();
/// Tests: loads FFmpeg from these files from now on (the default list when
/// empty), as a fresh process would; a load in progress finishes first.
void ReloadFFmpegForTesting(std::vector<std::string> files);

}  // namespace engine::detail
