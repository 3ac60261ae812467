#include "engine/media/detail/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/media/detail/FFmpegLibrary.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace engine::detail {
namespace {

constexpr int IoBufferSize = 16 * 1024;

std::string AvError(const FFmpegApi* av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av->av_strerror(code, text, sizeof text);
    return text;
}

// Reads the sound from memory instead of a file, so that nothing about the
// name or the bytes can make FFmpeg open another resource.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t position = 0;

    static int Read(void* opaque, uint8_t* buffer, int size) {
        auto* self = static_cast<MemoryReader*>(opaque);
        size_t left = self->bytes.size() - self->position;
        // FFmpeg expects the end of the data as an error code, not as a read of 0 bytes.
        if (left == 0) return AVERROR_EOF;
        size_t n = std::min(left, static_cast<size_t>(size));
        std::memcpy(buffer, self->bytes.data() + self->position, n);
        self->position += n;
        return static_cast<int>(n);
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(opaque);
        const auto size = static_cast<int64_t>(self->bytes.size());
        // FFmpeg may combine this flag with the seek mode, so it is masked off before the switch
        // compares plain modes.
        whence &= ~AVSEEK_FORCE;
        int64_t target;
        switch (whence) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                target = offset;
                break;
            case SEEK_CUR:
                target = static_cast<int64_t>(self->position) + offset;
                break;
            case SEEK_END:
                target = size + offset;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // A target equal to the size is allowed, and the next Read then reports the end. Position
        // thus stays within 0 and the size, which keeps the unsigned subtraction in Read from
        // wrapping.
        if (target < 0 || target > size) return AVERROR(EINVAL);
        self->position = static_cast<size_t>(target);
        return target;
    }
};

// The deleters carry the table whose functions free what it made.
struct IoContextDeleter {
    const FFmpegApi* av = nullptr;
    void operator()(AVIOContext* io) const {
        if (!io) return;
        av->av_freep(&io->buffer);
        av->avio_context_free(&io);
    }
};
struct FormatDeleter {
    const FFmpegApi* av = nullptr;
    void operator()(AVFormatContext* f) const { av->avformat_close_input(&f); }
};
struct CodecDeleter {
    const FFmpegApi* av = nullptr;
    void operator()(AVCodecContext* c) const { av->avcodec_free_context(&c); }
};
struct PacketDeleter {
    const FFmpegApi* av = nullptr;
    void operator()(AVPacket* p) const { av->av_packet_free(&p); }
};
struct FrameDeleter {
    const FFmpegApi* av = nullptr;
    void operator()(AVFrame* f) const { av->av_frame_free(&f); }
};

