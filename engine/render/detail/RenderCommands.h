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

#include <cstdint>
#include <cstring>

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

}  // namespace engine::detail
