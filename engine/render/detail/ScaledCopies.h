// Pictures kept scaled to the size they are drawn at, for SDL's software
// renderer. Its scaled copy cut by a clip rectangle samples the picture at
// other places than the whole copy does (it scales the cut-down rectangle
// afresh), so a picture redrawn within part of the screen would not match
// the pixels around it. A copy at the drawn size, copied one to one, is cut
// exactly; it is also what SDL makes itself, each time, for a filtered copy
// that blends. Kept while used, let go after some frames unused, and when
// the picture's pixels change.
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
    /// Device memory all copies may hold together (the copies used longest
    /// ago make room); a copy larger than all of it (a picture drawn some
    /// four screens large) is not made, and is drawn cut as SDL cuts it.
    static constexpr size_t BudgetBytes = size_t{16} << 20;

    /// The part `src` of `picture` scaled to width x height (no blending,
    /// no colour change), made on first use; null when it would be too big
    /// or could not be made. Leaves the device's target and clip as they were.
    SDL_Texture* Get(SDL_Renderer* device, SDL_Texture* picture, const SDL_Rect& src, int width,
                     int height);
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
        SDL_Texture* texture;
        uint64_t lastUse;
    };
    void ApplyForgotten();
    void Drop(size_t i);
    std::vector<Copy> _copies;
    size_t _bytes = 0;
    uint64_t _frame = 0;
    std::mutex _lock;  // guards _forgotten
    std::vector<SDL_Texture*> _forgotten;
};

/// The copies of the current device.
ScaledCopies& SharedScaledCopies();

}  // namespace engine::detail
