// The colouring pages: one page at a time in the middle of the screen and a
// strip of thumbnails below it to choose another (arrows page through the
// strip). A page painted before shows its paint in its thumbnail: the
// thumbnails of other pages come from their saved files, the open page's
// from its paint buffer after every stroke, undo and clear. Opening a page
// makes it the Paintable of the scene (the page before is saved on every
// stroke already, and let go) and loads its saved paint.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/colouring/ColouringPictures.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Texture2D;
namespace ui {
class RawImage;
}
}  // namespace engine

namespace content::colouring {

/// Opens pages and keeps the strip of thumbnails.
class PageBook final : public engine::ComponentOf<PageBook> {
public:
    /// Thumbnail side, pixels; thumbnails the strip shows at once.
    static constexpr int ThumbSize = 96;
    static constexpr int Visible = 6;

    /// Folder of the saved pages (under the persistent-data folder).
    std::string folderName;

    PageBook() = default;
    /// A clone keeps the folder only; it builds its own strip and pages.
    PageBook(const PageBook& o) : engine::ComponentOf<PageBook>(o), folderName(o.folderName) {}

    /// Builds the strip under the canvas (call once, before Open).
    void BuildStrip(engine::Transform& canvas);
    /// Preference key of the page open last (the scene opens on it again).
    static constexpr const char* LastPageKey = "ColouringPage";

    /// Opens page index (of PageNames) in the middle of the screen, and
    /// remembers it for the next time the scene opens.
    void Open(int index);
    /// Opens the page open last time (the first page the first time).
    void OpenLast();
    /// Moves the strip by `pages` thumbnails (clamped).
    void Scroll(int pages);
    /// The open page's index (-1 before the first Open).
    int current() const { return _current; }
    /// The first page the strip shows.
    int first() const { return _first; }
    /// The thumbnail of a page (pixels in memory).
    const std::shared_ptr<engine::Texture2D>& Thumbnail(int index) const;
    /// Page names, in strip order.
    const std::vector<std::string>& pages() const { return _names; }

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PageBook"; }

private:
    void Refresh(int index);
    void ShowStrip();
    engine::SubscriptionId _strokes = 0, _restores = 0;
    std::vector<std::string> _names;
    std::vector<LineArt> _small;
    std::vector<std::shared_ptr<engine::Texture2D>> _thumbs;
    std::vector<engine::Ref<engine::ui::RawImage>> _slots;
    engine::Ref<engine::GameObject> _page;
    int _current = -1, _first = 0;
};

}  // namespace content::colouring
