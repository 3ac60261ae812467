/*
 * Keeps opened font faces for reuse, keyed by file path and pixel size. OpenFace starts SDL2_ttf
 * on demand, looks in the cache and opens the file on a miss; the list holds the use order and the
 * map the handles, so both must change together.
 */
#include "engine/render/detail/SdlFont.h"

#include <list>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Debug.h"

namespace engine::detail {

namespace {
constexpr size_t MaxFaces = 48;
struct FaceCache {
    std::list<std::pair<std::string, int>> order;  // most recent first
    std::map<std::pair<std::string, int>, TTF_Font*> faces;
};
FaceCache& Cache() {
    static FaceCache c;
    return c;
}
}  // namespace

bool EnsureTtf() {
    // A failed start is tried again on the next call; only its error line is limited to one.
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        static bool reported = false;
        if (!reported) Debug::LogError(std::string("Text drawing unavailable: ") + TTF_GetError());
        reported = true;
        return false;
    }
    return true;
}

TTF_Font* OpenFace(const std::string& path, int pixelSize) {
    if (!EnsureTtf()) return nullptr;
    FaceCache& c = Cache();
    auto key = std::make_pair(path, pixelSize);
    if (auto it = c.faces.find(key); it != c.faces.end()) {
        // A hit moves the key to the front, which makes the back the least recently used face.
        c.order.remove(key);
        c.order.push_front(key);
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            Debug::LogError("Cannot open font '" + path + "': " + TTF_GetError());
        return nullptr;
    }
    c.faces[key] = f;
    c.order.push_front(key);
    // The new face is at the front, so eviction from the back cannot close the handle being
    // returned.
    while (c.order.size() > MaxFaces) {
        auto victim = c.order.back();
        c.order.pop_back();
        TTF_CloseFont(c.faces[victim]);
        c.faces.erase(victim);
    }
    return f;
}

void CloseAllFaces() {
    FaceCache& c = Cache();
    for (auto& [k, f] : c.faces) TTF_CloseFont(f);
    c.faces.clear();
    c.order.clear();
}

void ShutdownFonts() {
    // Faces must be closed while SDL2_ttf is still running.
    CloseAllFaces();
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace engine::detail
