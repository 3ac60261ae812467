// The byte layout of a recorded frame's command list (RenderDevice.h): an
// opcode, then its fields, unaligned. Engine internals shared by the
// recorder, its replay and the frame damage check.
//   Target    SDL_Texture* (null: the window)
//   Clip      SDL_Rect
//   NoClip
//   Clear     SDL_Color
//   Geometry  SDL_Texture*, SDL_BlendMode, int vertices, int indices,
//             SDL_Vertex[vertices], int[indices]
//   Work      uint64_t key, WorkEffect (the work itself is kept beside the list)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::detail {

enum class Op : uint32_t { Target, Clip, NoClip, Clear, Geometry, Work };

/// Reads a field and steps past it.
template <class T>
T Take(const unsigned char*& p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

/// A Geometry command's texture and blend mode.
struct GeometryFields {
    SDL_Texture* texture;
    SDL_BlendMode blend;
};

/// Reads a Geometry command after its opcode and steps past it. The arrays
/// are copied out into vertices and indices: the list's bytes carry no
/// alignment, and SDL reads the arrays as typed.
inline GeometryFields TakeGeometry(const unsigned char*& p, std::vector<SDL_Vertex>& vertices,
                                   std::vector<int>& indices) {
    const GeometryFields fields{Take<SDL_Texture*>(p), Take<SDL_BlendMode>(p)};
    vertices.resize(static_cast<size_t>(Take<int>(p)));
    indices.resize(static_cast<size_t>(Take<int>(p)));
    std::memcpy(vertices.data(), p, sizeof(SDL_Vertex) * vertices.size());
    p += sizeof(SDL_Vertex) * vertices.size();
    std::memcpy(indices.data(), p, sizeof(int) * indices.size());
    p += sizeof(int) * indices.size();
    return fields;
}

}  // namespace engine::detail
