// Atlas pages: small pictures (emoji, letters, shapes, label texts) share
// large device textures so that consecutive draws of different pictures
// still go to the device as one batch. Each picture gets a rectangle with a
// one-pixel border copied from its edge pixels, so bilinear sampling at the
// edge never picks up a neighbour. Rectangles of released pictures are
// reused; a page whose pictures are all gone starts over. A page is as wide
// as the largest page and only as high as what it holds needs (a power of
// two from 256 rows): it grows, keeping its pictures where they are, when a
// new one does not fit, and gives its memory back when it empties.
// Engine internals.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::detail {

/// A picture's place in a page.
struct AtlasSlot {
    int page = -1;    ///< -1: not in an atlas
    SDL_Rect rect{};  ///< the picture's pixels, without the border
    SDL_Rect cell{};  ///< the whole space taken, border included
};

/// True when a texture of that size and sampling belongs in an atlas.
bool AtlasEligible(const Texture2D& texture);
/// Finds room for a width x height picture; page -1 when there is none.
AtlasSlot AtlasAllocate(SDL_Renderer* device, int width, int height);
/// Gives the slot back.
void AtlasRelease(const AtlasSlot& slot);
/// Copies the picture (with its border) into its slot.
bool AtlasUpload(const AtlasSlot& slot, const Texture2D& texture);
/// The device texture of a page.
SDL_Texture* AtlasPage(int page);
/// Width and height of a page's device texture, pixels (0 x 0 when it has none).
SDL_Point AtlasPageSize(int page);
/// Destroys the textures of pages that grew or emptied while a frame was
/// being recorded (its commands may still name them). Call after the frame.
void AtlasReleaseRetired();
/// Device memory the pages take, bytes.
size_t AtlasBytes();
/// Bytes of the cells (border included) the pictures in the pages take.
size_t AtlasUsedBytes();
/// Destroys every page (the device is going away).
void AtlasReset();
/// Number of pages in use.
int AtlasPageCount();

}  // namespace engine::detail
