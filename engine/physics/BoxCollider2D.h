// A rectangular 2D collider centred on the object's pivot plus offset.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A box outline of `size` local units, scaled and turned by the transform.
class BoxCollider2D final : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;

    /// Width and height, local units (default 1 x 1).
    Vector2 size() const { return _size; }
    /// Sets the size; negative values are taken as their magnitude.
    void SetSize(Vector2 size);

    /// Writes the outline's convex pieces, mapped by toSpace.
    void BuildShapes(const Affine2D& toSpace, std::vector<ColliderShape>& out) const override;

private:
    Vector2 _size{1, 1};
};

}  // namespace engine
