// Which parts of the screen a frame changes. The frame's commands for the
// screen target are split into primitives (a cleared target, a quad, a
// triangle), each with the box of pixels it can touch and a key of all that
// decides those pixels: its texture and the texture's content version, the
// blend mode, the clip rectangle and the vertices. Primitives matched in
// order with the last frame's draw the same pixels there; the boxes of the
// others, in the last frame and in this one, are the damage: the only
// pixels that can differ. They are gathered on a grid of tiles into a few
// rectangles, and redrawing those (every primitive cut to each rectangle)
// over the last frame gives the frame a full redraw would give.
//
// Render targets other than the screen count as changed when their own
// commands differ from the last frame's (or draw without clearing first),
// or a texture or target they sample changed; then every primitive that
// samples them is damage. The layers of masked drawing (targets of the
// screen's size that only work composing into the screen reads, cleared
// first) are compared primitive by primitive like the screen, so a change
// in them damages only where it is. Any content change of a texture (an
// upload, immediate drawing, a new texture at an old address) shows in its
// version, so it damages wherever the texture is drawn. Work whose effect
// is not told makes the frame a whole redraw.
//
// Engine internals (the renderer module uses it; tests check it directly).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

/// The parts of the screen a frame changes.
struct Damage {
    bool full = true;               ///< redraw everything (nothing known, or too much changed)
    std::vector<SDL_Rect> rects;    ///< otherwise: disjoint rectangles (empty: nothing changed)
    bool offscreenTargets = false;  ///< the frame draws into other targets too
    int area() const;               ///< pixels of the rectangles
};

/// Compares each frame's commands with the last one's.
class FrameDamage {
public:
    /// Side of the grid's tiles, pixels.
    static constexpr int Tile = 16;
    /// More than this share of the screen damaged: redraw it whole.
    static constexpr double FullShare = 0.6;
    /// At most this many rectangles (more are joined, those closest first).
    static constexpr int MaxRects = 32;

    using VersionOf = uint64_t (*)(SDL_Texture*);
    /// The parts of a texture changed since a version (TextureChangesSince).
    using ChangesOf = bool (*)(SDL_Texture*, uint64_t since, std::vector<SDL_Rect>& out);

    /// The damage of a frame whose commands (RenderDevice's command list)
    /// draw into `screen`, a width x height target; `version` gives a
    /// texture's content version. With `changes`, a texture changed only in
    /// parts since the last frame damages only where those parts are drawn
    /// on the screen. Remembers the frame for the next call.
    Damage Compare(const std::vector<unsigned char>& commands, SDL_Texture* screen, int width,
                   int height, VersionOf version, ChangesOf changes = nullptr);
    /// The next Compare reports the whole screen.
    void Forget() { _haveLast = false; }

private:
    struct Prim {
        SDL_Rect box;
        uint64_t key;
    };
    // A texture the screen samples: the version it had last frame, and the
    // version its primitives' keys carry (kept while it changes in parts).
    struct Seen {
        uint64_t version = 0, keyVersion = 0;
    };
    std::vector<Prim> _last;
    std::unordered_map<SDL_Texture*, Seen> _seen;
    std::unordered_map<SDL_Texture*, uint64_t> _lastTargets;  // other targets' command keys
    bool _haveLast = false;
    SDL_Texture* _screen = nullptr;
    int _width = 0, _height = 0;
    uint64_t _frames = 0;
};

}  // namespace engine::detail
