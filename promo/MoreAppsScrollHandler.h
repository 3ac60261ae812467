// The cross-promotion panel: once the list of other apps is ready it lays the
// whole list out twice in a snapping scroll view (so the child can scroll
// both ways from the start), shows the panel and, 0.1 s later, moves the view
// to the first icon of the second copy. Tapping an icon plays the button
// sound and opens the app's store page behind the parental gate.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "promo/MoreApp.h"
#include "services/SingletonComponent.h"

namespace engine::ui {
class RectTransform;
class ScrollSnap;
}  // namespace engine::ui

/// Fills and shows the more-apps scroll panel. One live instance.
class MoreAppsScrollHandler final : public SingletonComponent<MoreAppsScrollHandler> {
public:
    /// How many times the whole list is laid out.
    static constexpr int RepeatCount = 2;

    /// The panel to show; hidden until its content is built (set in the scene).
    engine::Ref<engine::GameObject> moreAppPanel;
    /// One icon button: an image component and a button component (a template).
    engine::Ref<engine::GameObject> moreAppPrefab;
    /// The scroll content; icons become its children.
    engine::Ref<engine::ui::RectTransform> contentTransform;
    /// The scroll view that lays the content's children out as panels.
    engine::Ref<engine::ui::ScrollSnap> snapScroll;

    /// Moves the view to its middle panel the first time; later calls do nothing.
    void InitScroll();
    /// Waits for the list, builds the icons, shows the panel.
    engine::Routine LoadMoreApps();
    /// True for the store links the panel may open: https and market links
    /// that the link opener takes (engine::Application::CanOpenURL).
    static bool IsAllowedStoreLink(std::string_view link);
    /// What a tap on an icon does: the button sound, the link in the log, then
    /// the parental gate, whose granted action opens the link.
    static void OpenStoreLink(const std::string& storeLink);

    void Start() override;
    /// A panel hidden before its content was built waits again when shown
    /// (the routine ends whenever the panel's object is switched off).
    void OnEnable() override;
    bool HandleMessage(std::string_view operation) override;

private:
    bool _firstTime = true;
    bool _started = false;
    bool _built = false;
};
