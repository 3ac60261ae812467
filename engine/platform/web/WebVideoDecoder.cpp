// The web build plays no video (it has no FFmpeg): every open fails at once
// with a clear error, and the scenes that would show one draw live instead.
#ifdef __EMSCRIPTEN__
#include "engine/media/detail/VideoDecoder.h"

namespace engine::detail {

struct VideoDecoder::State {};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : _s(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    error = path + ": video is not part of the web build";
    return nullptr;
}

bool VideoDecoder::DecodeNext(double&) {
    return false;
}
void VideoDecoder::PromoteNext() {}
bool VideoDecoder::ConvertShown(uint8_t*) {
    return false;
}
bool VideoDecoder::Rewind() {
    return false;
}

VideoOpening::VideoOpening(std::string path) {
    std::promise<Result> promise;
    Result result;
    result.decoder = VideoDecoder::Open(path, result.error);
    promise.set_value(std::move(result));
    _result = promise.get_future();
}

VideoOpening::~VideoOpening() = default;

bool VideoOpening::ready() const {
    return true;
}

VideoOpening::Result VideoOpening::Take() {
    return _result.valid() ? _result.get() : Result{nullptr, "taken", false, 0};
}

}  // namespace engine::detail
#endif  // __EMSCRIPTEN__
