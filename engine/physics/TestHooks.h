// Hooks into 2D physics internals for tests: the plane geometry that splits
// collider outlines into the convex pieces the physics library takes. Game
// code has no use for them. They forward to engine internals, so tests never
// include a detail/ header.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::hooks {

/// Largest number of vertices of one convex piece.
inline constexpr int MaxConvexVertices = 8;

/// Twice the signed area of a closed outline (> 0 when counter-clockwise).
float SignedArea2(const std::vector<Vector2>& outline);
/// True when every turn of the closed outline is to the left (or straight).
bool IsConvexCcw(const std::vector<Vector2>& outline);
/// Splits a simple outline into counter-clockwise convex pieces of at most
/// MaxConvexVertices vertices; false, with the reason in `error`, for an
/// outline of fewer than three distinct points or one crossing itself.
bool DecomposeOutline(const std::vector<Vector2>& outline,
                      std::vector<std::vector<Vector2>>& pieces, std::string& error);

}  // namespace engine::hooks
