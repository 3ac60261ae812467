/*
 * Plays the menus one gesture at a time, working out afresh on each call what the screen shows and
 * queueing at most one tap or swipe. On the main screen it closes open panels and then taps play;
 * on the selection screen it swipes until the wanted letter is fully in view and taps it. Since
 * nothing is planned ahead, a gesture that had no effect is simply tried again on a later call.
 */
#include "autoplay/ScreenNavigator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "flow/SceneNames.h"
#include "flow/SelectionScreenHandler.h"
#include "services/PluginManager.h"

namespace autoplay {
namespace {

// Frames a freshly uncovered selection screen needs: its panel slides in
// from the right for SelectionScreenHandler::SlideInDuration.
constexpr int SlideInFrames = 80;

engine::Vector2 Centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

// Returns true whenever an uncovered menu screen is showing, even if nothing was queued because
// something is not ready yet; false means there is no menu to play at the moment.
bool ScreenNavigator::Step(BotInput& input, char letter) {
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    const bool main = scene == SceneNames::MainScreen;
    const bool selection = scene == SceneNames::SelectionScreen;
    PluginManager* facade = PluginManager::Instance();
    // The navigator holds back while IsTouchEnabled returns true, and also when there is no
    // facade.
    const bool covered = !facade || facade->IsTouchEnabled();
    if ((!main && !selection) || covered) {
        // Starting the count again makes the slide-in wait apply each time the screen is
        // uncovered.
        _readyFrames = 0;
        _screen.clear();
        return false;
    }
    _screen = main ? "main screen" : "selection screen";
    ++_readyFrames;

    if (main) {
        // A panel left open (settings, the parental gate) covers the play
        // button: close it first, the top-most (made last) before the others.
        std::vector<engine::ui::Button*> closers;
        for (engine::ui::Button* b : engine::GameObject::FindObjectsOfType<engine::ui::Button>())
            if (b->gameObject().name() == "CloseButton" && b->gameObject().activeInHierarchy())
                closers.push_back(b);
        engine::Rect r;
        if (!closers.empty()) {
            // Each tap moves on to the next button down: with 3 closers the picks are index 2, 1,
            // 0 and then 2 again, so one that does not respond cannot block the rest.
            const size_t pick = closers.size() - 1 - (_closeTaps++ % closers.size());
            if (BotInput::ScreenRectOf(closers[pick]->gameObject(), r)) {
                input.TapScreen(Centre(r));
                input.Wait(SettleFrames * 2);  // the panel's closing animation
                ++_gestures;
                _lastAction = "tap CloseButton";
                engine::Debug::Log("Autoplay: " + _lastAction);
                return true;
            }
        }
        engine::GameObject* play = engine::GameObject::Find("PlayButton");
        if (!play || !BotInput::ScreenRectOf(*play, r)) return true;
        input.TapScreen(Centre(r));
        input.Wait(SettleFrames);
        ++_gestures;
        _lastAction = "tap PlayButton";
        engine::Debug::Log("Autoplay: " + _lastAction);
        return true;
    }

    engine::GameObject* handlerObject = engine::GameObject::Find("SelectionScreenHandler");
    auto* handler = handlerObject ? handlerObject->GetComponent<SelectionScreenHandler>() : nullptr;
    if (!handler || !handler->isWired() || _readyFrames < SlideInFrames) return true;
    engine::ui::ScrollSnap* snap = handler->scrollSnap.get();
    engine::GameObject* buttons = handler->buttonParent.get();
    // While the view moves, the button's rectangle would be out of date by the time the tap plays.
    if (!snap || !buttons || snap->isMoving()) return true;
    engine::GameObject* button = nullptr;
    for (engine::Transform* child : buttons->transform().children())
        if (child->gameObject().name() == std::string(1, letter)) button = &child->gameObject();
    engine::Rect r;
    if (!button || !BotInput::ScreenRectOf(*button, r)) return true;

    // The button is tapped once its page shows it whole; until then the
    // view is swiped towards it, half the screen a swipe (a page a swipe),
    // as a finger would.
    const float width = static_cast<float>(engine::Screen::width());
    const engine::Vector2 centre = Centre(r);
    const float off = centre.x - width / 2;
    if (r.x >= 0 && r.x + r.width <= width) {
        input.TapScreen(centre);
        input.Wait(SettleFrames);
        ++_gestures;
        _lastAction = std::string("tap letter ") + letter;
        engine::Debug::Log("Autoplay: " + _lastAction);
        return true;
    }
    // On a screen 1000 wide, a letter centred at 1500 gives a shift of -500, so the finger goes
    // from 750 to 250; for a letter off to the left it goes from 250 to 750.
    const float shift = off > 0 ? -width / 2 : width / 2;
    const engine::Vector2 from{width / 2 - shift / 2, centre.y};
    input.DragScreen(from, {from.x + shift, from.y}, 20, 2);
    input.Wait(SettleFrames);
    ++_gestures;
    _lastAction = std::string("drag selection ") + (shift < 0 ? "left" : "right") +
                  " towards letter " + letter;
    engine::Debug::Log("Autoplay: " + _lastAction);
    return true;
}

}  // namespace autoplay
