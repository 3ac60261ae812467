#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsGeometry.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) {
    _paths.resize(static_cast<size_t>(std::max(0, count)));
    Rebuild();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) return {};
    return _paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) {
        Debug::LogError("PolygonCollider2D on '" + name() + "': path index " +
                        std::to_string(index) + " is negative; nothing set");
        return;
    }
    if (index >= pathCount()) _paths.resize(static_cast<size_t>(index) + 1);
    _paths[static_cast<size_t>(index)] = std::move(points);
    Rebuild();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _paths.clear();
    _paths.push_back(std::move(points));
    Rebuild();
}

void PolygonCollider2D::Rebuild() {
    _pieces.clear();
    for (size_t i = 0; i < _paths.size(); ++i) {
        if (_paths[i].empty()) continue;  // an unused slot
        std::vector<std::vector<Vector2>> pieces;
        std::string error;
        if (!detail::DecomposeOutline(_paths[i], pieces, error)) {
            Debug::LogError("PolygonCollider2D on '" + name() + "': path " + std::to_string(i) +
                            " ignored: " + error);
            continue;
        }
        for (auto& p : pieces) _pieces.push_back(std::move(p));
    }
    OutlineChanged();
}

void PolygonCollider2D::BuildShapes(const Affine2D& m, std::vector<ColliderShape>& out) const {
    bool mirrored = m.a * m.d - m.b * m.c < 0;
    Vector2 o = offset();
    for (const auto& piece : _pieces) {
        ColliderShape s;
        s.points.reserve(piece.size());
        for (Vector2 p : piece) s.points.push_back(m.Apply(p + o));
        if (mirrored) std::reverse(s.points.begin(), s.points.end());
        out.push_back(std::move(s));
    }
}

}  // namespace engine
