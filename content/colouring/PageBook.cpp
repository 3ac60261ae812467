/*
 * Keeps one full-size page open for painting and a strip of small pictures for choosing another.
 * Awake prepares names, small line art and thumbnails, which share one index; BuildStrip and Open
 * rely on them. Clicks on the strip lead to Open or Scroll, while finished strokes and history
 * restores lead to Refresh, which redraws the open page's thumbnail. _current and _page change
 * together in Open, and Refresh uses both to choose between the live paint buffer and a saved
 * file.
 */
#include "content/colouring/PageBook.h"

#include <algorithm>
#include <filesystem>

#include "colouring/ColouringResources.h"
#include "colouring/HistoryController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/SaveLoad.h"
#include "content/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace content::colouring {

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
namespace col = ::colouring;

// Where the open page sits: above the strip, left of the panel (world units).
const engine::Vector3 PagePlace{-1.9f, 1.2f, 0};
constexpr float PageScale = 2.19f;  // 512 pixels at 100 a unit: 11.2 units, 560 screen pixels

// Straight-alpha "over" of one pixel, for thumbnails.
Color32 Over(Color32 dst, Color32 src) {
    // The destination is taken as opaque, so the result is too. Black at alpha 128 over 236 gives
    // (0 * 128 + 236 * 127) / 255 = 117.
    const int a = src.a;
    if (a == 0) return dst;
    auto mix = [a](int s, int d) { return static_cast<uint8_t>((s * a + d * (255 - a)) / 255); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), 255};
}

}  // namespace

void PageBook::Awake() {
    _names = PageNames();
    _small.reserve(_names.size());
    // The small line art is drawn once and kept, because Refresh needs it again after every
    // stroke.
    for (const std::string& n : _names) _small.push_back(DrawPage(n, ThumbSize));
    _thumbs.resize(_names.size());
    for (size_t i = 0; i < _names.size(); ++i) {
        _thumbs[i] = engine::Texture2D::Create(ThumbSize, ThumbSize);
        _thumbs[i]->SetName(_names[i] + "Thumbnail");
        // No page is open yet, so the paint here comes from the saved files.
        Refresh(static_cast<int>(i));
    }
    engine::Ref<PageBook> self(this);
    auto refresh = [self](col::Paintable* p) {
        // Events from a Paintable other than the open page's are ignored, as are events that
        // arrive once the book is gone.
        PageBook* b = self.get();
        if (b && p && b->_page && &p->gameObject() == b->_page.get()) b->Refresh(b->_current);
    };
    _strokes = col::InputController::OnStrokeEnded().Subscribe(this, refresh);
    _restores = col::HistoryController::OnRestored().Subscribe(this, refresh);
}

// The events are reached without an instance and can outlive this book, so its handlers are taken
// off by the ids kept in Awake.
void PageBook::OnDestroy() {
    col::InputController::OnStrokeEnded().Unsubscribe(_strokes);
    col::HistoryController::OnRestored().Unsubscribe(_restores);
}

const std::shared_ptr<engine::Texture2D>& PageBook::Thumbnail(int index) const {
    // Out-of-range indices give the nearest end: with 30 pages, 35 gives thumbnail 29. At least
    // one thumbnail must exist, or the upper bound falls below the lower.
    return _thumbs[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(_thumbs.size()) - 1))];
}

void PageBook::Refresh(int index) {
    if (index < 0 || index >= static_cast<int>(_names.size())) return;
    const LineArt& art = _small[static_cast<size_t>(index)];
    const auto* fill = art.fill ? art.fill->texture()->asTexture2D() : nullptr;
    const auto* lines = art.lines ? art.lines->texture()->asTexture2D() : nullptr;
    // The paint: the open page's buffer, or another page's saved file.
    std::shared_ptr<engine::Texture2D> saved;
    const engine::Texture2D* paint = nullptr;
    // The live buffer is preferred for the open page, as it holds the newest paint; without a
    // buffer the saved file is used.
    if (index == _current && _page)
        if (auto* p = _page->GetComponent<col::Paintable>()) paint = p->Buffer().get();
    if (!paint) {
        const std::string file = engine::Application::persistentDataPath() + "/" + folderName +
                                 "/" + _names[static_cast<size_t>(index)] + ".png";
        // With an error code the check does not throw; a path that cannot be read counts as a page
        // without paint.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            // saved owns the loaded texture until the function ends, while paint merely points
            // into it.
            saved = engine::Texture2D::LoadFromFile(file);
            paint = saved.get();
        }
    }
    // Pixels are rewritten in place, so the strip's slots can go on using the same texture object.
    std::vector<Color32>& px = _thumbs[static_cast<size_t>(index)]->mutablePixels();
    for (int y = 0; y < ThumbSize; ++y)
        for (int x = 0; x < ThumbSize; ++x) {
            // Starts from the strip's own background colour, so a page blends into the strip
            // outside its silhouette. Fill, paint and lines then go on in that order.
            Color32 c{236, 226, 206, 255};
            if (fill) c = Over(c, fill->GetPixel32(x, y));
            if (paint) {
                // Samples the paint at the centre of each thumbnail pixel, whatever the paint's
                // size. For a width of 1024, x = 0 reads column 5 and x = 95 reads column 1018, so
                // the index stays inside.
                const int px0 = (2 * x + 1) * paint->width() / (2 * ThumbSize);
                const int py0 = (2 * y + 1) * paint->height() / (2 * ThumbSize);
                c = Over(c, paint->GetPixel32(px0, py0));
            }
            if (lines) c = Over(c, lines->GetPixel32(x, y));
            px[static_cast<size_t>(y * ThumbSize + x)] = c;
        }
}

