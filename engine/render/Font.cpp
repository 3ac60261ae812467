/*
 * Finds TrueType files, measures text and turns it into textures through SDL2_ttf. A Font keeps
 * just a path and an id; measuring and drawing ask detail::OpenFace for the face at the wanted
 * pixel size on each call, so one Font serves many sizes. Default walks the search folders and
 * hands a matching file to Load, which tries to open the face before it builds the object. Measure
 * falls back on Render when the text needs more than one line.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/SdlFont.h"
#include "engine/render/detail/SdlImage.h"

namespace engine {

namespace {
// The counter is raised before it is returned, so ids start at 1 and 0 is never handed out.
uint64_t NextFontId() {
    static uint64_t next = 0;
    return ++next;
}

const char* FileOf(FontStyle s) {
    switch (s) {
        case FontStyle::Bold:
            return "Andika-Bold.ttf";
        case FontStyle::Italic:
            return "Andika-Italic.ttf";
        case FontStyle::BoldItalic:
            return "Andika-BoldItalic.ttf";
        case FontStyle::Normal:
            break;
    }
    return "Andika-Regular.ttf";
}

// The order is the priority: Default takes the first folder that yields a usable face. An empty
// assets path is left out, since it would turn into "/fonts" at the file system root.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> dirs;
    if (!Application::assetsPath().empty()) dirs.push_back(Application::assetsPath() + "/fonts");
    dirs.push_back("/usr/share/fonts/truetype/andika");
    dirs.push_back("/usr/local/share/fonts/truetype/andika");
    dirs.push_back("/usr/local/share/fonts");
    return dirs;
}
}  // namespace

TextAlignment AlignmentOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlignment::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlignment::Right;
        default:
            return TextAlignment::Center;
    }
}

// Depends on the enum running left to right in rows of three, top row first. MiddleRight is 5: 5 %
// 3 = 2 gives x = 1, and 5 / 3 = 1 gives y = 0.5.
Vector2 AnchorPoint(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

Font::Font(std::string path) : _path(std::move(path)), _id(NextFontId()) {}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Debug::LogError("Font file '" + path + "' does not exist");
        return nullptr;
    }
    // A trial opening at an arbitrary size; the result is only tested, and later calls open the
    // face at their own size.
    if (!detail::OpenFace(path, 16)) return nullptr;
    return std::make_shared<Font>(path);
}

std::string Font::SearchPathText() {
    std::string s;
    for (const std::string& d : SearchFolders()) s += (s.empty() ? "" : ", ") + d;
    return s;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    // Found fonts stay cached and alive per style. A failure is not cached, so a later call
    // searches again, while reported keeps the "not found" line to one per style.
    static std::map<FontStyle, std::shared_ptr<Font>> found;
    static std::map<FontStyle, bool> reported;
    if (auto it = found.find(style); it != found.end()) return it->second;
    for (const std::string& dir : SearchFolders()) {
        std::string candidate = dir + "/" + FileOf(style);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            // A file that exists but does not open does not end the search; the next folder still
            // gets its turn.
            if (auto f = Load(candidate)) return found[style] = f;
        }
    }
    if (!reported[style]) {
        reported[style] = true;
        Debug::LogError(std::string("Font ") + FileOf(style) + " not found in " + SearchPathText() +
                        "; install the Debian package fonts-sil-andika");
    }
    return nullptr;
}

std::string Font::name() const {
    return std::filesystem::path(_path).stem().string();
}

Vector2 Font::Measure(const std::string& text, int pixelSize, int wrapWidth) const {
    if (text.empty()) return {0, 0};
    TTF_Font* f = detail::OpenFace(_path, pixelSize < 1 ? 1 : pixelSize);
    if (!f) return {0, 0};
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, 0};
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Line breaking is left to the real drawing, so the size matches what Render gives, at the
    // cost of creating a texture.
    std::shared_ptr<Texture2D> t = Render(text, pixelSize, wrapWidth);
    return t ? Vector2{static_cast<float>(t->width()), static_cast<float>(t->height())} : Vector2{};
}

int Font::LineHeight(int pixelSize) const {
    TTF_Font* f = detail::OpenFace(_path, pixelSize < 1 ? 1 : pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

std::shared_ptr<Texture2D> Font::Render(const std::string& text, int pixelSize, int wrapWidth,
                                        TextAlignment align) const {
    // Handled before the face is opened, so an empty text succeeds even with an unusable file.
    // Measure reports 0 x 0 for it, not this texture's 1 x 1.
    if (text.empty()) {
        auto t = Texture2D::Create(1, 1);
        t->SetName("text");
        return t;
    }
    TTF_Font* f = detail::OpenFace(_path, pixelSize < 1 ? 1 : pixelSize);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        // SDL_ttf stores the alignment in the face, so it is set before each wrapped drawing
        // instead of relying on what an earlier text left there.
        TTF_SetFontWrappedAlign(f, align == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap width of 0 makes SDL_ttf break at newlines only.
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                           static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!s) {
        Debug::LogError("Cannot draw text '" + text + "' in " + name() + ": " + TTF_GetError());
        return nullptr;
    }
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!detail::TakeRenderedPixels(s, "text '" + text + "'", pixels, w, h)) return nullptr;
    auto t = Texture2D::FromPixels(w, h, pixels);
    t->SetName("text:" + text.substr(0, 16));
    return t;
}

}  // namespace engine
