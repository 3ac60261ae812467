// Colour emoji pictures from the Noto Color Emoji font (Debian package
// fonts-noto-color-emoji). The font holds bitmaps of one fixed size (about
// 109 pixels per em): glyphs are drawn at that size, trimmed to their drawn
// pixels and resampled to the size asked for. Sprite::FromEmoji wraps this
// in a cached sprite; this class is the drawing underneath.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture2D;

/// Emoji glyph drawing (static operations, main thread only).
class Emoji {
public:
    /// Pixels per em of the font's bitmaps.
    static constexpr int NativeSize = 109;
    /// True when the emoji font was found.
    static bool IsAvailable();
    /// The font file in use ("" when missing).
    static std::string fontPath();
    /// The emoji (any UTF-8 text of emoji) drawn in colour, trimmed, its
    /// larger side pixelSize pixels. Null, with one error line, when the font
    /// is missing or the text draws no pixel.
    static std::shared_ptr<Texture2D> Render(const std::string& utf8, int pixelSize);
};

}  // namespace engine
