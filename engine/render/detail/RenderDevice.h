// The graphics device behind every texture and draw: the SDL renderer of the
// open window, the GPU copies of textures, and the triangle batcher that
// turns the engine's draws into as few SDL_RenderGeometry calls as possible.
// Engine internals; game code never includes this header.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/RenderAtlas.h"
#include "engine/render/detail/RenderWorker.h"

namespace engine {
class Texture;
enum class BlendMode;
}  // namespace engine

namespace engine::detail {

/// A texture's copy on the device. Owned by its Texture; the device keeps a
/// list of all of them so that it can drop every SDL texture before the SDL
/// renderer goes away (SDL frees them with it, which would leave dangling
/// handles behind).
struct GpuTexture {
    GpuTexture();
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// Frees the SDL texture (it is made again on next use).
    void Release();

    SDL_Texture* handle = nullptr;
    int width = 0, height = 0;
    bool target = false;  ///< a render target (rows top-down, as SDL draws them)
    bool dirty = true;    ///< the CPU pixels changed since the last upload
    /// Only dirtyAreas changed (pixels, origin bottom-left) since the last
    /// upload: a texture of its own uploads just those rectangles.
    bool dirtyPartial = false;
    std::vector<SDL_Rect> dirtyAreas;
    /// At most this many rectangles are kept apart (more are joined).
    static constexpr size_t MaxDirtyAreas = 8;
    uint64_t device = 0;     ///< generation of the device the handle belongs to
    AtlasSlot slot;          ///< where it lives in an atlas page (page -1: its own texture)
    bool atlasFull = false;  ///< no atlas room was found: keeps a texture of its own
    uint64_t lastUse = 0;    ///< GpuUseClock when last bound
};

/// Where a texture's pixels are on the device: a texture and the part of
/// it that holds them (the whole of it, or a rectangle of an atlas page).
/// Device textures hold their rows top row first, as SDL and the screen do
/// (pictures are turned over on upload), so an upright picture is drawn
/// without a flip: SDL's software renderer copies a flipped rectangle
/// through two temporary pictures of its size.
struct GpuRegion {
    SDL_Texture* handle = nullptr;
    float u0 = 0, v0 = 0, du = 1, dv = 1;  ///< device coordinates = u0 + u * du, v0 + (1 - v) * dv
    /// Device texture coordinates of a texture coordinate (bottom-left origin).
    SDL_FPoint Map(float u, float v) const { return SDL_FPoint{u0 + u * du, v0 + (1.0f - v) * dv}; }
};

/// True when a window and its renderer are open (never waits).
bool HasDevice();
/// The SDL renderer everything draws with, or null when no window is open;
/// waits for the render worker first (WaitForDevice), so that the caller
/// may talk to it.
SDL_Renderer* Device();
/// Makes the device the caller's: on the main thread, hands a queued frame
/// over and waits until the render worker has drawn and shown it. Call
/// before any SDL call on the renderer, its textures or the window surface
/// (SDL's renderer is not thread-safe: one thread at a time talks to it).
/// Returns at once while the caller is itself drawing a queued frame.
void WaitForDevice();
/// Destroys an SDL texture of the current device, once no frame that is
/// queued or in flight can name it.
void DestroyTexture(SDL_Texture* texture);
/// Generation of the current device (changes whenever a device is set).
uint64_t DeviceGeneration();
/// Frames the device drew or showed so far (queued ones count once drawn;
/// read it after WaitForDevice).
uint64_t DeviceFrames();
/// Installs the renderer of a newly opened window (null: the window closed;
/// every GPU texture is released first).
void SetDevice(SDL_Renderer* renderer);
/// Releases every GPU texture (before the renderer is destroyed).
void ReleaseAllGpuTextures();
/// Counts frames for the idle release below (the renderer steps it once a built frame).
void StepGpuUseClock();
/// Device copies of pictures (not render targets) not bound for more than
/// `frames` steps of the clock are let go: a picture made for an earlier
/// screen or letter keeps no device memory while nothing draws it, and is
/// uploaded again (remade first, if it let its pixels go) when drawn. Returns
/// the bytes let go.
size_t ReleaseUnusedGpuTextures(uint64_t frames);

/// The SDL texture of a texture of its own on the current device (render
/// targets, large pictures), uploading its pixels when they changed; null
/// when there is no device or the upload failed. Pictures that may live in
/// an atlas are bound with BindRegion, and are moved out of it here.
SDL_Texture* Bind(const Texture& texture);
/// The device texture and region of a texture, uploading when needed (small
/// pictures go to an atlas page); handle null without a device.
GpuRegion BindRegion(const Texture& texture);

/// The SDL blend mode of an engine blend mode (custom modes are composed once).
SDL_BlendMode ToSdl(BlendMode mode);

/// An SDL colour from an engine colour (clamped, rounded).
inline SDL_Color ToSdlColor(Color c) {
    auto q = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return SDL_Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

/// Componentwise product of two colours.
inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Device drawing state and commands. Outside a recording each call goes to
/// the SDL renderer at once; while the renderer module records a frame the
/// calls (and the batcher's geometry) are written into a command list
/// instead, which is compared with the last frame drawn and replayed only
/// when it differs. Drawing code uses these in place of the SDL calls so
/// that it works the same in both modes.
/// Makes the texture (null: the window) the target of what follows.
void SetTarget(SDL_Texture* target);
/// The current target (null: the window).
SDL_Texture* CurrentTarget();
/// Limits drawing to the rectangle (null: no limit).
void SetClip(const SDL_Rect* rect);
/// True, with the rectangle, when drawing is limited.
bool GetClip(SDL_Rect* rect);
/// Fills the whole current target with the colour (no blending).
void ClearTarget(SDL_Color colour);
/// Runs work that talks to the device itself (reading pixels back) in its
/// place among the commands: at once, or when a recorded frame is replayed.
/// key stands for the work in the comparison of frames (what it reads is
/// drawn by the commands before it). effect says what it draws into and
/// reads, for the frame damage check (unknown: the frame is redrawn whole);
/// work that draws into the screen while a frame is redrawn in part keeps
/// to ReplayAreas.
struct WorkEffect {
    SDL_Texture* into = nullptr;                 ///< the target it draws into (null: unknown)
    SDL_Rect area{0, 0, 0, 0};                   ///< the part of it it may change
    SDL_Texture* reads[2] = {nullptr, nullptr};  ///< textures whose pixels it reads
    /// What decides its pixels besides those it reads: equal values over
    /// equal pixels read give equal pixels (it leaves alone where they are
    /// empty, so its area is no part of this).
    uint64_t pixelKey = 0;
};
void RunInOrder(std::function<void()> work, uint64_t key, const WorkEffect& effect = {});
/// While a frame is redrawn in part: the rectangles of the screen being
/// redrawn, to which work drawing into the screen keeps (null otherwise).
const std::vector<SDL_Rect>* ReplayAreas();

/// Starts writing a frame's commands into a fresh list (state: window target, no clip).
void BeginRecording();
/// Stops writing; the list is kept until the next BeginRecording.
void EndRecording();
/// True while a frame is being written.
bool Recording();
/// The commands written by the last recording, as bytes (equal bytes draw equal pixels
/// as long as ContentSerial did not change).
const std::vector<unsigned char>& RecordedCommands();
/// Queues the commands of the last recording as the next frame to draw
/// (they are the queue's from now on; RecordedCommands is empty after
/// this). readBack: a texture the frame draws into whose pixel is read
/// afterwards, which waits for the drawing (headless: nothing else paces it).
/// With `only` (a screen target and rectangles of it), the commands for
/// the screen are drawn only within those rectangles, over what the screen
/// holds from the frame before (FrameDamage.h); commands for other targets
/// are drawn whole, before them.
struct PartialReplay {
    SDL_Texture* screen = nullptr;
    std::vector<SDL_Rect> rects;
};
void QueueReplay(SDL_Texture* readBack, const PartialReplay* only = nullptr);
/// Queues showing the texture in the window, after the queued frame if any;
/// with rects (not empty), only those parts of the window are copied and
/// sent to the display (the window keeps the rest from the last show).
void QueueShow(SDL_Texture* frame, const std::vector<SDL_Rect>* rects = nullptr);

/// The content version of a device texture: it changes whenever the
/// texture's pixels change outside a recorded frame (uploads, immediate
/// drawing, being made or cleared) and when a texture at that address is
/// destroyed, so that a new one there never passes for the old one.
uint64_t TextureVersion(SDL_Texture* texture);
/// Says that the texture's pixels changed (code that changes a texture's
/// pixels behind the engine's back, such as drawing into it after the
/// frame was recorded, calls it so that the screen redraws where it shows).
void TouchTexture(SDL_Texture* texture);
/// Says that only these parts of the texture's pixels changed (device
/// pixels, top row first): the screen redraws only where they show.
void TouchTextureAreas(SDL_Texture* texture, const std::vector<SDL_Rect>& areas);
/// The parts of the texture changed since it had version `since` (into
/// out; empty when it still has it). False when that is not known: it
/// changed whole since, or longer ago than the last few changes.
bool TextureChangesSince(SDL_Texture* texture, uint64_t since, std::vector<SDL_Rect>& out);
/// Draws what is queued: on the render worker when it is wanted and the
/// device is SDL's software renderer (returns at once; the main thread
/// waits for it at its next use of the device), otherwise here and now.
void SubmitQueued();
/// Turns the render worker on or off (off: waits for the frame in flight
/// and ends the thread). An OpenGL device never uses it: its context
/// belongs to the main thread.
void UseRenderWorker(bool on);
/// True when the render worker is wanted.
bool RenderWorkerWanted();
/// True while the render worker draws a frame.
bool RenderWorkerBusy();
/// Frames drawn by the render worker, and the main thread's waits for it.
RenderWorkerStats RenderWorkerStatistics();
/// Makes the render worker start each frame this many seconds late (tests).
void SetRenderWorkerStartDelay(double seconds);
/// Steady-clock seconds when the window first showed a frame (< 0: never).
double FirstShownTime();
/// Bumped whenever device pixels change outside a recorded frame: texture
/// uploads, render targets made or cleared, draws sent at once.
uint64_t ContentSerial();
void BumpContentSerial();

/// False on renderers without composed blend modes (SDL's software renderer).
bool CustomBlendSupported();

/// Counters of the last frames (tests and benchmarks read them).
struct RenderCounters {
    int drawCalls = 0;  ///< SDL_RenderGeometry calls
    int triangles = 0;
    int uploads = 0;  ///< texture uploads
};
RenderCounters& Counters();

/// Collects triangles that share a texture and blend mode and sends them in
/// one SDL_RenderGeometry call. Flush before anything that changes the
/// device state (target, clip rectangle) and at the end of a pass.
class Batcher {
public:
    /// Adds triangles: vertices in target pixels (origin top-left) and
    /// indices into them. texture may be null (plain colour).
    void Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
             const int* indices, int indexCount);
    /// Adds one quad (corners in order: 0 bottom-left, 1 bottom-right,
    /// 2 top-right, 3 top-left in the picture's own orientation).
    void AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex quad[4]);
    /// Sends what is collected.
    void Flush();

private:
    void Switch(SDL_Texture* texture, SDL_BlendMode blend);
    SDL_Texture* _texture = nullptr;
    SDL_BlendMode _blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

/// The batcher shared by every pass of the frame.
Batcher& SharedBatcher();

/// Maps world (or canvas) points to pixels of the render target, origin
/// top-left, plus what the culling test needs.
struct RenderView {
    Affine2D worldToTarget;  ///< world x-y to target pixels
    Rect visibleWorld;       ///< world-space box that covers the target
    int targetWidth = 0, targetHeight = 0;
    /// True when the world box intersects the visible area.
    bool Visible(Vector2 min, Vector2 max) const {
        return max.x >= visibleWorld.x && min.x <= visibleWorld.xMax() && max.y >= visibleWorld.y &&
               min.y <= visibleWorld.yMax();
    }
};

/// Pixels per world unit along the local axes of a transform seen through a
/// view (the square root of the area scale; used to pick text resolutions).
float PixelScale(const Affine2D& localToTarget);

/// Builds an SDL vertex.
inline SDL_Vertex MakeVertex(Vector2 p, SDL_Color c, float u, float v) {
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{u, v}};
}

}  // namespace engine::detail
