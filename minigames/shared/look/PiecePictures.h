// Pictures of the jigsaw: a letter or an emoji picture cut into two pieces
// by its pixels along a straight line with a round knob (so the two pieces
// look and fit like jigsaw pieces), its dotted outline, and the whole
// picture. Everything is made from the picture's pixels once, when the
// jigsaw templates are built.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace content::pieces {

/// Where a picture is cut in two.
struct Cut {
    /// True: a horizontal line (first piece above, second below); false: a
    /// vertical line (first piece left, second right).
    bool horizontal = true;
    /// Where the line crosses the drawn part of the picture, as a fraction
    /// of its height (horizontal) or width (vertical) from the bottom or left.
    float at = 0.5f;
    /// Where the knob sits along the line, as a fraction of the drawn part's
    /// width (horizontal) or height (vertical) from the left or bottom.
    float knobAlong = 0.5f;
    /// True: the first piece carries the knob into the second; false: the other way.
    bool knobOnFirst = true;
};

/// One piece of a cut picture.
struct Piece {
    /// The piece's pixels, trimmed, pivot at its centre.
    std::shared_ptr<engine::Sprite> sprite;
    /// Where the piece's pivot lies from the whole picture's centre, world units.
    engine::Vector2 offset;
    /// Number of drawn pixels in the piece.
    int pixels = 0;
};

/// The box of the drawn pixels (alpha above the threshold), pixels; a zero
/// box when nothing is drawn.
engine::Rect DrawnBox(const engine::Texture2D& picture, uint8_t alphaThreshold = 16);

/// A white-coverage picture (text) filled with the colour, with a darker
/// rim of rimPixels along its edge.
std::shared_ptr<engine::Texture2D> Colourise(const engine::Texture2D& coverage, engine::Color fill,
                                             engine::Color rim, int rimPixels = 4);

/// Which piece (0 or 1) the pixel (x, y) of a picture whose drawn box is
/// `box` belongs to under the cut.
int SideOf(const Cut& cut, const engine::Rect& box, float x, float y);

/// The picture cut in two; each piece darkens a thin seam where it meets
/// the other, and is trimmed to its own pixels. pixelsPerUnit sets the
/// pieces' world size.
std::array<Piece, 2> CutInTwo(const engine::Texture2D& picture, const Cut& cut,
                              float pixelsPerUnit);

/// The picture's outline as a dashed line of the colour over a faint fill,
/// the same size as the picture, pivot at its centre.
std::shared_ptr<engine::Sprite> DottedOutline(const engine::Texture2D& picture,
                                              engine::Color colour, float pixelsPerUnit);

/// The whole picture as a sprite, pivot at its centre.
std::shared_ptr<engine::Sprite> Whole(std::shared_ptr<engine::Texture2D> picture,
                                      float pixelsPerUnit);

}  // namespace content::pieces
