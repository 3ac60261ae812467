/*
 * Lays the active children of a content rectangle out in a row of slots, groups the slots into
 * pages, and moves the content so that one page is centred in the viewport. Drags, flicks, the
 * wheel and the page calls end in MoveTo, which picks the page, reports it and jumps or tweens
 * there through SetContentX. _virtual is the page position, which may run past either end when
 * endless, and _current is the same page wrapped into 0 to panelCount() - 1. Endless scrolling
 * moves panels by whole rounds to the copy nearest the view. The layout must be current before a
 * content position is computed from it.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// How far past the first or last panel a drag may pull, as a fraction of the pull.
constexpr float EdgeResistance = 0.35f;
// A flick turns the page when it moves this many steps per second (and a little way).
constexpr float FlickStepsPerSecond = 1.5f;
// Keeps a quick twitch of under 3% of a page step from counting as a flick.
constexpr float FlickMinimumSteps = 0.03f;
}  // namespace

// Copies the settings and the page, but not the gesture, the running snap or the record of the
// last layout, which belong to one instance.
ScrollSnap::ScrollSnap(const ScrollSnap& o)
    : ComponentOf<ScrollSnap>(o),
      onPanelChanged(o.onPanelChanged),
      _content(o._content),
      _panelWidth(o._panelWidth),
      _spacing(o._spacing),
      _snapDuration(o._snapDuration),
      _ease(o._ease),
      _swipeThreshold(o._swipeThreshold),
      _endless(o._endless),
      _panelsPerPage(o._panelsPerPage),
      _leadingSlots(o._leadingSlots),
      _current(o._current),
      _virtual(o._virtual) {}

// Falls back to the first child as content. If that has no RectTransform, content() stays null and
// the view counts as having no panels.
void ScrollSnap::Awake() {
    if (!_content && transform().childCount() > 0)
        _content =
            Ref<RectTransform>(transform().GetChild(0).gameObject().GetComponent<RectTransform>());
}

void ScrollSnap::OnEnable() {
    Layout();
    SetContentX(ContentXFor(static_cast<float>(_virtual)));
}

// Ends a gesture in progress, so that a later pointer-up finds nothing pressed and does not snap.
void ScrollSnap::OnDisable() {
    _pressed = false;
    _dragging = false;
}

RectTransform* ScrollSnap::content() const {
    return _content.get();
}

void ScrollSnap::SetContent(RectTransform* content) {
    _content = Ref<RectTransform>(content);
    if (isActiveAndEnabled()) Reinitialize();
}

void ScrollSnap::SetEndless(bool on) {
    _endless = on;
    Reinitialize();
}

void ScrollSnap::SetPanelsPerPage(int n) {
    _panelsPerPage = std::max(0, n);
    Reinitialize();
}

void ScrollSnap::SetLeadingSlots(int n) {
    _leadingSlots = std::max(0, n);
    Reinitialize();
}

// n slots need n * slot + (n - 1) * spacing, hence the added spacing: a viewport of 620 with slots
// of 200 and spacing 10 fits 630 / 210 = 3. The small addition keeps a rounding result just below
// 3 from becoming 2.
int ScrollSnap::slotsPerPage() const {
    if (_panelsPerPage > 0) return _panelsPerPage;
    const float fit = (ViewportWidth() + _spacing) / BaseStep();
    return std::max(1, static_cast<int>(std::floor(fit + 1e-3f)));
}

// Counts pages, not children, rounding up: 7 children after 1 leading slot at 3 per page give (7 +
// 1 + 2) / 3 = 3.
int ScrollSnap::panelCount() const {
    const int children = ChildCount();
    if (children == 0) return 0;
    const int k = slotsPerPage();
    return (children + _leadingSlots + k - 1) / k;
}

int ScrollSnap::ChildCount() const {
    const RectTransform* c = content();
    if (!c) return 0;
    int n = 0;
    const Transform& t = c->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i).gameObject().activeSelf()) ++n;
    return n;
}

float ScrollSnap::ViewportWidth() const {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->rect().width : 0;
}

float ScrollSnap::SlotWidth() const {
    return _panelWidth > 0 ? _panelWidth : ViewportWidth();
}

float ScrollSnap::BaseStep() const {
    const float s = SlotWidth() + _spacing;
    return s > 1e-3f ? s : 1e-3f;
}

// Fitted pages share the viewport's whole width out among their slots, so
// that the next page's panels start right at the viewport's edge and none
// of them shows in part.
float ScrollSnap::Step() const {
    if (_panelsPerPage > 0) return BaseStep();
    const float w = ViewportWidth() + _spacing;
    // A viewport of 700 with slots of 200 and spacing 10 holds 3, each 710 / 3 = 236.7 apart
    // instead of 210. The maximum keeps a single panel wider than the viewport at its full step.
    return std::max(BaseStep(), w / static_cast<float>(slotsPerPage()));
}

float ScrollSnap::PageStep() const {
    return Step() * static_cast<float>(slotsPerPage());
}

// A page's slots (without the gap after its last) are centred in the viewport.
float ScrollSnap::ContentXFor(float v) const {
    return ViewportWidth() * 0.5f - (PageStep() - _spacing) * 0.5f - v * PageStep();
}

// Inverse of ContentXFor. Between pages the result is fractional, and callers round it to the
// nearest page.
float ScrollSnap::VirtualAt(float x) const {
    return (ViewportWidth() * 0.5f - (PageStep() - _spacing) * 0.5f - x) / PageStep();
}

float ScrollSnap::ContentX() const {
    const RectTransform* c = content();
    return c ? c->anchoredPosition().x : 0;
}

void ScrollSnap::SetContentX(float x) {
    RectTransform* c = content();
    if (!c) return;
    c->SetAnchoredPosition({x, c->anchoredPosition().y});
    // Which copy of a panel is nearest depends on the content position, so each move places the
    // panels again.
    if (_endless) PlacePanels();
}

// The remainder of a negative number is negative in C++, so n is added: page -1 of 5 gives 4.
int ScrollSnap::Wrap(int v) const {
    const int n = panelCount();
    if (n <= 0) return 0;
    return ((v % n) + n) % n;
}

void ScrollSnap::Layout() {
    RectTransform* c = content();
    if (!c) return;
    const int n = ChildCount();
    // With anchors and pivot at the left, the anchored x is the distance from the parent's left
    // edge to the content's, as ContentXFor expects.
    c->SetAnchors({0, c->anchorMin().y}, {0, c->anchorMax().y});
    c->SetPivot({0, c->pivot().y});
    c->SetSizeDelta({static_cast<float>(n + _leadingSlots) * Step(), c->sizeDelta().y});
    _laidOutCount = n;
    _laidOutPage = slotsPerPage();
    PlacePanels();
}

void ScrollSnap::PlacePanels() {
    RectTransform* c = content();
    if (!c) return;
    const int pages = panelCount();
    const float step = Step(), slot = SlotWidth();
    const float viewCentre = ViewportWidth() * 0.5f - ContentX();  // in content coordinates
    const Transform& t = c->transform();
    int i = 0;
    for (int k = 0; k < t.childCount(); ++k) {
        GameObject& g = t.GetChild(k).gameObject();
        if (!g.activeSelf()) continue;
        RectTransform* p = g.GetComponent<RectTransform>();
        // Inactive children take no slot, while an active one without a RectTransform uses up its
        // slot but is not moved.
        const int index = _leadingSlots + i++;
        if (!p) continue;
        float centre = static_cast<float>(index) * step + slot * 0.5f;
        if (_endless && pages > 0) {
            const float period = static_cast<float>(pages) * PageStep();
            // With 3 pages of 630 the period is 1890: a panel centred at 100 while the view centre
            // is 2200 moves round(1.11) = 1 period, to 1990.
            centre += std::round((viewCentre - centre) / period) * period;
        }
        // Setters run only on a real change, since each one advances the change stamp and this
        // method can run every frame.
        if (!(p->anchorMin().x == 0.0f && p->anchorMax().x == 0.0f))
            p->SetAnchors({0, p->anchorMin().y}, {0, p->anchorMax().y});
        // The anchored position places the pivot, not the centre: a panel 200 wide with pivot 0
        // goes 100 left of its centre.
        const float x = centre + (p->pivot().x - 0.5f) * p->rect().width;
        const Vector2 a = p->anchoredPosition();
        if (a.x != x) p->SetAnchoredPosition({x, a.y});
    }
}

// Brings the page back into range after a change of settings and jumps there without a tween.
// onPanelChanged is not invoked, even when the clamp changes the page.
void ScrollSnap::Reinitialize() {
    const int n = panelCount();
    Layout();
    _current = n > 0 ? std::clamp(_current, 0, n - 1) : 0;
    _virtual = _current;
    _snap.Kill();
    SetContentX(ContentXFor(static_cast<float>(_virtual)));
}

void ScrollSnap::SetCurrent(int panel) {
    if (panel == _current) return;
    _current = panel;
    onPanelChanged.Invoke(panel);
}

// The page changes and is reported at once, before the tween has moved the content. Without
// endless scrolling v is clamped, so stepping past an end returns to the end page.
void ScrollSnap::MoveTo(int v, bool animate) {
    const int n = panelCount();
    if (n <= 0) return;
    if (!_endless) v = std::clamp(v, 0, n - 1);
    _virtual = v;
    SetCurrent(Wrap(v));
    const float target = ContentXFor(static_cast<float>(v));
    _snap.Kill();
    if (!animate || _snapDuration <= 0) {
        SetContentX(target);
        return;
    }
    Ref<ScrollSnap> self(this);
    _snap = Tweens::Float(&gameObject(), ContentX(), target, _snapDuration, [self](float x) {
                // The tween may outlast this component, so each step checks the reference first.
                if (ScrollSnap* s = self.get()) s->SetContentX(x);
            }).SetEase(_ease);
}

void ScrollSnap::GoToPanel(int panel) {
    const int n = panelCount();
    if (n <= 0) return;
    if (_endless) {
        // The copy of the panel nearest to where the view is.
        int delta = Wrap(panel) - Wrap(_virtual);
        // Takes the shorter way round: from page 4 to page 0 of 5, delta is -4, which becomes +1.
        if (delta > n / 2) delta -= n;
        if (delta < -(n / 2)) delta += n;
        MoveTo(_virtual + delta, true);
    } else {
        MoveTo(panel, true);
    }
}

void ScrollSnap::SetPanelImmediate(int panel) {
    const int n = panelCount();
    if (n <= 0) return;
    MoveTo(_endless ? Wrap(panel) : panel, false);
}

void ScrollSnap::NextPanel() {
    MoveTo(_virtual + 1, true);
}
void ScrollSnap::PreviousPanel() {
    MoveTo(_virtual - 1, true);
}

void ScrollSnap::LateUpdate() {
    // Not while dragging: Reinitialize would jump the content away from under the pointer.
    if (slotsPerPage() != _laidOutPage && !_dragging)
        Reinitialize();  // the viewport's width changed how many slots a page holds
    else if (ChildCount() != _laidOutCount)
        Layout();  // panels were added or removed
    else if (_endless)
        PlacePanels();
}

bool ScrollSnap::LocalPointer(Vector2 screen, Vector2& local) const {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return rt && RectTransform::ScreenPointToLocalPoint(*rt, screen, local);
}

void ScrollSnap::BeginGesture(Vector2 screen) {
    // A snap still running would go on moving the content against the drag.
    _snap.Kill();
    _pressed = true;
    _dragging = false;
    // Without a mapped point, raw screen pixels serve instead; OnDrag does the same.
    if (!LocalPointer(screen, _pressLocal)) _pressLocal = screen;
    _pressContentX = ContentX();
    _pressVirtual = static_cast<int>(std::lround(VirtualAt(_pressContentX)));
    // Unscaled time, so that the flick speed does not depend on the game's time scale.
    _pressTime = Time::unscaledTime();
}

void ScrollSnap::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || panelCount() == 0) return;
    BeginGesture(e.position);
}

void ScrollSnap::OnDrag(PointerEventData& e) {
    const int n = panelCount();
    if (!isActiveAndEnabled() || n == 0) return;
    if (!_pressed) BeginGesture(e.pressPosition);  // the press went to a child that passed it on
    Vector2 local;
    if (!LocalPointer(e.position, local)) local = e.position;
    const float dx = local.x - _pressLocal.x;
    if (dx != 0) _dragging = true;
    float x = _pressContentX + dx;
    if (!_endless) {
        const float hi = ContentXFor(0), lo = ContentXFor(static_cast<float>(n - 1));
        // Pulling 100 past the first page moves the content only 35.
        if (x > hi) x = hi + (x - hi) * EdgeResistance;
        if (x < lo) x = lo + (x - lo) * EdgeResistance;
    }
    SetContentX(x);
    // The page follows the drag and changes once the view is more than halfway to a neighbour.
    int v = static_cast<int>(std::lround(VirtualAt(x)));
    if (!_endless) v = std::clamp(v, 0, n - 1);
    _virtual = v;
    SetCurrent(Wrap(v));
}

void ScrollSnap::OnPointerUp(PointerEventData&) {
    if (!_pressed) return;
    _pressed = false;
    if (!_dragging) return;  // a tap: the view stays
    _dragging = false;
    const float step = PageStep();
    const float moved =
        ContentX() - _pressContentX;  // > 0: content went right, towards earlier panels
    const float seconds = static_cast<float>(Time::unscaledTime() - _pressTime);
    int target = static_cast<int>(std::lround(VirtualAt(ContentX())));
    const bool far = std::fabs(moved) > _swipeThreshold * step;
    const bool flick = seconds > 0 && std::fabs(moved) > FlickMinimumSteps * step &&
                       std::fabs(moved) / seconds > FlickStepsPerSecond * step;
    // Only a drag that still rounds to its starting page gets the extra step; one past halfway has
    // already turned. With a page step of 630, moving -100 in 0.1 s is 1000 per second, above 945,
    // so the next page is chosen.
    if (target == _pressVirtual && (far || flick)) target += moved < 0 ? 1 : -1;
    MoveTo(target, true);
}

void ScrollSnap::OnScroll(PointerEventData&, Vector2 delta) {
    if (!isActiveAndEnabled() || panelCount() == 0) return;
    // Each event turns one page, and when the two axes disagree the next page wins.
    if (delta.y < 0 || delta.x > 0)
        NextPanel();
    else if (delta.y > 0 || delta.x < 0)
        PreviousPanel();
}

}  // namespace engine::ui
