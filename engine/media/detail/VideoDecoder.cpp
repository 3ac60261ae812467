/*
 * Plays a local video through FFmpeg's function table, handing its pictures on through two frame
 * slots. Open builds the State; then DecodeNext fills the look-ahead slot, PromoteNext moves that
 * picture to the shown slot, and ConvertShown turns it into RGBA, in that order. DecodeNext keeps
 * track of the end of the file with two flags, which Rewind clears so that decoding can start
 * over. VideoOpening runs Open and the first DecodeNext on another thread and hands the decoder
 * over through a future.
 */
#include "engine/media/detail/VideoDecoder.h"

#include "engine/media/detail/FFmpegLibrary.h"

namespace engine::detail {
namespace {

std::string AvError(const FFmpegApi* av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av->av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the FFmpeg objects of one open file. Open fills it step by step and may return early, so
// the destructor can meet members that are still null; the FFmpeg free functions it calls accept
// that.
struct VideoDecoder::State {
    const FFmpegApi* av = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr;   // look-ahead
    AVFrame* shown = nullptr;  // the frame on screen
    SwsContext* scaler = nullptr;
    int stream = -1;
    // Seconds per timestamp tick: with a time base of 1/12800, 512 ticks are 0.04 s.
    double timeBase = 0;
    // In ticks; subtracted from each stamp so that times count from the start of the stream.
    int64_t startPts = 0;
    bool flushing = false;  // the demuxer ended; draining the decoder
    // Once set, DecodeNext returns false without calling FFmpeg, until Rewind clears it.
    bool ended = false;

    explicit State(const FFmpegApi* api) : av(api) {}
    ~State() {
        av->sws_freeContext(scaler);
        av->av_frame_free(&next);
        av->av_frame_free(&shown);
        av->av_packet_free(&packet);
        av->avcodec_free_context(&codec);
        av->avformat_close_input(&format);
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    const FFmpegApi* av = FFmpeg();
    if (!av) {
        error = "FFmpeg is not available";
        return nullptr;
    }
    av->av_log_set_level(AV_LOG_FATAL);  // failures are reported by the engine, once
    auto s = std::make_unique<State>(av);
    // The "file:" prefix and the whitelist keep FFmpeg to the local file, so
    // that no part of the name can make it open a network or device resource.
    AVDictionary* options = nullptr;
    av->av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string source = "file:" + path;
    int rc = av->avformat_open_input(&s->format, source.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed before the result
    // is checked, on success and failure alike.
    av->av_dict_free(&options);
    if (rc < 0) {
        error = AvError(av, rc);
        return nullptr;
    }
    // An MP4 header gives the video's codec and size: reading on to learn
    // them (which decodes the first pictures once more) is left to files
    // whose header does not.
    const AVCodec* codec = nullptr;
    s->stream = av->av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // The index is tested first: a negative one must not reach streams[].
    if (s->stream < 0 || !codec || s->format->streams[s->stream]->codecpar->width <= 0 ||
        s->format->streams[s->stream]->codecpar->height <= 0) {
        if ((rc = av->avformat_find_stream_info(s->format, nullptr)) < 0) {
            error = "unreadable stream (" + AvError(av, rc) + ")";
            return nullptr;
        }
        // The first search may have set the codec, so it is cleared before searching again among
        // the streams as they are now known.
        codec = nullptr;
        s->stream = av->av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    }
    if (s->stream < 0 || !codec) {
        error = "no video stream";
        return nullptr;
    }
    AVStream* stream = s->format->streams[s->stream];
    s->codec = av->avcodec_alloc_context3(codec);
    if (!s->codec || av->avcodec_parameters_to_context(s->codec, stream->codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    // One decoding thread: a splash-sized video decodes in a few milliseconds a
    // frame, and every extra frame thread holds its own copy of the decoder
    // and of the pictures in flight (megabytes each at 720p).
    s->codec->thread_count = 1;
    if ((rc = av->avcodec_open2(s->codec, codec, nullptr)) < 0) {
        error =
            "cannot open the " + std::string(codec->name) + " decoder (" + AvError(av, rc) + ")";
        return nullptr;
    }
    // The upper bound also keeps the int arithmetic of ConvertShown in range: a row is at most
    // 8192 × 4 = 32768 bytes.
    if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > 8192 ||
        s->codec->height > 8192) {
        error = "unsupported frame size";
        return nullptr;
    }
    s->packet = av->av_packet_alloc();
    s->next = av->av_frame_alloc();
    s->shown = av->av_frame_alloc();
    if (!s->packet || !s->next || !s->shown) {
        error = "out of memory";
        return nullptr;
    }
    s->timeBase = av_q2d(stream->time_base);
    s->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    // The stream's own length, in its ticks, is preferred. The container's is in units of
    // AV_TIME_BASE, so 5000000 there gives 5 s. With neither, the length stays 0.
    double duration = 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        duration = stream->duration * s->timeBase;
    else if (s->format->duration != AV_NOPTS_VALUE && s->format->duration > 0)
        duration = static_cast<double>(s->format->duration) / AV_TIME_BASE;
    AVRational rate = av->av_guess_frame_rate(s->format, stream, nullptr);

    // The constructor is private, so make_unique cannot call it. The move empties `s`; from here
    // on the state is reached through the decoder.
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(s)));
    decoder->_width = decoder->_s->codec->width;
    decoder->_height = decoder->_s->codec->height;
    decoder->_duration = duration;
    decoder->_frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    return decoder;
}

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : _s(std::move(state)) {}

// Defined here because State is complete only in this file, and unique_ptr needs the whole type to
// delete it.
VideoDecoder::~VideoDecoder() = default;

// Asks the decoder for a picture first and feeds it one packet of the video stream each time it
// wants more, until a picture comes out or the stream ends.
bool VideoDecoder::DecodeNext(double& pts) {
    State& s = *_s;
    const FFmpegApi* av = s.av;
    if (s.ended) return false;
    for (;;) {
        // This call first releases whatever `next` held, so a look-ahead frame that was not
        // promoted is lost.
        int rc = av->avcodec_receive_frame(s.codec, s.next);
        if (rc == 0) {
            int64_t stamp = s.next->best_effort_timestamp;
            if (stamp == AV_NOPTS_VALUE) stamp = s.next->pts;
            // With a start of 512, a stamp of 1024 and a time base of 1/12800, this gives 512 /
            // 12800 = 0.04 s. A frame without any stamp gets 0.
            pts = stamp == AV_NOPTS_VALUE ? 0.0 : (stamp - s.startPts) * s.timeBase;
            return true;
        }
        if (rc == AVERROR_EOF || (rc < 0 && rc != AVERROR(EAGAIN))) {
            s.ended = true;
            return false;
        }
        // A draining decoder gets no more input, so a request for more also counts as the end;
        // without this the loop would go back to reading.
        if (s.flushing) {
            s.ended = true;
            return false;
        }
        // The decoder wants more data.
        for (;;) {
            rc = av->av_read_frame(s.format, s.packet);
            if (rc < 0) {
                // End of file, or a damaged rest of the file: drain what is decoded.
                s.flushing = true;
                // A null packet starts the drain: the decoder then gives out the pictures it was
                // still holding back.
                av->avcodec_send_packet(s.codec, nullptr);
                break;
            }
            // Packets of other streams, such as sound, are released and skipped; each packet read
            // must be released before the next one goes into the same object.
            if (s.packet->stream_index != s.stream) {
                av->av_packet_unref(s.packet);
                continue;
            }
            rc = av->avcodec_send_packet(s.codec, s.packet);
            av->av_packet_unref(s.packet);
            // Invalid data costs only this packet, and decoding goes on with the next. Errors
            // other than that and EAGAIN start the drain.
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                s.flushing = true;
                av->avcodec_send_packet(s.codec, nullptr);
            }
            break;
        }
    }
}

// Moves the references without copying pixels and leaves `next` empty. The old shown frame is
// released first, since the move would overwrite its references without freeing them.
void VideoDecoder::PromoteNext() {
    const FFmpegApi* av = _s->av;
    av->av_frame_unref(_s->shown);
    av->av_frame_move_ref(_s->shown, _s->next);
}

bool VideoDecoder::ConvertShown(uint8_t* rgba) {
    State& s = *_s;
    const FFmpegApi* av = s.av;
    AVFrame* f = s.shown;
    // No data means that nothing was promoted yet. A frame whose size differs from the one found
    // at opening is refused, because the caller's buffer is sized by width() and height().
    if (!f->data[0] || f->width != _width || f->height != _height) return false;
    // Reuses the scaler while size and format stay the same, else frees it and makes a new one, so
    // the old pointer must be replaced by the result.
    s.scaler = av->sws_getCachedContext(s.scaler, f->width, f->height,
                                        static_cast<AVPixelFormat>(f->format), _width, _height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) return false;
    // A negative stride from the last row writes the picture bottom row first.
    uint8_t* dst[4] = {rgba + static_cast<size_t>(_height - 1) * _width * 4, nullptr, nullptr,
                       nullptr};
    // For a 4 × 3 picture, rows are 16 bytes and writing starts at byte 32, so the rows land at
    // 32, 16 and 0.
    int dstStride[4] = {-_width * 4, 0, 0, 0};
    return av->sws_scale(s.scaler, f->data, f->linesize, 0, f->height, dst, dstStride) == _height;
}

bool VideoDecoder::Rewind() {
    State& s = *_s;
    const FFmpegApi* av = s.av;
    // Seeks to a key frame at or before the start. If that fails, the second call asks for any
    // position up to 0 in the file as a whole.
    int rc = av->av_seek_frame(s.format, s.stream, s.startPts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) rc = av->avformat_seek_file(s.format, -1, INT64_MIN, 0, 0, 0);
    // A drained decoder takes no packets until it is flushed. The `shown` slot is left alone, so
    // the picture on screen can still be converted.
    av->avcodec_flush_buffers(s.codec);
    s.flushing = false;
    s.ended = false;
    return rc >= 0;
}

// The async policy matters: a deferred task would not run until asked for, and ready() would never
// see it finish.
VideoOpening::VideoOpening(std::string path)
    : _result(std::async(std::launch::async, [path = std::move(path)] {
          Result r;
          r.decoder = VideoDecoder::Open(path, r.error);
          if (r.decoder) r.hasFirstFrame = r.decoder->DecodeNext(r.firstFramePts);
          return r;
      })) {}

VideoOpening::~VideoOpening() {
    if (_result.valid()) _result.wait();
}

bool VideoOpening::ready() const {
    // After Take the future is no longer valid, which counts as ready because Take then answers at
    // once.
    return !_result.valid() ||
           _result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

VideoOpening::Result VideoOpening::Take() {
    // get() empties the future, so a second call gives the "already taken" error.
    return _result.valid() ? _result.get() : Result{nullptr, "already taken", false, 0};
}

}  // namespace engine::detail
