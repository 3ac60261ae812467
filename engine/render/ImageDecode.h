// Decoding PNG and JPEG pictures that come from outside the game (the
// network, the data folder) with a bound on their size, on any thread.
//
// The size is read from the file's header before anything is decoded, so a
// small file that claims a huge picture is refused at once instead of
// taking gigabytes and seconds.
//
//     engine::ImageDecodeJob job = engine::ImageDecodeJob::Start(bytes, {512, 512});
//     co_await job;                       // in a routine; the decode runs on a worker thread
//     engine::DecodedImage image = job.Take();
//     if (image.ok()) texture->TakeImage(std::move(image)); else log(image.error);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

/// A decoded picture (pixels bottom row first), or why there is none.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    std::string error;    ///< "" when decoded
    std::string warning;  ///< what the decoder found odd but got past ("" for none)
    bool ok() const { return error.empty(); }
};

/// The width and height a PNG or JPEG file's header announces; false when
/// the bytes are not a PNG or JPEG or the header is cut short.
bool ReadImageSize(const std::vector<uint8_t>& bytes, int& width, int& height);

/// Decodes PNG or JPEG bytes when the header's size is within the bound.
/// Safe on any thread.
DecodedImage DecodeImage(const std::vector<uint8_t>& bytes, ImageBound bound);

/// A decode on a worker thread, awaitable in a routine (co_await job).
/// Copies share the one decode; the worker ends before the last copy goes.
class ImageDecodeJob {
public:
    /// Starts decoding a copy of the bytes.
    static ImageDecodeJob Start(std::vector<uint8_t> bytes, ImageBound bound);
    /// True once the decode has finished.
    bool IsDone() const;
    /// The result (waits for the decode when it is still running); once only.
    DecodedImage Take();

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine
