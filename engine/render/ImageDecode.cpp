#include "engine/render/ImageDecode.h"

#include <SDL_image.h>

#include <atomic>
#include <future>
#include <mutex>
#include <system_error>

#include "engine/render/detail/SdlImage.h"

#if defined(ENGINE_HAS_LIBPNG)
#include <png.h>
#endif

namespace engine {
namespace {

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

bool PngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || !std::equal(Signature, Signature + 8, b.begin())) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    const uint32_t w = BigEndian32(b, 16), h = BigEndian32(b, 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool JpegSize(const std::vector<uint8_t>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        const size_t length = (size_t{b[at + 2]} << 8) | b[at + 3];
        if (length < 2) return false;
        // A start-of-frame segment (any coding but the DHT, JPG and DAC markers)
        // holds precision, height, width.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return false;
            height = (b[at + 5] << 8) | b[at + 6];
            width = (b[at + 7] << 8) | b[at + 8];
            return width > 0 && height > 0;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the data
        at += 2 + length;
    }
    return false;
}

#if defined(ENGINE_HAS_LIBPNG)
// A PNG through libpng's simplified reader, which keeps its warnings for the
// caller (one per picture) instead of printing them. Rows are written bottom
// first, as the engine holds them.
bool DecodePng(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        out.error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    std::vector<Color32> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -stride, nullptr)) {
        out.error = image.message;
        png_image_free(&image);
        return false;
    }
    if (image.warning_or_error & PNG_IMAGE_WARNING) out.warning = image.message;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}
#endif

// SDL_image starts its decoders on first use; that is done once, on the
// thread that starts the first worker, so the workers only decode.
void StartDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

bool ReadImageSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    return PngSize(bytes, width, height) || JpegSize(bytes, width, height);
}

DecodedImage DecodeImage(const std::vector<uint8_t>& bytes, ImageBound bound) {
    DecodedImage out;
    int w = 0, h = 0;
    if (bytes.empty()) {
        out.error = "no bytes";
        return out;
    }
    if (!ReadImageSize(bytes, w, h)) {
        out.error = "not a PNG or JPEG image";
        return out;
    }
    if (w > bound.maxWidth || h > bound.maxHeight) {
        out.error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) +
                    " pixels, more than the " + std::to_string(bound.maxWidth) + "x" +
                    std::to_string(bound.maxHeight) + " allowed";
        return out;
    }
#if defined(ENGINE_HAS_LIBPNG)
    const bool decoded = bytes[0] == 0x89 ? DecodePng(bytes, out)
                                          : detail::DecodeImageBytes(bytes, out.pixels, out.width,
                                                                     out.height, out.error);
#else
    const bool decoded =
        detail::DecodeImageBytes(bytes, out.pixels, out.width, out.height, out.error);
#endif
    if (!decoded) {
        out.pixels.clear();
        if (out.error.empty()) out.error = "the picture cannot be decoded";
        return out;
    }
    // The decoder's own idea of the size must agree with the header's.
    if (out.width > bound.maxWidth || out.height > bound.maxHeight) {
        out = DecodedImage{};
        out.error = "the decoded picture is larger than its header said";
    }
    return out;
}

struct ImageDecodeJob::State {
    std::future<DecodedImage> result;
    std::atomic<bool> done{false};
};

ImageDecodeJob ImageDecodeJob::Start(std::vector<uint8_t> bytes, ImageBound bound) {
    StartDecoders();
    ImageDecodeJob job;
    job._state = std::make_shared<State>();
    State* state = job._state.get();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        // The future's owner (the state) waits for the worker when it goes,
        // so no decode outlives the job.
        state->result = std::async(std::launch::async, [state, bytes, bound] {
            DecodedImage image = DecodeImage(bytes, bound);
            state->done.store(true, std::memory_order_release);
            return image;
        });
        return job;
    } catch (const std::system_error&) {
        // No thread to be had: decoded here instead, below.
    }
#endif
    // A build without threads (or a system out of them) decodes at once;
    // the size bound still keeps that short.
    std::promise<DecodedImage> now;
    now.set_value(DecodeImage(bytes, bound));
    state->result = now.get_future();
    state->done.store(true, std::memory_order_release);
    return job;
}

bool ImageDecodeJob::IsDone() const {
    return !_state || _state->done.load(std::memory_order_acquire);
}

DecodedImage ImageDecodeJob::Take() {
    DecodedImage image;
    if (!_state || !_state->result.valid()) {
        image.error = "no decode";
        return image;
    }
    return _state->result.get();
}

}  // namespace engine
