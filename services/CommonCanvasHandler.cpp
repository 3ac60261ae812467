/*
 * Slides panels in and out over one shared dimming layer. SetVisibility is the centre: it ignores
 * or replaces a running animation, updates the stack of open panels, then builds a tween sequence
 * whose end switches off a hidden panel and frees touch. _running tells what is moving,
 * _openPanels what counts as open, and a panel leaves the latter as soon as its hiding begins.
 * InitPanel should come first for a panel, because its y position tells SetVisibility when there
 * is nothing to do. Notices are separate and rely on a counter.
 */
#include "services/CommonCanvasHandler.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/PluginManager.h"

// The order must match PanelVisibility, which is the index. Showing moves y from 1500 to 0, hiding
// from 0 to -1500.
const std::array<VisibilityState, 2> CommonCanvasHandler::VisibilityStates = {{
    {engine::Color(0, 0, 0, 0.75f), engine::Vector3(0, 1500, 0), engine::Vector3(0, 0, 0)},
    {engine::Color(0, 0, 0, 0), engine::Vector3(0, 0, 0), engine::Vector3(0, -1500, 0)},
}};

namespace {

// Each panel's animation blocks touch under a holder of its own, so one
// panel's animation ending cannot free touch that another still blocks.
void BlockTouch(const std::string& holder, bool value) {
    if (PluginManager* facade = PluginManager::Instance()) facade->BlockTouch(holder, value);
}

const VisibilityState& StateOf(PanelVisibility v) {
    return CommonCanvasHandler::VisibilityStates[static_cast<size_t>(v)];
}

}  // namespace

CommonCanvasHandler* CommonCanvasHandler::Instance() {
    CommonCanvasHandler* h = _instance.get();
    return h && !h->isDestroyRequested() ? h : nullptr;
}

void CommonCanvasHandler::Awake() {
    if (!Instance()) _instance = this;
}

void CommonCanvasHandler::OnDestroy() {
    if (_instance.get() == this) _instance.Reset();
}

void CommonCanvasHandler::Start() {
    if (engine::GameObject* background = backgroundPanel.get()) background->SetActive(false);
    if (engine::GameObject* notice = noticePanel.get()) notice->SetActive(false);
    FollowMainCamera();
    engine::SceneManager::sceneLoaded().Subscribe(
        this, [this](engine::Scene, engine::LoadSceneMode) { FollowMainCamera(); });
}

void CommonCanvasHandler::FollowMainCamera() {
    if (engine::ui::Canvas* canvas = commonCanvas.get())
        canvas->SetWorldCamera(engine::Camera::main());
}

