// Engine internals: frame-by-frame decoding of a local video file with
// FFmpeg, for VideoPlayer. Game code never includes this.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace engine::detail {

/// One open video file: its first video stream, decoded one frame at a time.
class VideoDecoder {
public:
    /// Opens a local file (only the file protocol is allowed); null with
    /// `error` filled when it is missing or holds no decodable video.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Frame size, pixels.
    int width() const { return _width; }
    int height() const { return _height; }
    /// Length of the stream, seconds (0 when the file does not say).
    double duration() const { return _duration; }
    /// Nominal frames per second (0 when unknown).
    double frameRate() const { return _frameRate; }

    /// Decodes the next frame into the look-ahead slot and gives its time,
    /// seconds from the start. False at the end of the stream, or when the
    /// rest of the file cannot be read (treated as its end).
    bool DecodeNext(double& pts);
    /// Makes the look-ahead frame the one shown.
    void PromoteNext();
    /// Writes the shown frame as RGBA, 4 bytes a pixel, bottom row first,
    /// into width() × height() × 4 bytes. False when there is none.
    bool ConvertShown(uint8_t* rgba);
    /// Goes back to the first frame; false when the file cannot seek.
    bool Rewind();

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> _s;
    int _width = 0;
    int _height = 0;
    double _duration = 0;
    double _frameRate = 0;
};

/// A video file opened on a background thread, its first frame decoded
/// there too, so that opening a file (and waiting for FFmpeg to load) costs
/// the main thread nothing.
class VideoOpening {
public:
    /// What the open gave: the decoder with its first frame in the
    /// look-ahead slot (when it has one), or null and the error.
    struct Result {
        std::unique_ptr<VideoDecoder> decoder;
        std::string error;
        bool hasFirstFrame = false;
        double firstFramePts = 0;  ///< seconds
    };

    /// Starts opening the local file (as VideoDecoder::Open).
    explicit VideoOpening(std::string path);
    /// Waits for an open still running (its result is dropped).
    ~VideoOpening();
    VideoOpening(const VideoOpening&) = delete;
    VideoOpening& operator=(const VideoOpening&) = delete;

    /// True once Take would not wait.
    bool ready() const;
    /// The result, waiting for it if need be; once.
    Result Take();

private:
    std::future<Result> _result;
};

}  // namespace engine::detail
