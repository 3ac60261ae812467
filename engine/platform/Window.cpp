#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>  // with SDL's X11 driver: the display connection (Xlib's header)
#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#define ENGINE_X11_PUMP_GATE 1
#endif

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventPumpGate.h"
#include "engine/platform/RunStatistics.h"
#include "engine/platform/Screen.h"
#include "engine/render/detail/RenderDevice.h"

namespace engine {

namespace {
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
bool g_headless = false;
bool g_fullscreen = false;
double g_shownAt = -1;  // steady-clock seconds
RendererKind g_kind = RendererKind::OpenGL;
// Written by the event watch (which may run on a platform thread on phones),
// read on the main thread.
std::atomic<bool> g_quit{false};
std::atomic<bool> g_resized{false};
std::atomic<bool> g_exposed{false};
EventPumpGate g_pumpGate;
#if ENGINE_X11_PUMP_GATE
Display* g_x11 = nullptr;  // the window's display connection, when SDL runs on X11
#endif

int SDLCALL WatchEvents(void*, SDL_Event* e) {
    if (e->type == SDL_QUIT) g_quit = true;
    if (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                       e->window.event == SDL_WINDOWEVENT_RESIZED))
        g_resized = true;
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN ||
         e->window.event == SDL_WINDOWEVENT_RESTORED ||
         e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        g_exposed = true;
    // Whether the player can see the game: hidden or minimised windows and
    // apps sent to the background are not in front.
    if (e->type == SDL_WINDOWEVENT) {
        switch (e->window.event) {
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                Application::SetInFront(false);
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_EXPOSED:
                Application::SetInFront(true);
                break;
            default:
                break;
        }
    }
    if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND)
        Application::SetInFront(false);
    if (e->type == SDL_APP_DIDENTERFOREGROUND) Application::SetInFront(true);
    return 0;
}

void ReportOutputSize() {
    if (!g_renderer) return;
    detail::WaitForDevice();  // the software renderer's size comes from the window surface
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(g_renderer, &w, &h) == 0) Screen::ReportSize(w, h);
}

// SDL chooses its video driver at initialization, so moving between a display and offscreen means
// stopping video and starting it again. With x11 running and headless true, isOffscreen is false,
// the two differ and video restarts; when they agree the running driver stays.
bool VideoReady(bool headless) {
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool isOffscreen = current && std::string(current) == "offscreen";
    if (current && isOffscreen != headless) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("No video: ") + SDL_GetError() +
                        (headless ? "" : " (use --headless where there is no display)"));
        return false;
    }
    return true;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    // Left to itself SDL shows a software-drawn window through an OpenGL
    // texture on X11, which loads the whole GL driver (on a machine without
    // a GPU, Mesa's software rasteriser: some 70 MiB) to copy one picture.
    // The window system's own surface does the same for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// True when the system has a DRM render node, that is a graphics device an
// OpenGL driver can draw on (Linux and the BSDs; elsewhere assumed).
bool HasRenderNode() {
#if defined(__linux__) || defined(__FreeBSD__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}
}  // namespace