void CommonCanvasHandler::InitPanel(engine::GameObject& targetPanel) {
    const VisibilityState& hidden = StateOf(PanelVisibility::Hide);
    if (auto* image = targetPanel.GetComponent<engine::ui::Image>())
        image->SetColor(hidden.PanelColor);
    if (auto* rect = targetPanel.GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(hidden.EndPos.XY());
    // Hidden panels are switched off until shown.
    targetPanel.SetActive(false);
}

// The name is the key, so panels that may animate at the same time need different names to hold
// touch apart.
std::string CommonCanvasHandler::HolderOf(const engine::GameObject& panel) {
    return "Panel:" + panel.name();
}

bool CommonCanvasHandler::IsAnyPanelOpen() const {
    // An entry whose reference has gone empty does not count, though it stays in the list until a
    // later SetVisibility sweeps it out.
    return std::any_of(
        _openPanels.begin(), _openPanels.end(),
        [](const engine::Ref<engine::GameObject>& p) { return static_cast<bool>(p); });
}

engine::GameObject* CommonCanvasHandler::TopOpenPanel() const {
    for (auto it = _openPanels.rbegin(); it != _openPanels.rend(); ++it)
        if (engine::GameObject* panel = it->get()) return panel;
    return nullptr;
}

bool CommonCanvasHandler::IsAnimating() const {
    return std::any_of(_running.begin(), _running.end(),
                       [](const RunningAnimation& a) { return a.panel && a.sequence.IsActive(); });
}

void CommonCanvasHandler::SetVisibility(PanelVisibility panelVisibility,
                                        engine::GameObject& targetPanel) {
    auto* rect = targetPanel.GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const VisibilityState& target = StateOf(panelVisibility);
    const VisibilityState& other = StateOf(
        panelVisibility == PanelVisibility::Show ? PanelVisibility::Hide : PanelVisibility::Show);
    // Finished animations are swept here rather than on completion, so a leftover entry cannot be
    // taken for a running one below.
    std::erase_if(_running,
                  [](const RunningAnimation& a) { return !a.panel || !a.sequence.IsActive(); });
    auto running = std::find_if(_running.begin(), _running.end(), [&](const RunningAnimation& a) {
        return a.panel.get() == &targetPanel;
    });
    if (running != _running.end()) {
        // A request while this panel animates: the same target lets the
        // running animation finish; the other one takes over from it (the
        // running one stops where it is, without its callbacks).
        if (running->target == panelVisibility) return;
        running->sequence.Kill();
        _running.erase(running);
    } else if (std::fabs(rect->anchoredPosition().y - target.EndPos.y) <= AtTargetTolerance) {
        // No animation runs and the panel already rests at the target: hiding one that sits at y
        // -1500 does nothing.
        return;
    }

    // The dimming follows the stack of open panels: the first panel shown
    // fades it in, the last one hidden fades it out, and a panel shown or
    // hidden over another leaves it as it is.
    std::erase_if(_openPanels, [&](const engine::Ref<engine::GameObject>& p) {
        return !p || p.get() == &targetPanel;
    });
    // Counted after this panel is taken out, so it tells about the others: with one panel open and
    // a second shown over it, this is true and the dimming colour is left alone.
    const bool othersOpen = !_openPanels.empty();
    if (panelVisibility == PanelVisibility::Show) _openPanels.emplace_back(&targetPanel);

    const std::string holder = HolderOf(targetPanel);
    // Needed after a takeover too: the killed sequence did not free the holder, and the new
    // sequence frees it once at its end.
    BlockTouch(holder, true);
    targetPanel.SetActive(true);
    engine::GameObject* background = backgroundPanel.get();
    engine::ui::Image* backgroundImage =
        background && !othersOpen ? background->GetComponent<engine::ui::Image>() : nullptr;
    if (background) background->SetActive(true);
    // The fade starts from the opposite pose's colour: alpha 0 when showing, 0.75 when hiding.
    if (backgroundImage) backgroundImage->SetColor(other.PanelColor);
    // StartPos applies whatever the panel's current position, so each slide covers the full 1500
    // units in AnimDuration.
    rect->SetAnchoredPosition(target.StartPos.XY());

    engine::Sequence sequence = engine::Tweens::NewSequence();
    // The tween's functions check this reference on each call, since the panel may go away during
    // the half second.
    engine::Ref<engine::ui::RectTransform> rectRef = rect;
    sequence.Append(engine::Tweens::VectorTo(
                        targetPanel,
                        [rectRef] {
                            return rectRef ? engine::Vector3(rectRef->anchoredPosition())
                                           : engine::Vector3();
                        },
                        [rectRef](engine::Vector3 p) {
                            if (rectRef) rectRef->SetAnchoredPosition(p.XY());
                        },
                        target.EndPos, AnimDuration)
                        .SetEase(panelVisibility == PanelVisibility::Show ? engine::Ease::OutBack
                                                                          : engine::Ease::InBack));
    if (backgroundImage) {
        engine::Ref<engine::ui::Image> imageRef = backgroundImage;
        sequence.Join(engine::Tweens::ColorTo(
            *background, [imageRef] { return imageRef ? imageRef->color() : engine::Color(); },
            [imageRef](engine::Color c) {
                if (imageRef) imageRef->SetColor(c);
            },
            target.PanelColor, AnimDuration));
    }
    if (panelVisibility == PanelVisibility::Hide) {
        engine::Ref<engine::GameObject> panelRef = &targetPanel;
        engine::Ref<CommonCanvasHandler> self = this;
        // The open panels are asked about at the end of the slide, not at its start, so a panel
        // shown meanwhile keeps the background on.
        sequence.AppendCallback([panelRef, self] {
            if (panelRef) panelRef->SetActive(false);
            // The dimming goes with the last open panel only.
            if (self && !self->IsAnyPanelOpen())
                if (engine::GameObject* bg = self->backgroundPanel.get()) bg->SetActive(false);
        });
    }
    // Captures the holder as text, so it needs neither this handler nor the panel to still exist.
    sequence.OnComplete([holder] { BlockTouch(holder, false); });
    _running.push_back({&targetPanel, sequence, panelVisibility});
}

void CommonCanvasHandler::ShowNotice(const std::string& text) {
    engine::GameObject* panel = noticePanel.get();
    if (!panel) return;
    if (engine::ui::Text* label = noticeText.get()) label->SetText(text);
    panel->SetActive(true);
    // Each call starts its own timer with its own number. With notice 1 at 0 s and notice 2 at 2
    // s, the first timer wakes at 3 s, compares 1 with 2 and leaves the panel; the second hides it
    // at 5 s.
    StartRoutine(HideNoticeLater(++_noticesShown));
}

bool CommonCanvasHandler::IsNoticeShown() const {
    const engine::GameObject* panel = noticePanel.get();
    return panel && panel->activeSelf();
}

engine::Routine CommonCanvasHandler::HideNoticeLater(int shown) {
    co_await engine::WaitForSeconds(NoticeSeconds);
    // A later notice has its own time.
    if (shown == _noticesShown)
        if (engine::GameObject* panel = noticePanel.get()) panel->SetActive(false);
}