void PageBook::BuildStrip(engine::Transform& canvas) {
    GameObject& strip =
        kit::CreateRect(canvas, "PageStrip", {0.5f, 0}, {-95, 62}, {760, 112}).gameObject();
    kit::CreateBackground(strip.transform(), Color::FromBytes(236, 226, 206));
    engine::Ref<PageBook> self(this);
    for (int i = 0; i < Visible; ++i) {
        // Six slots 100 wide, 104 apart, are centred on the strip: x runs from -260 to 260.
        const float x = -260.0f + 104.0f * static_cast<float>(i);
        engine::ui::Button& slot =
            kit::CreateButton(strip.transform(), "PageSlot" + std::to_string(i + 1), Color::white(),
                              {0.5f, 0.5f}, {x, 0}, {100, 100}, "");
        GameObject& image = kit::CreateRect(slot.transform(), "Thumbnail", {0.5f, 0.5f}, {0, 0},
                                            {ThumbSize, ThumbSize})
                                .gameObject();
        auto& raw = image.AddComponent<engine::ui::RawImage>();
        // The picture must not catch the click meant for the button under it.
        raw.SetRaycastTarget(false);
        _slots.emplace_back(&raw);
        // The page is worked out at the click, not here, because _first changes as the strip
        // scrolls.
        slot.onClick.AddListener(this, [self, i] {
            if (PageBook* b = self.get()) b->Open(b->_first + i);
        });
    }
    kit::CreateButton(strip.transform(), "PagesBack", Color::FromBytes(255, 200, 90), {0.5f, 0.5f},
                      {-340, 0}, {64, 100}, "◀️")
        .onClick.AddListener(this, [self] {
            if (PageBook* b = self.get()) b->Scroll(-Visible);
        });
    kit::CreateButton(strip.transform(), "PagesOn", Color::FromBytes(255, 200, 90), {0.5f, 0.5f},
                      {340, 0}, {64, 100}, "▶️")
        .onClick.AddListener(this, [self] {
            if (PageBook* b = self.get()) b->Scroll(Visible);
        });
    ShowStrip();
}

void PageBook::OpenLast() {
    const int last = engine::Preferences::GetInt(LastPageKey, 0);
    // A stored index that no longer fits the list falls back to the first page.
    Open(last >= 0 && last < static_cast<int>(_names.size()) ? last : 0);
}

void PageBook::Scroll(int pages) {
    const int last = std::max(0, static_cast<int>(_names.size()) - Visible);
    // The strip stops at the last full set: with 30 pages _first ends at 24, so 20 + 6 becomes 24.
    // With fewer pages than slots it stays 0.
    _first = std::clamp(_first + pages, 0, last);
    ShowStrip();
}

void PageBook::ShowStrip() {
    for (size_t i = 0; i < _slots.size(); ++i)
        if (engine::ui::RawImage* raw = _slots[i].get())
            raw->SetTexture(Thumbnail(_first + static_cast<int>(i)));
}

void PageBook::Open(int index) {
    // Choosing the page already open does nothing, so its object and paint buffer are kept.
    if (index < 0 || index >= static_cast<int>(_names.size()) || index == _current) return;
    if (GameObject* old = _page.get()) {
        // Its paint is kept at every stroke's end already; its thumbnail shows it.
        Refresh(_current);
        // Must follow Refresh, which reads this object's buffer. The old page goes at once, before
        // the new one is created, so two pages are not there to be painted together.
        engine::DestroyImmediate(old);
    }
    _current = index;
    const std::string& name = _names[static_cast<size_t>(index)];
    const LineArt art = DrawPage(name);
    const int layer = col::ColouringResources::ColorObjectLayer();
    GameObject& go = GameObject::Create(name);
    // Inactive until the sprite, layer and line art are set, so that the Paintable wakes with its
    // settings complete.
    go.SetActive(false);
    go.SetLayer(layer);
    go.transform().SetPosition(PagePlace);
    go.transform().SetLocalScale({PageScale, PageScale, 1});
    go.AddComponent<engine::SpriteRenderer>(art.fill);
    auto& paintable = go.AddComponent<col::Paintable>();
    paintable.texScale = 2;
    // Region fills stop at the outlines, which stay on top of the paint:
    // the page is shown as one picture of the three.
    paintable.lineArt = art.lines->texture();
    paintable.composeLineArt = true;
    go.SetActive(true);
    _page = engine::Ref<GameObject>(&go);
    // Loading waits until the page is active. If there is no SaveLoad, the page opens without its
    // saved paint.
    if (paintable.SaveLoad()) paintable.SaveLoad()->LoadPNG(folderName);
    engine::Preferences::SetInt(LastPageKey, index);
    // Written out now, so the choice is remembered even if the program ends abruptly.
    engine::Preferences::Save();
    // The strip shows the open page.
    if (index < _first || index >= _first + Visible) Scroll(index - _first);
}

}  // namespace content::colouring
