/*
 * Keeps rendered strings for reuse and drops those asked for longest ago. CachedText looks the
 * request up in a map; a hit moves its key to the front of the age list, while a miss renders,
 * stores and then evicts from the back until both limits hold. All functions share one static
 * cache without a lock, so calls must not overlap between threads.
 */
#include "engine/render/detail/RenderText.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <tuple>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

namespace {
constexpr size_t MaxEntries = 2048;
constexpr size_t MaxPixels = 16u * 1024u * 1024u;  // 64 MB of RGBA

// Holds everything that CachedText passes to Render; an input left out would let two different
// pictures share an entry.
struct Key {
    uint64_t font;
    int size;
    int wrap;
    int align;
    std::string text;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
        uint64_t h = std::hash<std::string>()(k.text);
        h ^= (k.font * 0x9E3779B97F4A7C15ull) + (static_cast<uint64_t>(k.size) << 16) +
             (static_cast<uint64_t>(k.wrap) << 32) + static_cast<uint64_t>(k.align);
        return static_cast<size_t>(h);
    }
};
struct Entry {
    std::shared_ptr<Texture2D> texture;
    // Place of this key in ages; list iterators stay valid while other nodes come, go or move.
    std::list<Key>::iterator age;
};
struct Cache {
    std::unordered_map<Key, Entry, KeyHash> map;
    std::list<Key> ages;  // most recent first
    size_t pixels = 0;
    uint64_t hits = 0, misses = 0;
};
Cache& C() {
    static Cache c;
    return c;
}
size_t PixelsOf(const std::shared_ptr<Texture2D>& t) {
    return t ? static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) : 0;
}
}  // namespace

std::shared_ptr<Texture2D> CachedText(const Font& font, const std::string& text, int pixelSize,
                                      int wrapWidth, TextAlignment align) {
    Cache& c = C();
    Key key{font.id(), pixelSize, wrapWidth, static_cast<int>(align), text};
    if (auto it = c.map.find(key); it != c.map.end()) {
        ++c.hits;
        c.ages.splice(c.ages.begin(), c.ages, it->second.age);
        return it->second.texture;
    }
    ++c.misses;
    std::shared_ptr<Texture2D> t = font.Render(text, pixelSize, wrapWidth, align);
    // A failed render is not stored, so the next request tries again.
    if (!t) return nullptr;
    // The face draws the same pixels again, so the memory copy goes once the
    // device holds it (a label's text is drawn, not read), and a picture
    // kept here for a text not shown lately holds no memory at all.
    const int w = t->width(), h = t->height();
    // Captures values and not t, which would make the texture keep itself alive.
    t->SetRemake([path = font.path(), text, pixelSize, wrapWidth, align, w, h] {
        const std::shared_ptr<Texture2D> again =
            Font(path).Render(text, pixelSize, wrapWidth, align);
        if (again && again->width() == w && again->height() == h) return again->GetPixels32();
        return std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h));
    });
    // The list takes its copy of the key before the map moves it away.
    c.ages.push_front(key);
    c.map.emplace(std::move(key), Entry{t, c.ages.begin()});
    c.pixels += PixelsOf(t);
    // The newest entry stays even when it alone exceeds MaxPixels.
    while (c.map.size() > 1 && (c.map.size() > MaxEntries || c.pixels > MaxPixels)) {
        auto victim = c.map.find(c.ages.back());
        c.pixels -= PixelsOf(victim->second.texture);
        c.map.erase(victim);
        c.ages.pop_back();
    }
    return t;
}

int QuantizeTextSize(float pixels) {
    // Written as a negation so that NaN also ends here.
    if (!(pixels > 1)) return 1;
    if (pixels <= 32) return static_cast<int>(std::lround(pixels));
    // Steps of 2^(1/12): about 6 % apart.
    const float step = std::round(std::log2(pixels / 32.0f) * 12.0f) / 12.0f;
    // For example, 40 and 41 both round to 4 steps above 32 and give 40.
    return std::clamp(static_cast<int>(std::lround(32.0f * std::exp2(step))), 1, 512);
}

TextCacheStats TextCacheStatistics() {
    const Cache& c = C();
    return {c.hits, c.misses, c.map.size(), c.pixels};
}

void ClearTextCache() {
    Cache& c = C();
    c.map.clear();
    c.ages.clear();
    c.pixels = 0;
}

}  // namespace engine::detail
