/*
 * Copies collider shapes by exact runtime type and compares world boxes with depth flattened out.
 * CopyFrom picks a branch from the source's type, and SameKind checks the destination before
 * anything is written.
 */
#include "common/Library/Extensions/Collider2DExtension.h"

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace Library::Extensions::Collider2DExtension {
namespace {

template <class T>
T& SameKind(engine::Collider2D& destination, const char* kind) {
    // The types must match exactly, which makes the static_cast below valid; a class derived from
    // T is rejected too.
    if (typeid(destination) != typeid(T)) {
        throw std::invalid_argument(std::string("Collider2DExtension::CopyFrom: the source is a ") +
                                    kind + " but '" + destination.name() + "' has a " +
                                    destination.TypeName());
    }
    return static_cast<T&>(destination);
}

}  // namespace

void CopyFrom(engine::Collider2D& destination, const engine::Collider2D& source) {
    const std::type_info& kind = typeid(source);
    if (kind == typeid(engine::BoxCollider2D)) {
        SameKind<engine::BoxCollider2D>(destination, "BoxCollider2D")
            .SetSize(static_cast<const engine::BoxCollider2D&>(source).size());
    } else if (kind == typeid(engine::PolygonCollider2D)) {
        auto& to = SameKind<engine::PolygonCollider2D>(destination, "PolygonCollider2D");
        const auto& from = static_cast<const engine::PolygonCollider2D&>(source);
        // Dropping to zero first discards the old paths, so an index skipped below for an empty
        // source path does not keep earlier points.
        to.SetPathCount(0);
        to.SetPathCount(from.pathCount());
        for (int i = 0; i < from.pathCount(); ++i) {
            std::vector<engine::Vector2> path = from.GetPath(i);
            if (!path.empty()) to.SetPath(i, std::move(path));
        }
    } else if (kind == typeid(engine::CircleCollider2D)) {
        SameKind<engine::CircleCollider2D>(destination, "CircleCollider2D")
            .SetRadius(static_cast<const engine::CircleCollider2D&>(source).radius());
    }
    // A source of another kind matches no branch and passes on its offset alone.
    destination.SetOffset(source.offset());
}

bool IsOverlapping(const engine::Collider2D& a, const engine::Collider2D& b) {
    engine::Bounds boxA = a.bounds();
    // Only the local copy is stretched. Flat boxes at z 0 and z 5 would miss each other in depth,
    // but 5 lies within -999 to 999, so x and y decide.
    boxA.min.z = -999;
    boxA.max.z = 999;
    return boxA.Intersects(b.bounds());
}

}  // namespace Library::Extensions::Collider2DExtension
