// SDL2_ttf handles of fonts, opened per (file, pixel size) and kept in a
// small cache. Engine internals.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace engine::detail {

/// Starts SDL2_ttf once; false (error logged once) when it cannot start.
bool EnsureTtf();
/// The face of the file at the pixel size (null with an error line when the
/// file cannot be opened). The handle stays valid until the cache evicts it,
/// which happens only on a later call, so use it at once.
TTF_Font* OpenFace(const std::string& path, int pixelSize);
/// Closes every cached face.
void CloseAllFaces();
/// Closes every cached face and stops SDL2_ttf (engine shutdown).
void ShutdownFonts();

}  // namespace engine::detail
