// A few rectangles that together hold a set of changed pixels: a change
// added joins any rectangle it overlaps or touches, and past a limit the
// two rectangles whose joint box adds the fewest pixels are joined. Used
// for what a frame changed of a large picture (paint in several places at
// once is sent to the device, and redrawn on screen, as several small parts
// rather than one box round all of them).
//
// Engine internals.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace engine::detail {

/// Adds r (empty ones are ignored) to rects, keeping at most `most` of them.
void AddRect(std::vector<SDL_Rect>& rects, const SDL_Rect& r, size_t most);

}  // namespace engine::detail
