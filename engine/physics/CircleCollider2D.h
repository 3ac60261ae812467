// A circular 2D collider centred on the object's pivot plus offset.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle outline; its world radius is `radius` times the larger of the
/// transform's x and y scale.
class CircleCollider2D final : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;

    /// Radius, local units (default 0.5).
    float radius() const { return _radius; }
    /// Sets the radius; negative values are taken as their magnitude.
    void SetRadius(float radius);

    /// Writes the outline's convex pieces, mapped by toSpace.
    void BuildShapes(const Affine2D& toSpace, std::vector<ColliderShape>& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
