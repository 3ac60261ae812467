/*
 * Turns SDL events into raw input events and applies them once per frame. BeginFrame drains SDL's
 * queue through HandleSdlEvent, which translates keys, buttons and coordinates with the helpers
 * above it and queues the result, and then ApplyQueuedInput makes the whole queue visible through
 * Input. The window loop can feed HandleSdlEvent as well, and both routes end in the same queue.
 * Mouse and touch positions become bottom-left screen pixels here, before they are queued.
 */
#include "engine/input/InputModule.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/detail/InputState.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

using detail::RawInputEvent;
using Kind = RawInputEvent::Kind;

// The range cases rely on KeyCode keeping A to Z, Alpha0 to Alpha9 and F1 to F12 contiguous and in
// the order SDL uses: SDLK_c is 2 past SDLK_a, so it gives A + 2 = C. Reordering the enum breaks
// this without a compile error. A key with no match gives None, which the caller drops.
KeyCode KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// Uses the button numbers of Input; -1 marks a button the engine does not track, such as the side
// buttons.
int ButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window size in points and in pixels; false when the window is unknown.
bool WindowSizes(Uint32 windowId, int& w, int& h, int& pw, int& ph) {
    // An id of 0 or of a window that no longer exists falls back to the window under the mouse.
    SDL_Window* win = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!win) win = SDL_GetMouseFocus();
    if (!win) return false;
    SDL_GetWindowSize(win, &w, &h);
    SDL_GetWindowSizeInPixels(win, &pw, &ph);
    // The callers divide by or scale with these sizes, so a window without area counts as unknown.
    return w > 0 && h > 0;
}

// Window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
bool MouseToScreen(Uint32 windowId, int x, int y, Vector2& out) {
    int w, h, pw, ph;
    if (!WindowSizes(windowId, w, h, pw, ph)) return false;
    // Pixels per point differ from 1 on high-DPI displays. With a 400x300 window of 800x600
    // pixels, the point (100, 50) becomes (200, 600 - 100) = (200, 500).
    float sx = static_cast<float>(pw) / static_cast<float>(w);
    float sy = static_cast<float>(ph) / static_cast<float>(h);
    out = {static_cast<float>(x) * sx, static_cast<float>(ph) - static_cast<float>(y) * sy};
    return true;
}

// Normalised finger coordinates (0-1, origin top-left) to screen pixels.
bool FingerToScreen(Uint32 windowId, float x, float y, Vector2& out) {
    int w, h, pw, ph;
    if (!WindowSizes(windowId, w, h, pw, ph)) return false;
    // y flips before scaling: 0.25 from the top of a 600 pixel window gives 0.75 * 600 = 450 from
    // the bottom.
    out = {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
    return true;
}

}  // namespace

// Input state is static and outlives the module, so it is cleared at both ends of the module's
// life. Events queued before the module is created are lost.
InputModule::InputModule() {
    Input::Reset();
}

InputModule::~InputModule() {
    Input::Reset();
}

InputModule& InputModule::Instance() {
    if (auto* m = Engine::GetModule<InputModule>()) return *m;
    auto module = std::make_unique<InputModule>();
    // Taken before the move, because the unique_ptr is empty once the engine owns the module.
    InputModule* raw = module.get();
    Engine::AddModule(std::move(module));
    return *raw;
}

// True also covers input events that are dropped on purpose, such as key repeats, unmapped keys or
// positions without a window; false means the event is not input.
bool InputModule::HandleSdlEvent(const SDL_Event& e) {
    RawInputEvent r;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats of a held key would otherwise look like new presses.
            if (e.key.repeat) return true;
            r.key = KeyFromSdl(e.key.keysym.sym);
            if (r.key == KeyCode::None) return true;
            r.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touches
            if (!MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y, r.position)) return true;
            r.kind = Kind::MouseMove;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            r.id = ButtonFromSdl(e.button.button);
            if (r.id < 0) return true;
            if (!MouseToScreen(e.button.windowID, e.button.x, e.button.y, r.position)) return true;
            if (e.type == SDL_MOUSEBUTTONUP) {
                // The release happens where the pointer is: move there first.
                detail::QueueInputEvent({Kind::MouseMove, r.position, {}, 0, KeyCode::None});
                r.kind = Kind::MouseUp;
            } else {
                r.kind = Kind::MouseDown;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A flipped wheel reports its steps negated, so the sign is turned back to keep y > 0
            // as up.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            r.kind = Kind::Scroll;
            r.delta = {e.wheel.preciseX * sign, e.wheel.preciseY * sign};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse comes as mouse
            if (!FingerToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, r.position))
                return true;
            bool up = e.type == SDL_FINGERUP;
            // On a lift this returns the finger's number and also frees it for reuse, so it must
            // run just once per event.
            r.id = detail::FingerIdFor(static_cast<long long>(e.tfinger.fingerId), up);
            if (up) {
                // Moves the finger to its lift point first, as with the mouse release.
                detail::QueueInputEvent({Kind::TouchMove, r.position, {}, r.id, KeyCode::None});
                r.kind = Kind::TouchEnd;
            } else {
                r.kind = e.type == SDL_FINGERDOWN ? Kind::TouchBegin : Kind::TouchMove;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // After focus loss the matching releases may never arrive, so everything held is let
            // go.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            r.kind = Kind::ReleaseAll;
            break;
        default:
            return false;
    }
    detail::QueueInputEvent(r);
    return true;
}

void InputModule::BeginFrame() {
    if (_pumpsSdl && SDL_WasInit(SDL_INIT_VIDEO)) {
        // The window's event watch sees every event as SDL queues it; this
        // empties the queue and keeps the input events.
        Window::PumpEvents();
        SDL_Event events[64];
        int n;
        // SDL_PeepEvents does not pump by itself, hence the call above. It removes events of every
        // type in batches of up to 64 until none are left or it fails; non-input events are
        // discarded here.
        while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
            for (int i = 0; i < n; ++i) HandleSdlEvent(events[i]);
    }
    // Runs last so that events drained above count in this frame, and runs without video too, so
    // simulated input still arrives.
    detail::ApplyQueuedInput();
}

}  // namespace engine
