// Outlines traced around the opaque pixels of a sprite: the concave shape of
// a letter, a jigsaw piece or a stamp, with its holes, for colliders
// (PolygonCollider2D::SetPathsFromSprite) and outline meshes.
//
// Tracing follows the borders between solid pixels (alpha above the
// threshold) and the rest, so the traced outlines enclose exactly the solid
// pixels; two solid pixels that meet only at a corner belong to separate
// outlines. The outlines are then simplified (Douglas-Peucker) so that no
// point of the pixel border lies farther than `tolerance` pixels from them,
// and specks and pinholes smaller than `minArea` are dropped.
//
// Outer outlines run counter-clockwise, holes clockwise; a set of them reads
// even-odd (see engine/physics/Triangulation.h). Outlines never cross each
// other or themselves; they may touch at single points.
//
// Only sprites of in-memory textures (Texture2D) have pixels to read; the
// outline of any other sprite (a render target's) is its whole rectangle.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Triangulation.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite;

/// How outlines are traced from pixels.
struct OutlineSettings {
    /// A pixel is solid when its alpha is above this, 0-1 (default: half covered).
    float alphaThreshold = 0.5f;
    /// Largest distance of the simplified outline from the pixel border, pixels
    /// (0 keeps every corner of the pixel staircase).
    float tolerance = 1.0f;
    /// Whether holes are traced (false fills them).
    bool holes = true;
    /// Islands and holes of a smaller area are dropped, square pixels.
    float minArea = 4.0f;
};

/// Traces sprites and pixel grids into outlines and outline meshes.
class SpriteOutline {
public:
    /// The outlines of the sprite's solid pixels, in the sprite's local units
    /// (relative to its pivot, pixelsPerUnit pixels per unit), as a
    /// SpriteRenderer at scale 1 shows them. Empty when no pixel is solid.
    static std::vector<std::vector<Vector2>> Trace(const Sprite& sprite,
                                                   const OutlineSettings& settings = {});
    /// The outlines of the solid pixels of a grid given bottom row first
    /// (width * height pixels), in pixels from the grid's bottom-left corner.
    /// Empty when the sizes do not match the pixels.
    static std::vector<std::vector<Vector2>> TracePixels(const std::vector<Color32>& pixels,
                                                         int width, int height,
                                                         const OutlineSettings& settings = {});
    /// The sprite's traced outlines triangulated (holes kept open): vertices
    /// in local units, counter-clockwise triangles.
    static OutlineMesh Mesh(const Sprite& sprite, const OutlineSettings& settings = {});
    /// Texture coordinates (0-1, bottom-left origin) of points given in the sprite's local units.
    static std::vector<Vector2> TextureCoordinates(const Sprite& sprite,
                                                   const std::vector<Vector2>& localPoints);
};

}  // namespace engine
