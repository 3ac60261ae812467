// Fonts: TrueType faces drawn with SDL2_ttf. The game's font is Andika (a
// face made for beginning readers: single-storey a and g), looked up at
// start in the game's assets ("fonts/" under Application::assetsPath()) and
// then in the system font folders of the Debian package fonts-sil-andika.
//
// Text is drawn white with its coverage in alpha; labels tint it with their
// colour when drawing, so a colour change never re-renders the text.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

/// Weight and slant of the default font.
enum class FontStyle { Normal, Bold, Italic, BoldItalic };
/// Horizontal alignment of the lines of a text.
enum class TextAlignment { Left, Center, Right };
/// Where a text sits in its box (or around its position).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
/// The horizontal alignment an anchor implies.
TextAlignment AlignmentOf(TextAnchor anchor);
/// The normalised point of a box an anchor names (0, 0 bottom-left; 1, 1 top-right).
Vector2 AnchorPoint(TextAnchor anchor);

/// A TrueType face. Shared as std::shared_ptr<Font>; main thread only.
class Font {
public:
    /// Opens a TrueType file; null with an error line when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The game's font (Andika) in a style. Null with one error line naming
    /// the Debian package fonts-sil-andika when it is not installed.
    static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);
    /// Folders searched for the default fonts, in order.
    static std::string SearchPathText();

    /// The file it was loaded from.
    const std::string& path() const { return _path; }
    /// The file name without folder and extension.
    std::string name() const;
    /// Identity for caches.
    uint64_t id() const { return _id; }

    /// Size of the text at pixelSize pixels per em: width of the widest line
    /// and height of all lines, pixels. wrapWidth > 0 wraps at that width.
    Vector2 Measure(const std::string& text, int pixelSize, int wrapWidth = 0) const;
    /// Distance between baselines at pixelSize, pixels.
    int LineHeight(int pixelSize) const;
    /// The text drawn white (coverage in alpha) into a new texture; lines
    /// wrap at wrapWidth pixels when it is > 0 and are aligned as given.
    /// An empty text gives a 1 x 1 transparent texture; null only when the
    /// face cannot draw at all.
    std::shared_ptr<Texture2D> Render(const std::string& text, int pixelSize, int wrapWidth = 0,
                                      TextAlignment align = TextAlignment::Left) const;

    explicit Font(std::string path);

private:
    std::string _path;
    uint64_t _id = 0;
};

}  // namespace engine
