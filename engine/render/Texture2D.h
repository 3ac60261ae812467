// A texture whose pixels live in memory: decoded from image files, rendered
// from text and emoji, drawn by code, or read back from a render target.
// Changing pixels marks the GPU copy stale; it is uploaded on the next draw.
// Generated pictures that can be made again (shapes, text, emoji) carry a
// remake and keep no memory copy once uploaded: a reference from
// GetPixels32 holds only until the next frame is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;
struct DecodedImage;

/// The largest picture a decode accepts, in pixels (see ImageDecode.h).
struct ImageBound {
    int maxWidth = 4096;
    int maxHeight = 4096;
};

/// One pixel with four 8-bit channels, in memory order red, green, blue, alpha.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    /// The pixel of a float colour (clamped, rounded).
    static Color32 From(Color c);
    /// The float colour of the pixel.
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

/// A texture with CPU-side pixels (RGBA, 8 bits per channel).
class Texture2D final : public Texture {
public:
    const Texture2D* asTexture2D() const override { return this; }
    /// A texture of width x height pixels filled with fill (transparent by default).
    Texture2D(int width, int height, Color fill = Color::clear());

    /// A new texture (sizes below 1 become 1).
    static std::shared_ptr<Texture2D> Create(int width, int height, Color fill = Color::clear());
    /// A texture from pixels given bottom row first (width * height of them).
    static std::shared_ptr<Texture2D> FromPixels(int width, int height,
                                                 const std::vector<Color32>& pixels);
    /// A texture whose pixels draw makes when first read or uploaded (draw
    /// gives width * height pixels, the same every time; see SetRemake).
    static std::shared_ptr<Texture2D> Drawn(int width, int height,
                                            std::function<std::vector<Color32>()> draw);
    /// Decodes a PNG or JPEG file no larger than the bound; logs an error
    /// naming the file and returns null on failure.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, ImageBound bound = {});
    /// A shared 1x1 opaque white texture (plain-colour drawing).
    static const std::shared_ptr<Texture2D>& White();

    /// Colour of the pixel at (x, y), origin bottom-left; clear outside the texture.
    Color GetPixel(int x, int y) const;
    /// The 8-bit pixel at (x, y); zero outside the texture.
    Color32 GetPixel32(int x, int y) const;
    /// Sets one pixel (ignored outside the texture).
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    /// Every pixel, bottom row first, left to right.
    const std::vector<Color32>& GetPixels32() const { return Pixels(); }
    /// Replaces every pixel (bottom row first); the size must match, else it is refused and false.
    bool SetPixels32(const std::vector<Color32>& pixels);
    /// Fills the whole texture with one colour.
    void Fill(Color c);
    /// Changes the size; the pixels become transparent.
    void Reinitialize(int width, int height);
    /// Uploads the changed pixels on the next draw (changes mark it already;
    /// kept for the familiar "set pixels, then Apply" flow).
    void Apply();

    /// Decodes PNG or JPEG bytes into this texture, taking the image's size.
    /// Returns false (texture unchanged, error logged) when the bytes are not
    /// an image or their header announces a picture beyond the bound (which
    /// is then never decoded).
    bool LoadImage(const std::vector<uint8_t>& bytes, ImageBound bound = {});
    /// Takes a decoded picture's pixels and size (a decode made elsewhere,
    /// e.g. on a worker thread); false and unchanged when it holds none.
    bool TakeImage(DecodedImage&& image);
    /// The pixels encoded as a PNG file (empty on failure).
    std::vector<uint8_t> EncodeToPNG() const;
    /// Writes the pixels as a PNG file, replacing it (flushed to the disk
    /// before it replaces the old file); false on failure, with an error line
    /// or, when error is given, the reason there instead (the caller reports it).
    bool SavePNG(const std::string& path, std::string* error = nullptr) const;

    /// Copies the render target's pixels into this texture, taking its size.
    /// False when there is no graphics device or the target holds nothing.
    bool ReadPixels(const RenderTexture& source);

    /// Pixels, bottom row first (engine internals: text and emoji rendering).
    std::vector<Color32>& mutablePixels();
    /// Pixels, bottom row first, for changes within the rectangle (x, y, w,
    /// h; pixels, origin bottom-left) only: the next upload sends just the
    /// rectangles changed since the last one (a paint stroke on a large
    /// picture). The caller changes no pixel outside it.
    std::vector<Color32>& ChangingArea(int x, int y, int w, int h);

    /// Declares the pixels remade by remake, which gives the same pixels
    /// (this texture's size) every time. Once the device holds them, the
    /// memory copy is let go; reading or uploading again remakes it. Any
    /// change to the pixels ends this.
    void SetRemake(std::function<std::vector<Color32>()> remake);
    /// Lets the memory copy go when it can be remade (engine internals: after an upload).
    void ReleaseRemakeablePixels() const;
    /// True while the memory copy is let go.
    bool pixelsReleased() const { return _released; }

private:
    const std::vector<Color32>& Pixels() const;
    std::vector<Color32>& Changing();

    mutable std::vector<Color32> _pixels;  // bottom row first
    std::function<std::vector<Color32>()> _remake;
    mutable bool _released = false;
};

}  // namespace engine