bool Window::Open(const WindowOptions& o) {
    detail::WaitForDevice();
    if (g_window && (g_headless != o.headless || g_kind != o.renderer)) Close();
    const int w = o.width < 1 ? 1 : o.width;
    const int h = o.height < 1 ? 1 : o.height;
    if (g_window) {
        if (g_headless) Screen::ReportSize(w, h);
        return true;
    }
    if (!VideoReady(o.headless)) return false;
    const bool software = o.renderer == RendererKind::Software;
#ifdef __EMSCRIPTEN__
    // A page draws with WebGL, which SDL reaches through its OpenGL ES 2
    // renderer, at the device's own pixels (the canvas fills the page and its
    // backing store is that size times the device pixel ratio).
    constexpr bool webPage = true;
    constexpr Uint32 pageFlags = SDL_WINDOW_ALLOW_HIGHDPI;
#else
    constexpr bool webPage = false;
    constexpr Uint32 pageFlags = 0;
#endif
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, software                                     ? "software"
                                        : webPage || Application::isMobilePlatform() ? "opengles2"
                                                                                     : "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags =
        (software ? 0u : static_cast<Uint32>(SDL_WINDOW_OPENGL)) | SDL_WINDOW_RESIZABLE | pageFlags;
    flags |= o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen && !o.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                h, flags);
    if (!g_window) {
        Debug::LogError(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (o.vsync && !o.headless) rflags |= SDL_RENDERER_PRESENTVSYNC;
    g_renderer = software ? SoftwareRenderer(g_window) : SDL_CreateRenderer(g_window, -1, rflags);
    if (!g_renderer) {
        Debug::LogWarning(std::string("No accelerated renderer (") + SDL_GetError() +
                          "); using the software renderer");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        g_renderer = SoftwareRenderer(g_window);
    }
    if (!g_renderer) {
        Debug::LogError(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    g_headless = o.headless;
    g_kind = o.renderer;
    if (!o.headless && std::string(SDL_GetCurrentVideoDriver()) == "offscreen") {
        // SDL falls back to the offscreen driver when no display answers.
        Debug::LogWarning("No display found: the window is not shown (runs as headless)");
        g_headless = true;
    }
    // SDL returns from creating a shown window once the display has mapped it.
    g_shownAt = g_headless ? -1 : SteadyClockSeconds();
    g_fullscreen = o.fullscreen && !g_headless;
    g_quit = false;
    g_resized = false;
    SDL_AddEventWatch(WatchEvents, nullptr);
    detail::SetDevice(g_renderer);
    g_pumpGate.Touch();
#if ENGINE_X11_PUMP_GATE
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    g_x11 = !g_headless && SDL_GetWindowWMInfo(g_window, &info) && info.subsystem == SDL_SYSWM_X11
                ? info.info.x11.display
                : nullptr;
#endif
    if (g_headless) {
        Screen::ReportSize(w, h);
    } else {
        ReportOutputSize();
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(g_window), &ddpi, nullptr, nullptr) == 0 &&
            ddpi > 0)
            Screen::SetDpi(ddpi);
    }
    Debug::Log("Window " + std::to_string(Screen::width()) + "x" +
               std::to_string(Screen::height()) + " on video driver " +
               SDL_GetCurrentVideoDriver() + ", renderer " + rendererName());
    return true;
}

void Window::Close() {
    if (!g_window) return;
    detail::WaitForDevice();
    SDL_DelEventWatch(WatchEvents, nullptr);
    detail::SharedBatcher().Flush();
    detail::SetDevice(nullptr);
    SDL_DestroyRenderer(g_renderer);
    SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_window = nullptr;
    g_fullscreen = false;
    g_pumpGate.Touch();
#if ENGINE_X11_PUMP_GATE
    g_x11 = nullptr;
#endif
}

bool Window::ConsumeExposed() {
    return g_exposed.exchange(false);
}

bool Window::isOpen() {
    return g_window != nullptr;
}
bool Window::headless() {
    return g_window && g_headless;
}

double Window::shownTime() {
    return g_window ? g_shownAt : -1;
}

std::string Window::rendererName() {
    SDL_RendererInfo info;
    if (g_renderer) detail::WaitForDevice();
    if (!g_renderer || SDL_GetRendererInfo(g_renderer, &info) != 0) return "";
    return info.name ? info.name : "";
}

RendererKind Window::PreferredRenderer() {
    if (Application::isMobilePlatform()) return RendererKind::OpenGL;
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string(forced) != "0") return RendererKind::Software;
    return HasRenderNode() ? RendererKind::OpenGL : RendererKind::Software;
}

void Window::SetFullScreen(bool on) {
    if (!g_window || g_headless) return;
    detail::WaitForDevice();
    g_pumpGate.Touch();
    if (SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("Full screen switch failed: ") + SDL_GetError());
        return;
    }
    g_fullscreen = on;
    ReportOutputSize();
}

bool Window::fullScreen() {
    return g_window && g_fullscreen;
}

void Window::SetSize(int width, int height) {
    if (!g_window) return;
    detail::WaitForDevice();  // the software renderer draws into the window's surface
    g_pumpGate.Touch();
    SDL_SetWindowSize(g_window, width < 1 ? 1 : width, height < 1 ? 1 : height);
    if (g_headless)
        Screen::ReportSize(width, height);
    else
        ReportOutputSize();
}

void Window::SetTitle(const std::string& title) {
    if (!g_window) return;
    detail::WaitForDevice();
    g_pumpGate.Touch();
    SDL_SetWindowTitle(g_window, title.c_str());
}

void Window::PumpEvents() {
    // A resize seen here replaces the window surface the software renderer
    // draws into, so the render worker finishes its frame first (and then
    // no other thread uses the display connection).
    detail::WaitForDevice();
#if ENGINE_X11_PUMP_GATE
    // A frame with nothing to read from the display server skips the pump
    // (EventPumpGate.h).
    const uint64_t frames = detail::DeviceFrames();
    if (g_x11 && !g_pumpGate.MustPump(frames) && QLength(g_x11) == 0) {
        pollfd connection{ConnectionNumber(g_x11), POLLIN, 0};
        if (poll(&connection, 1, 0) == 0) {
            g_pumpGate.Skipped();
            return;
        }
    }
    g_pumpGate.Pumped(frames);
#endif
    SDL_PumpEvents();
}

void Window::ProcessPlatformEvents() {
    if (!g_window) return;
    if (g_quit.exchange(false)) Application::Quit();
    // The exchange stands first so that the flag is cleared in headless mode too, where the size
    // is never measured.
    if (g_resized.exchange(false) && !g_headless) ReportOutputSize();
}

}  // namespace engine
