// Pictures kept scaled to the size they are drawn at, for SDL's software
// renderer. Its scaled copy cut by a clip rectangle samples the picture at
// other places than the whole copy does (it scales the cut-down rectangle
// afresh), so a picture redrawn within part of the screen would not match
// the pixels around it. A copy at the drawn size, copied one to one, is cut
// exactly; it is also what SDL makes itself, each time, for a filtered copy
// that blends. Kept while used, let go after some frames unused, and when
// the picture's pixels change.
//
// A copy also spares the blending the most it can: a tint is made part of
// its pixels (SDL blends a tinted picture per pixel in plain C, an untinted
// one several times faster), and it knows a rectangle of its pixels that
// are all opaque, which can be copied without blending at all.
//
// Used only by the thread that draws a frame (RenderDevice's replay).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine::detail {

class ScaledCopies {
public:
    /// Frames a copy stays unused before it goes.
    static constexpr uint64_t KeepFrames = 90;
    /// A picture drawn whole (not cut) is worth a copy only up to this many
    /// pixels: a game piece. A large one (a backdrop) would hold memory for
    /// little, as it is drawn whole only when the whole frame is redrawn.
    static constexpr int WholeCopyMaxPixels = 256 * 256;
    /// Frames a copy drawn in a single frame stays unused before it goes.
    static constexpr uint64_t OnceFrames = 10;
    /// Device memory all copies may hold together (the copies used longest
    /// ago make room); a copy larger than all of it (a picture drawn some
    /// four screens large) is not made, and is drawn cut as SDL cuts it.
    static constexpr size_t BudgetBytes = size_t{16} << 20;

    /// Copies smaller than this on either side are not searched for opaque
    /// pixels. Nor are copies until they are drawn in a second frame: a
    /// picture growing or shrinking (a pulse) is drawn at each size once.
    static constexpr int OpaqueSearchSide = 24;

    struct Sized {
        SDL_Texture* texture;
        /// Pixels of the copy that are all fully opaque (empty when none
        /// were looked for or found).
        SDL_Rect opaque;
    };
    /// The part `src` of `picture` scaled to width x height, each pixel's
    /// colour multiplied by `tint` (no blending, alpha as in the picture),
    /// made on first use; its texture is null when it would be too big or
    /// could not be made. When `spare` is set, no copy drawn in the current frame makes
    /// room (the caller can draw without a copy). Leaves the device's
    /// target and clip as they were.
    Sized Get(SDL_Renderer* device, SDL_Texture* picture, const SDL_Rect& src, int width,
              int height, SDL_Color tint, bool spare = false);
    /// The picture's pixels changed or it is gone: its copies go (any thread;
    /// done at the drawing thread's next use).
    void Forget(SDL_Texture* picture);
    /// Ends a frame: copies unused for KeepFrames frames go.
    void EndFrame();
    /// Every copy goes (the device is about to change).
    void Clear();
    /// Device bytes the copies hold.
    size_t bytes() const { return _bytes; }

private:
    struct Copy {
        SDL_Texture* picture;
        SDL_Rect src;
        int width, height;
        SDL_Color tint;
        Sized sized;
        uint64_t made, lastUse;
        bool searched;  // for opaque pixels
    };
    void ApplyForgotten();
    bool MakeRoom(size_t need, bool spare);
    static void FindOpaque(SDL_Renderer* device, Copy& c);
    void Drop(size_t i);
    std::vector<Copy> _copies;
    size_t _bytes = 0;
    uint64_t _frame = 0;
    std::mutex _lock;  // guards _forgotten
    std::vector<SDL_Texture*> _forgotten;
};

/// Draws a copy at d, one to one, with `blend` and faded by `alpha`. Where
/// the copy is opaque and not faded it is copied without blending (blending
/// an opaque pixel gives the pixel itself), and only the edges around that
/// are blended.
void DrawSized(SDL_Renderer* device, const ScaledCopies::Sized& sized, SDL_BlendMode blend,
               Uint8 alpha, const SDL_Rect& d);

/// The copies of the current device.
ScaledCopies& SharedScaledCopies();

}  // namespace engine::detail
