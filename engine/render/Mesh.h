// Meshes: triangles with positions, texture coordinates and colours, drawn by
// a MeshRenderer or immediately with Graphics::DrawMesh. Texture
// coordinates run 0-1 from the texture's bottom-left corner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangle geometry in local units.
class Mesh {
public:
    Mesh() = default;
    /// A shared new mesh.
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

    /// A name for log lines.
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    /// Positions (local units; z is kept but does not change the drawing).
    const std::vector<Vector3>& vertices() const { return _vertices; }
    /// Replaces the positions and recomputes the bounds.
    void SetVertices(std::vector<Vector3> v);
    /// Texture coordinates, one per vertex (or none: all 0, 0).
    const std::vector<Vector2>& uv() const { return _uv; }
    void SetUVs(std::vector<Vector2> uv) { _uv = std::move(uv); }
    /// Vertex colours, one per vertex (or none: all white).
    const std::vector<Color>& colors() const { return _colors; }
    void SetColors(std::vector<Color> c) { _colors = std::move(c); }
    /// Vertex indices, three per triangle, counter-clockwise.
    const std::vector<int>& triangles() const { return _triangles; }
    void SetTriangles(std::vector<int> t) { _triangles = std::move(t); }
    /// Removes everything.
    void Clear();

    /// Box around the vertices (local units).
    Bounds bounds() const { return _bounds; }
    /// Recomputes the bounds (SetVertices does it already).
    void RecalculateBounds();

    /// True when the mesh can be drawn as is: whole triangles, indices in
    /// range, and uv and colour lists empty or one per vertex. why names the fault.
    bool IsValid(std::string* why = nullptr) const;

private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<int> _triangles;
    Bounds _bounds{};
};

}  // namespace engine
