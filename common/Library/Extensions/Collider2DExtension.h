// Helpers on 2D colliders: copying one collider's shape onto another, and a
// 2D overlap test of their world boxes.
#pragma once

#include "engine/physics/Collider2D.h"

namespace Library::Extensions::Collider2DExtension {

/// Copies the shape of source onto destination: the size of a box collider,
/// every path of a polygon collider, the radius of a circle collider (each
/// only when source is exactly that kind), then, for every kind, the offset.
/// Throws std::invalid_argument when source is a box, polygon or circle and
/// destination is not the same kind (nothing is changed then).
void CopyFrom(engine::Collider2D& destination, const engine::Collider2D& source);

/// True when the world boxes of a and b intersect in x and y, borders
/// included. a's box is stretched to z -999 to 999, so any b whose depth lies
/// in that range is compared in 2D.
bool IsOverlapping(const engine::Collider2D& a, const engine::Collider2D& b);

}  // namespace Library::Extensions::Collider2DExtension
