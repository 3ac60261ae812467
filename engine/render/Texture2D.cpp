/*
 * Keeps a picture as rows of pixels, bottom row first, and marks its device copy stale whenever
 * they change. The pixels may be released while a remake function is set; Pixels() then calls that
 * function on the next read. Edits go through Changing() or ChangingArea(), which restore released
 * pixels and drop the remake function, since it would no longer give the edited picture. Loading,
 * reinitialising and reading back a target replace size and pixels together, so both released
 * state and remake function are cleared there.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"
#include "engine/core/PixelStamp.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/RectList.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/SdlImage.h"

namespace engine {

Color32 Color32::From(Color c) {
    SDL_Color s = detail::ToSdlColor(c);
    return Color32{s.r, s.g, s.b, s.a};
}

// The pixel count comes from the base class's clamped _width and _height, not the arguments: 0 x 5
// becomes 1 x 5 with five pixels.
Texture2D::Texture2D(int width, int height, Color fill)
    : Texture(width, height),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32::From(fill)) {
    SetName("Texture2D");
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color fill) {
    return std::make_shared<Texture2D>(width, height, fill);
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height,
                                                 const std::vector<Color32>& pixels) {
    auto t = Create(width, height);
    // On a size mismatch the texture is still returned, showing the fill Create gave it; callers
    // get an error line, not null.
    if (!t->SetPixels32(pixels))
        Debug::LogError("Texture2D::FromPixels: " + std::to_string(pixels.size()) +
                        " pixels given for " + std::to_string(width) + "x" +
                        std::to_string(height));
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Drawn(int width, int height,
                                            std::function<std::vector<Color32>()> draw) {
    // Starting at 1 x 1 and then setting the size avoids allocating the full buffer just to
    // release it: 512 x 512 would take 1 MiB. The function first runs when something asks for the
    // pixels.
    auto t = Create(1, 1);
    t->_width = std::max(1, width);
    t->_height = std::max(1, height);
    t->_remake = std::move(draw);
    t->ReleaseRemakeablePixels();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, ImageBound bound) {
    // A picture file of the allowed size compresses far below this.
    static constexpr size_t MaxFileBytes = 64u * 1024 * 1024;
    FileRead file = ReadRegularFile(path, MaxFileBytes);
    DecodedImage image;
    if (!file.ok())
        image.error = file.missing ? std::string("no such file") : file.error;
    else
        image = DecodeImage(file.bytes, bound);
    if (!image.ok()) {
        Debug::LogError("Cannot load image '" + path + "': " + image.error);
        return nullptr;
    }
    if (!image.warning.empty())
        Debug::LogWarning("Image '" + path + "' decoded with a warning: " + image.warning);
    auto t = std::make_shared<Texture2D>(1, 1);
    t->TakeImage(std::move(image));
    // The name is the file name without folder or extension: "art/coin.png" gives "coin".
    t->SetName(std::filesystem::path(path).stem().string());
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = Create(1, 1, Color::white());
        t->SetName("White");
        t->SetFilterMode(FilterMode::Point);
        return t;
    }();
    return white;
}

const std::vector<Color32>& Texture2D::Pixels() const {
    // _released is set only while _remake holds a function; calling an empty std::function would
    // throw. Code that clears _remake must therefore restore the pixels or clear _released too.
    if (_released) {
        _pixels = _remake();
        _released = false;
        const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
        if (_pixels.size() != count) {
            Debug::LogError("Texture '" + name() + "' was remade with " +
                            std::to_string(_pixels.size()) + " pixels for " +
                            std::to_string(_width) + "x" + std::to_string(_height));
            // Forces the buffer to width * height so that indexing by row stays in range, cutting
            // extra pixels or padding with default ones.
            _pixels.resize(count);
        }
    }
    return _pixels;
}

std::vector<Color32>& Texture2D::Changing() {
    // Must come before _remake is cleared, as released pixels can be restored only through it.
    Pixels();
    _remake = nullptr;
    Apply();
    return _pixels;
}

std::vector<Color32>& Texture2D::ChangingArea(int x, int y, int w, int h) {
    Pixels();
    _remake = nullptr;
    detail::GpuTexture& g = gpu();
    // The first edit since the device copy was current starts a new list of areas. If the whole
    // texture is already stale, dirtyPartial is false and stays so, because a small area must not
    // narrow a pending full update.
    if (!g.dirty) {
        g.dirtyAreas.clear();
        g.dirtyPartial = true;
    }
    if (g.dirtyPartial) detail::AddRect(g.dirtyAreas, SDL_Rect{x, y, w, h}, g.MaxDirtyAreas);
    g.dirty = true;
    PixelStamp::Advance();
    return _pixels;
}

std::vector<Color32>& Texture2D::mutablePixels() {
    return Changing();
}

void Texture2D::SetRemake(std::function<std::vector<Color32>()> remake) {
    // Brings released pixels back through the old function before it is replaced. After a later
    // release the new function is the only source of the picture.
    Pixels();
    _remake = std::move(remake);
}

void Texture2D::ReleaseRemakeablePixels() const {
    if (!_remake || _released) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Color32>().swap(_pixels);
    _released = true;
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // Rows are stored bottom first: in a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::From(c));
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // Checked before Changing(), so a write outside the texture neither drops the remake function
    // nor marks anything stale.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    Changing()[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height)) return false;
    Changing() = pixels;
    return true;
}

void Texture2D::Fill(Color c) {
    std::vector<Color32>& px = Changing();
    std::fill(px.begin(), px.end(), Color32::From(c));
}

void Texture2D::Reinitialize(int width, int height) {
    _width = width < 1 ? 1 : width;
    _height = height < 1 ? 1 : height;
    _remake = nullptr;
    // The old picture is discarded without being remade; leaving this set would make Pixels() call
    // the function just cleared.
    _released = false;
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32{});
    Apply();
}

void Texture2D::Apply() {
    gpu().dirty = true;
    // A full update replaces any list of changed areas gathered so far.
    gpu().dirtyPartial = false;
    PixelStamp::Advance();  // shown pixels may change: an idle screen builds its next frame
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, ImageBound bound) {
    DecodedImage image = DecodeImage(bytes, bound);
    if (!image.ok()) {
        Debug::LogError("Cannot decode image of " + std::to_string(bytes.size()) +
                        " bytes: " + image.error);
        return false;
    }
    // What the decoder got past is said once, here, in the game's own log.
    if (!image.warning.empty())
        Debug::LogWarning("Image of " + std::to_string(bytes.size()) +
                          " bytes decoded with a warning: " + image.warning);
    TakeImage(std::move(image));
    return true;
}

bool Texture2D::TakeImage(DecodedImage&& image) {
    // All checks come before the first assignment, so a refused image leaves the texture as it
    // was.
    if (!image.ok() || image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return false;
    _width = image.width;
    _height = image.height;
    _remake = nullptr;
    _released = false;
    _pixels = std::move(image.pixels);
    Apply();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    std::string error;
    if (!detail::EncodePng(Pixels(), _width, _height, out, error))
        Debug::LogError("PNG encoding of '" + name() + "' failed: " + error);
    return out;
}

bool Texture2D::SavePNG(const std::string& path, std::string* error) const {
    std::string why;
    std::vector<uint8_t> bytes;
    if (!detail::EncodePng(Pixels(), _width, _height, bytes, why))
        why = "PNG encoding failed: " + why;
    else
        detail::WriteFileReplacing(path, bytes, why);
    // An empty message stands for success. A failure goes to the caller's string if one was given,
    // and to the log otherwise.
    if (why.empty()) return true;
    if (error)
        *error = why;
    else
        Debug::LogError("Cannot write '" + path + "': " + why);
    return false;
}

bool Texture2D::ReadPixels(const RenderTexture& source) {
    if (!detail::HasDevice()) return false;
    // A camera's target holds the current state only once the frame is
    // drawn (headless frames are drawn when read).
    if (Renderer* r = Renderer::instance(); r && !detail::Recording()) {
        for (const Camera* cam : Camera::allCameras())
            if (cam->targetTexture().get() == &source) {
                // One frame is enough even when several cameras share the target.
                r->RenderFrame();
                break;
            }
    }
    SDL_Texture* handle = detail::Bind(source);
    if (!handle) return false;
    detail::SharedBatcher().Flush();
    SDL_Renderer* dev = detail::Device();  // waits for the frame that draws the target
    SDL_Texture* previous = SDL_GetRenderTarget(dev);
    SDL_SetRenderTarget(dev, handle);
    // Read into a separate buffer, so a failed read leaves this texture's size and pixels
    // unchanged.
    std::vector<Color32> topDown(static_cast<size_t>(source.width()) *
                                 static_cast<size_t>(source.height()));
    // The last argument is the row length in bytes, four per pixel: 1024 for a target 256 wide.
    int rc = SDL_RenderReadPixels(dev, nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(),
                                  source.width() * 4);
    // Restored before the result is checked, so the failure path also leaves the previous target
    // set.
    SDL_SetRenderTarget(dev, previous);
    if (rc != 0) {
        Debug::LogError(std::string("Reading a render target failed: ") + SDL_GetError());
        return false;
    }
    _width = source.width();
    _height = source.height();
    // SDL delivers the top row first, while this class stores the bottom row first.
    detail::FlipRows(topDown, _width, _height);
    _remake = nullptr;
    _released = false;
    _pixels = std::move(topDown);
    Apply();
    return true;
}

}  // namespace engine
