// The common canvas that shows the services' panels (pop-up dialog, settings,
// parental gate) for the whole run, and the one animation they all share: a
// panel drops in from above over a darkening background and leaves downwards
// while the background clears, with touch blocked for the half second.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "services/PanelVisibility.h"

namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

/// A pose of a panel: the background's colour and the panel's way in.
struct VisibilityState {
    /// Colour of the dimming background in this pose.
    engine::Color PanelColor;
    /// Anchored position (x, y; canvas units) the animation starts from.
    engine::Vector3 StartPos;
    /// Anchored position (x, y; canvas units) the animation ends on.
    engine::Vector3 EndPos;
};

/// Animates the services' panels in and out on the common canvas.
class CommonCanvasHandler final : public engine::ComponentOf<CommonCanvasHandler> {
public:
    /// Length of a panel animation, seconds.
    static constexpr float AnimDuration = 0.5f;
    /// A request whose panel already sits within this distance of the
    /// target's EndPos y (canvas units) is ignored.
    static constexpr float AtTargetTolerance = 0.1f;
    /// The poses, indexed by PanelVisibility.
    static const std::array<VisibilityState, 2> VisibilityStates;

    /// The live handler (set when the first one is created), or null.
    static CommonCanvasHandler* Instance();

    /// The common canvas (its camera follows every loaded scene's main camera).
    engine::Ref<engine::ui::Canvas> commonCanvas;
    /// Full-screen dimming layer behind the panels, with a colour image.
    engine::Ref<engine::GameObject> backgroundPanel;
    /// A small message strip over everything (optional), with its text.
    engine::Ref<engine::GameObject> noticePanel;
    engine::Ref<engine::ui::Text> noticeText;
    /// How long a notice stays, seconds.
    static constexpr float NoticeSeconds = 3.0f;

    /// Shows a small message for NoticeSeconds (a new one replaces it).
    void ShowNotice(const std::string& text);
    /// True while a notice is shown.
    bool IsNoticeShown() const;

    /// Puts a panel in its hidden pose: its own image transparent, its
    /// anchored position at the Hide EndPos (0, -1500), switched off.
    void InitPanel(engine::GameObject& targetPanel);
    /// Animates the panel to the pose (ignored when it already sits at the
    /// pose's EndPos). Touch is blocked until the animation ends. The dimming
    /// layer fades in with the first open panel and out with the last one;
    /// a panel shown or hidden over another leaves it as it is. While the
    /// panel animates, a request for the same pose is ignored and one for the
    /// other pose takes over from the running animation.
    void SetVisibility(PanelVisibility panelVisibility, engine::GameObject& targetPanel);
    /// The touch-blocker holder of a panel's animations.
    static std::string HolderOf(const engine::GameObject& panel);
    /// True while a panel has been shown and not hidden since.
    bool IsAnyPanelOpen() const;
    /// The panel shown last and not hidden since (null when none is open).
    engine::GameObject* TopOpenPanel() const;
    /// True while a panel animation of this handler runs.
    bool IsAnimating() const;

    /// Becomes the instance.
    void Awake() override;
    /// Hides the background and makes the canvas follow loaded scenes' cameras.
    void Start() override;
    /// Stops being the instance.
    void OnDestroy() override;

private:
    void FollowMainCamera();
    engine::Routine HideNoticeLater(int shown);
    int _noticesShown = 0;

    struct RunningAnimation {
        engine::Ref<engine::GameObject> panel;
        engine::Sequence sequence;
        PanelVisibility target;
    };
    // The animation running on each panel, so a new request can take over.
    std::vector<RunningAnimation> _running;
    // The panels shown and not hidden since, oldest first; the dimming
    // layer stays while any is open.
    std::vector<engine::Ref<engine::GameObject>> _openPanels;
    static inline engine::Ref<CommonCanvasHandler> _instance;
};
