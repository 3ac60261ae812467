// The colouring scene's pictures, drawn by code: line-art shapes (a house, a
// fish, a flower, a star) as a white silhouette to paint on and a separate
// picture of their black outlines laid over the paint, plus the brush and
// pattern stamps.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace content::colouring {

/// Side of every line-art picture, pixels.
inline constexpr int PictureSize = 512;

/// One picture: the silhouette the paint goes on and its outlines.
struct LineArt {
    std::string name;
    std::shared_ptr<engine::Sprite> fill;
    std::shared_ptr<engine::Sprite> lines;
};

/// The names of the pictures, in the scene's order.
std::vector<std::string> PictureNames();
/// Every colouring page in order: the four pictures, then "LetterA" to
/// "LetterZ" (the capital and small letter as bubble outlines drawn along
/// the tracing table's strokes).
std::vector<std::string> PageNames();
/// Draws a page (names from PageNames) size pixels square (PictureSize for
/// the page itself, less for its thumbnail); an unknown name gives empty
/// sprites.
LineArt DrawPage(const std::string& name, int size = PictureSize);
/// Draws the named picture (names from PictureNames; an unknown name gives empty sprites).
LineArt DrawPicture(const std::string& name);

/// A round brush stamp with a soft rim, 256 pixels at 50 pixels per unit.
std::shared_ptr<engine::Sprite> BrushStamp();
/// A tile of diagonal stripes and dots for the pattern brush (it repeats).
std::shared_ptr<engine::Sprite> PatternTile();

}  // namespace content::colouring
