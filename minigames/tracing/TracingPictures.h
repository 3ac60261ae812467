// Pictures of the tracing game drawn from the stroke table: thick round-
// ended lines (the letter's body, each stroke filled, the finished letter),
// dotted guide lines, arrows and the draggable point. Drawn on the CPU into
// textures, with soft (anti-aliased) edges. Coordinates are letter-space
// units; a picture's sprite has one local unit per letter-space unit and its
// pivot on the letter-space origin, so every picture of a letter lines up
// when placed at the letter's origin.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content::tracing_pictures {

/// Pixels per letter-space unit of the pictures.
inline constexpr float PixelsPerUnit = 36.0f;

/// A line's look: fill colour and half-width, and an outline around it.
struct LineStyle {
    engine::Color fill = engine::Color::white();
    float radius = 0.6f;  ///< half-width of the fill, letter units
    engine::Color outline = engine::Color::clear();
    float outlineWidth = 0;  ///< letter units beyond the fill
};

/// A drawn picture not yet made into a sprite: pixels bottom row first, and
/// the pivot (normalised) on the letter-space origin. Drawing an image
/// touches nothing of the engine, so images may be drawn on worker threads.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<engine::Color32> pixels;
    engine::Vector2 pivot;
    float pixelsPerUnit = PixelsPerUnit;
};
/// The sprite of an image (main thread).
std::shared_ptr<engine::Sprite> ToSprite(const Image& image);

/// Thick lines with round ends and joins (a line of one point is a disc).
Image LinesImage(const std::vector<std::vector<engine::Vector2>>& lines, const LineStyle& style);
std::shared_ptr<engine::Sprite> Lines(const std::vector<std::vector<engine::Vector2>>& lines,
                                      const LineStyle& style);
/// Dots of the radius every `spacing` letter units along the line.
Image DottedLineImage(const std::vector<engine::Vector2>& line, float spacing, float radius,
                      engine::Color colour);
/// An arrow head pointing along +x, `size` letter units long, centred on the origin.
std::shared_ptr<engine::Sprite> Arrow(float size, engine::Color colour);
/// A ball of the radius: a coloured disc in a white ring, with a highlight.
std::shared_ptr<engine::Sprite> Ball(float radius, engine::Color colour);
/// A ring (an end marker) of the radius and line width.
std::shared_ptr<engine::Sprite> Ring(float radius, float width, engine::Color colour);
/// A vertical gradient from bottom to top colour, with soft round spots.
std::shared_ptr<engine::Sprite> Backdrop(engine::Color bottom, engine::Color top,
                                         engine::Color spots);

}  // namespace content::tracing_pictures
