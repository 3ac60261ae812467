// How much two 2D colliders overlap: the area their outlines share, for
// drop decisions that must tell a piece lying on a slot from one that only
// meets it along an edge.
#pragma once

namespace engine {
class Collider2D;
}  // namespace engine

namespace minigames {

/// The area (world units squared) shared by the outlines of two colliders as
/// their transforms place them now; 0 when they only touch or do not meet.
/// Circles count as 32-sided polygons.
float OverlapArea(const engine::Collider2D& a, const engine::Collider2D& b);

}  // namespace minigames
