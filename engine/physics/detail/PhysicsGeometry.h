// Engine internals of 2D physics: plane geometry used to turn collider
// outlines into the convex pieces the physics library takes, and to answer
// point queries without it. Pure functions on plain vectors; no Box2D here.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::detail {

/// Largest number of vertices of one convex piece (the physics library's limit).
constexpr int MaxConvexVertices = 8;

/// Twice the signed area of a closed outline (> 0 when counter-clockwise).
float SignedArea2(const std::vector<Vector2>& outline);

/// Removes repeated points (closer than `weld`) and points on a straight line
/// between their neighbours; the outline is closed (last joins first).
std::vector<Vector2> CleanOutline(const std::vector<Vector2>& outline, float weld);

/// True when two edges of the closed outline cross or touch (other than
/// neighbours sharing their common point).
bool IsSelfIntersecting(const std::vector<Vector2>& outline);

/// True when every turn of the closed outline is to the left (or straight).
bool IsConvexCcw(const std::vector<Vector2>& outline);

/// Splits a simple outline (either winding) into counter-clockwise convex
/// pieces of at most MaxConvexVertices vertices each: ear clipping, then
/// merging neighbouring pieces while they stay convex and small enough.
/// Returns false, with the reason in `error`, when the outline has fewer
/// than three distinct points or crosses itself.
bool DecomposeOutline(const std::vector<Vector2>& outline,
                      std::vector<std::vector<Vector2>>& pieces, std::string& error);

/// Convex hull (counter-clockwise, no collinear points) of the points after
/// welding points closer than `weld`; empty when fewer than three remain or
/// the area is about zero.
std::vector<Vector2> ConvexHull(const std::vector<Vector2>& points, float weld);

/// True when p lies inside or on the border of a counter-clockwise convex piece.
bool ConvexContains(const std::vector<Vector2>& piece, Vector2 p);

}  // namespace engine::detail
