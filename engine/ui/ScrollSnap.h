// A horizontal paged scroll view that snaps to its pages. It sits on the
// viewport element; the children of its content element are the panels,
// laid out left to right one step apart (the step is the viewport's width,
// or panelWidth, plus spacing), and the view always comes to rest with one
// page centred. A page is one panel, or with panelsPerPage a row of panel
// slots: 0 fits as many whole slots as the viewport holds, so a page shows
// whole panels only and one swipe turns a whole page, on any screen width.
// Leading slots stay empty before the first panel (room for a figure that
// stands beside it). The panel-count, current-panel and go-to-panel
// operations count pages.
//
// Swipes and drags move the content under the finger and, on release, snap
// to the next or previous panel when the drag went far enough (or fast
// enough), else back to the nearest; the mouse wheel steps one panel per
// notch. GoToPanel moves there with an eased tween. currentPanel changes as
// soon as the target is known (or as the drag passes a panel) and
// onPanelChanged fires with the new index on every change.
//
// When switched off (SetEnabled(false)) it ignores input; switching it on
// lays the panels out again. With endless scrolling the panels wrap round:
// after the last comes the first again, in both directions; Reinitialize
// reads the panels again after they changed.
#pragma once

#include <vector>

#include "engine/animation/Ease.h"
#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

/// A snapping, paged, horizontal scroll view.
class ScrollSnap final : public ComponentOf<ScrollSnap>,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IDragHandler,
                         public IScrollHandler {
public:
    ScrollSnap() = default;
    ScrollSnap(const ScrollSnap& o);

    /// Listeners called with the new panel index on every change.
    UIEvent<int> onPanelChanged;

    /// The element whose children are the panels (default: the first child).
    RectTransform* content() const;
    void SetContent(RectTransform* content);
    /// Width of a panel slot, canvas units (0: the viewport's width).
    float panelWidth() const { return _panelWidth; }
    void SetPanelWidth(float w) { _panelWidth = w > 0 ? w : 0; }
    /// Gap between panel slots, canvas units.
    float spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    /// Seconds a snap takes (default 0.3) and its ease (default OutCubic).
    float snapDuration() const { return _snapDuration; }
    void SetSnapDuration(float s) { _snapDuration = s > 0 ? s : 0; }
    Ease snapEase() const { return _ease; }
    void SetSnapEase(Ease e) { _ease = e; }
    /// Fraction of a step a drag must cover to turn the page (default 0.15).
    float swipeThreshold() const { return _swipeThreshold; }
    void SetSwipeThreshold(float f) { _swipeThreshold = f; }
    /// Panels wrap round in both directions.
    bool endless() const { return _endless; }
    void SetEndless(bool on);
    /// Panel slots a page holds (default 1); 0: as many whole slots as the
    /// viewport is wide (at least one), spread over its whole width and laid
    /// out again when the width changes.
    int panelsPerPage() const { return _panelsPerPage; }
    void SetPanelsPerPage(int n);
    /// Empty slots before the first panel (default 0).
    int leadingSlots() const { return _leadingSlots; }
    void SetLeadingSlots(int n);
    /// Panel slots on each page as laid out now.
    int slotsPerPage() const;

    /// Number of pages (of the active children of the content, with the
    /// leading slots; one per panel by default).
    int panelCount() const;
    /// Index of the page the view shows or moves to.
    int currentPanel() const { return _current; }
    /// Moves to the panel (clamped; wrapped when endless) with the snap tween.
    void GoToPanel(int panel);
    /// Shows the panel at once, without a tween.
    void SetPanelImmediate(int panel);
    /// One panel right / left.
    void NextPanel();
    void PreviousPanel();
    /// True while a drag moves the content.
    bool isDragging() const { return _dragging; }
    /// True while a drag or a snap moves the content.
    bool isMoving() const { return _dragging || _snap.IsActive(); }
    /// Reads the panels again and lays them out, keeping the current panel.
    void Reinitialize();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e, Vector2 delta) override;
    std::string TypeName() const override { return "ScrollSnap"; }

private:
    float BaseStep() const;
    float Step() const;
    float PageStep() const;
    int ChildCount() const;
    float SlotWidth() const;
    float ViewportWidth() const;
    float ContentXFor(float virtualPanel) const;
    float VirtualAt(float contentX) const;
    float ContentX() const;
    void SetContentX(float x);
    void Layout();
    void PlacePanels();
    void MoveTo(int virtualPanel, bool animate);
    void SetCurrent(int panel);
    int Wrap(int virtualPanel) const;
    bool LocalPointer(Vector2 screen, Vector2& local) const;
    void BeginGesture(Vector2 screen);

    Ref<RectTransform> _content;
    float _panelWidth = 0;
    float _spacing = 0;
    float _snapDuration = 0.3f;
    Ease _ease = Ease::OutCubic;
    float _swipeThreshold = 0.15f;
    bool _endless = false;
    int _panelsPerPage = 1;
    int _leadingSlots = 0;

    int _current = 0;
    int _virtual = 0;  // panel index without wrapping (endless scrolling)
    Tween _snap;
    bool _pressed = false;
    bool _dragging = false;
    Vector2 _pressLocal{};
    float _pressContentX = 0;
    int _pressVirtual = 0;
    double _pressTime = 0;
    int _laidOutCount = -1;
    int _laidOutPage = -1;
};

}  // namespace engine::ui
