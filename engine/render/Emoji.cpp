/*
 * Turns an emoji string into a texture of a requested size. Render draws the text at the fixed
 * NativeSize, crops the empty margin, resamples the rest so that its longer side matches
 * pixelSize, and wraps the pixels in a named texture. Failures along the way return null.
 */
#include "engine/render/Emoji.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderPixels.h"
#include "engine/render/detail/SdlFont.h"
#include "engine/render/detail/SdlImage.h"

namespace engine {

namespace {
std::string FindFont() {
    std::vector<std::string> candidates;
    if (!Application::assetsPath().empty())
        candidates.push_back(Application::assetsPath() + "/fonts/NotoColorEmoji.ttf");
    candidates.push_back("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    candidates.push_back("/usr/local/share/fonts/NotoColorEmoji.ttf");
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return "";
}

// The search runs once, on first use, and its result is kept even when nothing was found. The
// assets path must therefore be set before the first call, and a font installed later is noticed
// only after a restart.
const std::string& FontFile() {
    static const std::string path = FindFont();
    return path;
}
}  // namespace

bool Emoji::IsAvailable() {
    return !FontFile().empty();
}
std::string Emoji::fontPath() {
    return FontFile();
}

std::shared_ptr<Texture2D> Emoji::Render(const std::string& utf8, int pixelSize) {
    if (FontFile().empty()) {
        static bool reported = false;
        if (!reported)
            Debug::LogError(
                "Emoji font NotoColorEmoji.ttf not found; install the Debian package "
                "fonts-noto-color-emoji");
        reported = true;
        return nullptr;
    }
    if (utf8.empty()) return nullptr;
    TTF_Font* f = detail::OpenFace(FontFile(), NativeSize);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Debug::LogError("Cannot draw emoji '" + utf8 + "': " + TTF_GetError());
        return nullptr;
    }
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!detail::TakeRenderedPixels(s, "emoji '" + utf8 + "'", pixels, w, h)) return nullptr;
    detail::PixelBox box = detail::OpaqueBounds(pixels, w, h, 0);
    // An empty box has to stop here, because the scale below divides by its longer side.
    if (box.width == 0) {
        Debug::LogError("Emoji '" + utf8 + "' draws nothing in the emoji font");
        return nullptr;
    }
    pixels = detail::Crop(pixels, w, h, box);
    const int size = std::max(1, pixelSize);
    // One factor for both sides keeps the proportions: a 136 x 128 box at size 64 gives k = 0.47
    // and 64 x 60 pixels. A 100 x 1 box at size 32 would round to 0 high, so each side is held to
    // at least 1.
    const float k = static_cast<float>(size) / static_cast<float>(std::max(box.width, box.height));
    const int nw = std::max(1, static_cast<int>(std::lround(box.width * k)));
    const int nh = std::max(1, static_cast<int>(std::lround(box.height * k)));
    auto t = Texture2D::FromPixels(nw, nh, detail::Resample(pixels, box.width, box.height, nw, nh));
    t->SetName("emoji:" + utf8);
    return t;
}

}  // namespace engine
