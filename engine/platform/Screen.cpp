/*
 * Keeps the size, safe area and dots per inch of the drawing area in file-level variables. With a
 * visible window open, SetResolution asks Window for the new size and the result comes back
 * through ReportSize; otherwise it stores the size itself. Full-screen calls pass straight through
 * to Window.
 */
#include "engine/platform/Screen.h"

#include "engine/platform/Window.h"

namespace engine {

namespace {
constexpr int DefaultWidth = 1280;
constexpr int DefaultHeight = 720;
int g_width = DefaultWidth;
int g_height = DefaultHeight;
bool g_safeOverride = false;
Rect g_safe{};
float g_dpi = 96;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

// Built from the current size when no override is set, so it follows every resize.
Rect Screen::safeArea() {
    if (g_safeOverride) return g_safe;
    return Rect{0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

float Screen::dpi() {
    return g_dpi;
}
bool Screen::fullScreen() {
    return Window::fullScreen();
}

void Screen::SetResolution(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (Window::isOpen() && !Window::headless()) {
        Window::SetSize(width, height);
        return;  // the window reports its new size (it may differ, e.g. full screen)
    }
    g_width = width;
    g_height = height;
}

void Screen::SetFullScreen(bool on) {
    Window::SetFullScreen(on);
}

void Screen::SetSafeArea(Rect area) {
    g_safeOverride = true;
    g_safe = area;
}

void Screen::ResetSafeArea() {
    g_safeOverride = false;
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0) g_dpi = dpi;
}

// Each dimension is taken on its own: 0 or less leaves the old value, so the stored size stays at
// least 1 x 1.
void Screen::ReportSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}

void Screen::Reset() {
    g_width = DefaultWidth;
    g_height = DefaultHeight;
    g_safeOverride = false;
    g_dpi = 96;
}

}  // namespace engine
