/*
 * Forwards the outline geometry calls unchanged to the engine's internal functions.
 */
#include "engine/physics/TestHooks.h"

#include "engine/physics/detail/PhysicsGeometry.h"

namespace engine::hooks {

// The header repeats this constant to avoid including a detail header; the build stops if the two
// differ.
static_assert(MaxConvexVertices == detail::MaxConvexVertices);

float SignedArea2(const std::vector<Vector2>& outline) {
    return detail::SignedArea2(outline);
}

bool IsConvexCcw(const std::vector<Vector2>& outline) {
    return detail::IsConvexCcw(outline);
}

bool DecomposeOutline(const std::vector<Vector2>& outline,
                      std::vector<std::vector<Vector2>>& pieces, std::string& error) {
    return detail::DecomposeOutline(outline, pieces, error);
}

}  // namespace engine::hooks
