// The calm "time for a break" screen of the daily play-time limit: a night
// sky with the mascot asleep over whatever screen is open, taking every
// touch, with one small button for grown-ups that opens the parental gate.
//
// Once the limit is reached (PlayTimeKeeper::limitReached) the screen shows
// on the main and selection screens at once; on the game screen the game
// in progress is finished first, and the game screen shows the break
// (ShowIfDue) before it loads the next game. It stays until the next day or
// until a grown-up passes the gate, which lifts the break for the rest of
// the day; then the game goes on where it was. Play time does not count and
// the music is paused while it shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

/// Shows and hides the break screen (on the services object).
class BreakScreenHandler final : public engine::ComponentOf<BreakScreenHandler> {
public:
    /// The full-screen break panel (inactive while hidden).
    engine::Ref<engine::GameObject> breakScreen;
    /// The grown-ups' button on it.
    engine::Ref<engine::ui::Button> grownUpsButton;

    /// The handler of the services object (null when none lives).
    static BreakScreenHandler* Instance();

    /// True while the break screen shows.
    bool isShown() const { return _shown; }
    /// True when a break is due (the limit reached and not lifted).
    bool isDue() const;
    /// Shows the break screen when a break is due; true when it shows.
    bool ShowIfDue();
    /// Grown-ups' button: clicks and opens the parental gate; passing it
    /// lifts the break for today.
    void OnGrownUpsClicked();

    /// Becomes the instance.
    void Awake() override;
    /// Binds the grown-ups' button and hides the screen.
    void Start() override;
    /// Shows the break on the menu screens once due; hides it once lifted
    /// or on a new day.
    void Update() override;
    /// Clears the instance.
    void OnDestroy() override;

private:
    void Show();
    void Hide();

    bool _shown = false;
    static inline engine::Ref<BreakScreenHandler> _instance;
};
