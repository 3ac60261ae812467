// Line art of a letter's object, made from its colour picture (an emoji):
// the picture's silhouette to paint on, and outlines along its edge and
// between its areas of clearly different colour, thick enough for a child
// to colour up to.
#pragma once

#include <string>

#include "content/colouring/ColouringPictures.h"

namespace content::colouring {

/// The object's line art, size pixels square (empty sprites when the
/// picture cannot be drawn).
LineArt ObjectArt(const std::string& name, const std::string& emoji, int size);

}  // namespace content::colouring
