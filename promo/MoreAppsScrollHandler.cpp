/*
 * Builds a scrolling panel of app icons in a routine that first waits until the app list may be
 * shown. Start launches that routine, and OnEnable launches it again while the build is
 * unfinished. The finished build shows the panel, resets the scroll view and schedules the
 * one-time jump to the middle by name, through HandleMessage. Each icon's tap goes through a
 * static link check before the parental gate is asked for.
 */
#include "promo/MoreAppsScrollHandler.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "promo/MoreAppsHandler.h"
#include "services/PluginManager.h"

void MoreAppsScrollHandler::Start() {
    _started = true;
    if (moreAppPanel) moreAppPanel->SetActive(false);
    StartRoutine(LoadMoreApps());
}

void MoreAppsScrollHandler::OnEnable() {
    // Before Start has run this does nothing, so the first build belongs to Start alone. A build
    // that stopped for lack of a template or content is tried again here.
    if (_started && !_built) StartRoutine(LoadMoreApps());
}

bool MoreAppsScrollHandler::HandleMessage(std::string_view operation) {
    if (operation != "InitScroll") return false;
    InitScroll();
    return true;
}

engine::Routine MoreAppsScrollHandler::LoadMoreApps() {
    auto ready = [] { return MoreAppsHandler::Instance()->CanShowMoreApps; };
    co_await engine::WaitUntil(ready);
    const std::vector<MoreApp>* apps = MoreAppsHandler::Instance()->GetMoreApps();
    if (!moreAppPrefab || !contentTransform) {
        engine::Debug::LogError("More apps: the panel has no icon template or scroll content");
        co_return;
    }
    // Laying out whole copies in turn (A B C A B C) puts the start of the second copy at the
    // middle panel. A null list adds no icons, yet the panel is still shown.
    for (int copy = 0; copy < RepeatCount && apps; ++copy) {
        for (const MoreApp& app : *apps) {
            engine::GameObject& icon =
                engine::Instantiate(*moreAppPrefab, &contentTransform->transform());
            icon.transform().SetLocalPosition({0, 0, 0});
            if (auto* image = icon.GetComponent<engine::ui::Image>()) image->SetSprite(app.sprite);
            if (auto* button = icon.GetComponent<engine::ui::Button>()) {
                button->onClick.RemoveAllListeners();
                // The listener holds its own copy of the link, so a later tap does not depend on
                // the app list.
                const std::string link = app.storeLink;
                button->onClick.AddListener(this, [link] { OpenStoreLink(link); });
            }
        }
    }
    // Set before the panel is activated, so an OnEnable that this triggers cannot start a second
    // build.
    _built = true;
    if (moreAppPanel) moreAppPanel->SetActive(true);
    if (snapScroll) {
        snapScroll->SetEnabled(true);
        snapScroll->Reinitialize();
    }
    Invoke("InitScroll", 0.1f);
}

void MoreAppsScrollHandler::InitScroll() {
    if (!_firstTime) return;
    // With 5 apps laid out twice there are 10 panels, and 10 / 2 = 5 is the second copy's first
    // icon, counting from zero.
    if (snapScroll) snapScroll->GoToPanel(snapScroll->panelCount() / 2);
    _firstTime = false;
}

bool MoreAppsScrollHandler::IsAllowedStoreLink(std::string_view link) {
    const std::size_t colon = link.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : link.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool store = scheme == "https"
                           ? link.substr(colon).starts_with("://") && link.size() > colon + 3
                           : scheme == "market" && link.size() > colon + 1;
    // The whole check of the link opener too (no line break or other control
    // character, no huge value), so the gate never opens for a link that
    // would be refused after it.
    return store && engine::Application::CanOpenURL(std::string(link));
}

void MoreAppsScrollHandler::OpenStoreLink(const std::string& storeLink) {
    // Without the facade there is no gate, so the link is logged but not opened.
    PluginManager* facade = PluginManager::Instance();
    if (facade) facade->PlaySound(CommonSound::ButtonClick);
    if (!IsAllowedStoreLink(storeLink)) {
        // Shown in one line: control characters as "?", a huge value cut.
        std::string shown = storeLink.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        if (storeLink.size() > shown.size()) shown += "...";
        engine::Debug::LogError("More apps: refused to open \"" + shown +
                                "\": only https and market links without control characters "
                                "open");
        return;
    }
    engine::Debug::Log(storeLink);
    // Leaving the game is for grown-ups: the gate's granted action opens the link.
    if (facade) facade->ShowParentalGate([storeLink] { PluginManager::OpenLink(storeLink); });
}
