/*
 * Holds the geometry lists and keeps the bounds in step with the positions. The lists are set
 * separately and may disagree in between, so their sizes are checked in IsValid and not in the
 * setters.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    RecalculateBounds();
}

void Mesh::Clear() {
    _vertices.clear();
    _uv.clear();
    _colors.clear();
    _triangles.clear();
    _bounds = {};
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex matters: from zero, a mesh spanning x 5 to 7 would get a box
    // from 0 to 7.
    Vector3 lo = _vertices.front(), hi = lo;
    for (const Vector3& p : _vertices) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    _bounds = {lo, hi};
}

// Stops at the first fault found. A mesh with no vertices and no triangles passes.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [why](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    if (_triangles.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (int i : _triangles)
        if (i < 0 || static_cast<size_t>(i) >= _vertices.size())
            return fail("index " + std::to_string(i) + " is out of range");
    if (!_uv.empty() && _uv.size() != _vertices.size())
        return fail("uv count differs from vertex count");
    if (!_colors.empty() && _colors.size() != _vertices.size())
        return fail("colour count differs from vertex count");
    return true;
}

}  // namespace engine