// The clamp comes first because float samples can overshoot full scale. The factor keeps both ends
// in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
int16_t FromFloat(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

// One sample of channel c, frame i, as a 16-bit value.
int16_t SampleAt(const FFmpegApi* av, const AVFrame& frame, AVSampleFormat format, int channels,
                 int c, int i) {
    const bool planar = av->av_sample_fmt_is_planar(format);
    const uint8_t* base = planar ? frame.extended_data[c] : frame.extended_data[0];
    const size_t index = planar ? static_cast<size_t>(i) : static_cast<size_t>(i) * channels + c;
    switch (av->av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
            return static_cast<int16_t>((static_cast<int>(base[index]) - 128) * 256);
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const int16_t*>(base)[index];
        case AV_SAMPLE_FMT_S32:
            return static_cast<int16_t>(reinterpret_cast<const int32_t*>(base)[index] >> 16);
        case AV_SAMPLE_FMT_S64:
            return static_cast<int16_t>(reinterpret_cast<const int64_t*>(base)[index] >> 48);
        case AV_SAMPLE_FMT_FLT:
            return FromFloat(reinterpret_cast<const float*>(base)[index]);
        case AV_SAMPLE_FMT_DBL:
            return FromFloat(reinterpret_cast<const double*>(base)[index]);
        default:
            return 0;
    }
}

bool Supported(const FFmpegApi* av, AVSampleFormat format) {
    switch (av->av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S64:
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_DBL:
            return true;
        default:
            return false;
    }
}

// An opened sound: the reader over the bytes, the demuxer and the decoder
// of its first audio stream.
struct OpenedAudio {
    explicit OpenedAudio(const FFmpegApi* api)
        : av(api), io(nullptr, {api}), format(nullptr, {api}), decoder(nullptr, {api}) {}
    const FFmpegApi* av;
    MemoryReader reader;
    std::unique_ptr<AVIOContext, IoContextDeleter> io;
    std::unique_ptr<AVFormatContext, FormatDeleter> format;
    std::unique_ptr<AVCodecContext, CodecDeleter> decoder;
    int stream = -1;
};

// Opens the container over the bytes. `findStreamInfo` reads ahead as far as
// needed to learn every stream's parameters (some containers do not say them
// in their header); without it only the header is read.
bool OpenContainer(std::span<const uint8_t> bytes, OpenedAudio& a, bool findStreamInfo,
                   std::string& error) {
    const FFmpegApi* av = a.av;
    if (bytes.empty()) {
        error = "the data is empty";
        return false;
    }
    av->av_log_set_level(AV_LOG_FATAL);  // failures are reported by the engine, once

    a.reader = MemoryReader{bytes};
    auto* ioBuffer = static_cast<uint8_t*>(av->av_malloc(IoBufferSize));
    if (!ioBuffer) {
        error = "out of memory";
        return false;
    }
    a.io.reset(av->avio_alloc_context(ioBuffer, IoBufferSize, 0, &a.reader, &MemoryReader::Read,
                                      nullptr, &MemoryReader::Seek));
    if (!a.io) {
        av->av_free(ioBuffer);
        error = "out of memory";
        return false;
    }

    AVFormatContext* rawFormat = av->avformat_alloc_context();
    if (!rawFormat) {
        error = "out of memory";
        return false;
    }
    rawFormat->pb = a.io.get();
    rawFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // avformat_open_input frees the context itself when it fails.
    if (int rc = av->avformat_open_input(&rawFormat, nullptr, nullptr, nullptr); rc < 0) {
        error = "not a sound file (" + AvError(av, rc) + ")";
        return false;
    }
    a.format.reset(rawFormat);
    if (findStreamInfo) {
        if (int rc = av->avformat_find_stream_info(a.format.get(), nullptr); rc < 0) {
            error = "unreadable stream (" + AvError(av, rc) + ")";
            return false;
        }
    }
    return true;
}

bool OpenAudio(std::span<const uint8_t> bytes, OpenedAudio& a, std::string& error) {
    if (!OpenContainer(bytes, a, /*findStreamInfo=*/true, error)) return false;
    const FFmpegApi* av = a.av;
    const AVCodec* codec = nullptr;
    a.stream = av->av_find_best_stream(a.format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (a.stream < 0 || !codec) {
        error = "no audio stream";
        return false;
    }
    a.decoder.reset(av->avcodec_alloc_context3(codec));
    if (!a.decoder || av->avcodec_parameters_to_context(
                          a.decoder.get(), a.format->streams[a.stream]->codecpar) < 0) {
        error = "cannot set up the decoder";
        return false;
    }
    if (int rc = av->avcodec_open2(a.decoder.get(), codec, nullptr); rc < 0) {
        error =
            "cannot open the " + std::string(codec->name) + " decoder (" + AvError(av, rc) + ")";
        return false;
    }
    return true;
}

// What a stream's own parameters say of its length.
enum class StreamLength { Known, Missing, TooLong };

// The format and length of an audio stream from its parameters alone
// (`out` filled when Known).
StreamLength LengthOf(const AVStream& s, double maxSeconds, AudioInfo& out) {
    const AVCodecParameters& p = *s.codecpar;
    if (s.duration == AV_NOPTS_VALUE || s.duration <= 0 || p.sample_rate <= 0 ||
        p.ch_layout.nb_channels <= 0 || s.time_base.num <= 0 || s.time_base.den <= 0)
        return StreamLength::Missing;
    const double seconds = static_cast<double>(s.duration) * s.time_base.num / s.time_base.den;
    if (seconds > maxSeconds) return StreamLength::TooLong;
    out.channels = p.ch_layout.nb_channels;
    out.frequency = p.sample_rate;
    out.frames = static_cast<int64_t>(std::llround(
        static_cast<double>(s.duration) * s.time_base.num * p.sample_rate / s.time_base.den));
    return out.frames > 0 ? StreamLength::Known : StreamLength::Missing;
}

// The format and length of the first audio stream as its container's header
// gives them (an OGG file says all of it), without reading on or opening a
// decoder; Missing when the header leaves any of it out.
StreamLength HeaderInfo(const FFmpegApi* av, std::span<const uint8_t> bytes, double maxSeconds,
                        AudioInfo& out) {
    OpenedAudio opened(av);
    std::string ignored;
    if (!OpenContainer(bytes, opened, /*findStreamInfo=*/false, ignored))
        return StreamLength::Missing;
    const AVCodec* codec = nullptr;
    const int index =
        av->av_find_best_stream(opened.format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return StreamLength::Missing;
    return LengthOf(*opened.format->streams[index], maxSeconds, out);
}

}  // namespace

bool DecodeAudio(std::span<const uint8_t> bytes, double maxSeconds, DecodedAudio& out,
                 std::string& error) {
    out = {};
    const FFmpegApi* av = FFmpeg();
    if (!av) {
        error = "FFmpeg is not available";
        return false;
    }
    OpenedAudio opened(av);
    if (!OpenAudio(bytes, opened, error)) return false;
    auto& format = opened.format;
    auto& decoder = opened.decoder;
    const int stream = opened.stream;

    std::unique_ptr<AVPacket, PacketDeleter> packet(av->av_packet_alloc(), {av});
    std::unique_ptr<AVFrame, FrameDeleter> frame(av->av_frame_alloc(), {av});
    if (!packet || !frame) {
        error = "out of memory";
        return false;
    }

    // Takes every frame the decoder has ready; false on a decoding error.
    auto drain = [&]() -> bool {
        for (;;) {
            int rc = av->avcodec_receive_frame(decoder.get(), frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) {
                error = "decoding failed (" + AvError(av, rc) + ")";
                return false;
            }
            const auto fmt = static_cast<AVSampleFormat>(frame->format);
            const int channels = frame->ch_layout.nb_channels;
            if (!Supported(av, fmt) || channels <= 0 || frame->sample_rate <= 0) {
                error = "unsupported sample format";
                return false;
            }
            if (out.channels == 0) {
                out.channels = channels;
                out.frequency = frame->sample_rate;
            } else if (channels != out.channels || frame->sample_rate != out.frequency) {
                error = "the sample rate or channel count changes inside the file";
                return false;
            }
            const size_t frames = out.pcm.size() / out.channels + frame->nb_samples;
            if (static_cast<double>(frames) / out.frequency > maxSeconds ||
                frames > static_cast<size_t>(std::numeric_limits<int>::max())) {
                error = "longer than the longest clip allowed";
                return false;
            }
            for (int i = 0; i < frame->nb_samples; ++i)
                for (int c = 0; c < channels; ++c)
                    out.pcm.push_back(SampleAt(av, *frame, fmt, channels, c, i));
            av->av_frame_unref(frame.get());
        }
    };

    for (;;) {
        int rc = av->av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) {
            // A damaged tail: keep what decoded cleanly before it.
            break;
        }
        if (packet->stream_index == stream) {
            int sent = av->avcodec_send_packet(decoder.get(), packet.get());
            av->av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                error = "decoding failed (" + AvError(av, sent) + ")";
                return false;
            }
            if (!drain()) return false;
        } else {
            av->av_packet_unref(packet.get());
        }
    }
    av->avcodec_send_packet(decoder.get(), nullptr);
    if (!drain()) return false;

    if (out.channels == 0 || out.pcm.empty()) {
        error = "the file holds no samples";
        return false;
    }
    // The samples grew by doubling: give back the unused half, which the
    // decoded-sample cache does not count and would otherwise keep.
    out.pcm.shrink_to_fit();
    return true;
}

bool ProbeAudio(std::span<const uint8_t> bytes, double maxSeconds, AudioInfo& out,
                std::string& error) {
    out = {};
    const FFmpegApi* av = FFmpeg();
    if (!av) {
        error = "FFmpeg is not available";
        return false;
    }
    // Most files say everything in their header: loading a clip then costs
    // no decoder set-up (many clips are probed while the game starts).
    StreamLength length = HeaderInfo(av, bytes, maxSeconds, out);
    if (length == StreamLength::Missing) {
        out = {};
        OpenedAudio opened(av);
        if (!OpenAudio(bytes, opened, error)) return false;
        length = LengthOf(*opened.format->streams[opened.stream], maxSeconds, out);
    }
    if (length == StreamLength::Known) return true;
    if (length == StreamLength::TooLong) {
        error = "longer than the longest clip allowed";
        return false;
    }
    out = {};
    // No length in the container: decode once to count the samples.
    DecodedAudio decoded;
    if (!DecodeAudio(bytes, maxSeconds, decoded, error)) return false;
    out.channels = decoded.channels;
    out.frequency = decoded.frequency;
    out.frames = static_cast<int64_t>(decoded.pcm.size() / static_cast<size_t>(decoded.channels));
    return true;
}

}  // namespace engine::detail
