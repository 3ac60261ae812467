// Image decoding and encoding through SDL2_image, and the pixel conversions
// between SDL surfaces (top row first) and the engine's pixel arrays
// (bottom row first). Engine internals.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::detail {

/// Reverses the row order of a width x height pixel array in place.
void FlipRows(std::vector<Color32>& pixels, int width, int height);
/// The pixels of a surface of any format, bottom row first. False (error set) when
/// the surface cannot be converted.
bool SurfaceToPixels(SDL_Surface* surface, std::vector<Color32>& out, int& width, int& height,
                     std::string& error);
/// The pixels of a glyph surface that SDL2_ttf rendered, bottom row first; the
/// surface is freed. A failed conversion is one error line naming `what`.
bool TakeRenderedPixels(SDL_Surface* surface, const std::string& what, std::vector<Color32>& out,
                        int& width, int& height);
/// Decodes PNG or JPEG bytes (without a size bound: callers go through
/// engine::DecodeImage, which reads the header's size first).
bool DecodeImageBytes(const std::vector<uint8_t>& bytes, std::vector<Color32>& out, int& width,
                      int& height, std::string& error);
/// Encodes pixels (bottom row first) as a PNG file in memory.
bool EncodePng(const std::vector<Color32>& pixels, int width, int height, std::vector<uint8_t>& out,
               std::string& error);
/// Writes bytes to path through a temporary file of its own beside it,
/// flushed to the disk, and a rename, so a reader never sees half a file.
/// False with the system's reason (e.g. "No space left on device") on failure.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error);

}  // namespace engine::detail
