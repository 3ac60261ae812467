// The parent's page, opened from the settings panel behind the parental
// gate: the 26 letters, each with its star (a brighter one after three
// full finishes), when it was last played and a sign of how it goes
// ("easy", or "practice" when the games of the letter took on average one
// wrong move or more), coloured so that a glance is enough; a tap on a
// letter writes its numbers on one line below the letters. Beside them,
// the play time of the last seven days as bars, the daily play-time limit
// to pick (off, 15, 30, 45, 60 minutes) and "Reset progress", which asks
// again behind the gate.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/Calendar.h"
#include "services/PlayTimeKeeper.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

/// One letter's tile on the parent's page.
struct ParentLetterTile {
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::GameObject> star;        ///< one or two finishes
    engine::Ref<engine::GameObject> brightStar;  ///< three or more
    engine::Ref<engine::ui::Text> lastPlayed;    ///< "today", "3 days ago", "" (never)
    engine::Ref<engine::ui::Image> signBackground;
    engine::Ref<engine::ui::Text> sign;  ///< "easy", "practice", "" (not played)
};

/// One day's bar of the play-time chart.
struct PlayDayBar {
    engine::Ref<engine::ui::RectTransform> bar;  ///< grows up from baseY
    engine::Ref<engine::ui::Text> minutes;       ///< "12 min" above the bar
    engine::Ref<engine::ui::Text> weekday;       ///< "Mon" below it ("today" for today)
    float baseY = 0;                             ///< bottom of the bar, canvas units
    float maxHeight = 1;                         ///< height of the tallest bar, canvas units
};

/// One choice of the daily limit.
struct LimitChoice {
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> background;
    int minutes = 0;  ///< 0: off
};

/// Runs the parent's page (on the services object).
class ParentPageHandler final : public engine::ComponentOf<ParentPageHandler> {
public:
    /// Colours of the signs and of the chosen limit.
    static constexpr engine::Color EasyColour = engine::Color::FromBytes(106, 190, 88);
    static constexpr engine::Color PracticeColour = engine::Color::FromBytes(245, 150, 60);
    static constexpr engine::Color NotPlayedColour = engine::Color::FromBytes(226, 232, 240);
    static constexpr engine::Color ChosenColour = engine::Color::FromBytes(94, 53, 134);
    static constexpr engine::Color ChoiceColour = engine::Color::FromBytes(150, 160, 180);
    /// Days shown in the chart, today the last.
    static constexpr int ChartDays = 7;

    /// The page panel (with a direct child "CloseButton").
    engine::Ref<engine::GameObject> parentPage;
    /// The page's card, centred in the panel; scaled down to fit narrow
    /// screens (4:3 tablets), the close button kept on its corner.
    engine::Ref<engine::GameObject> card;
    /// The letters A to Z.
    std::array<ParentLetterTile, 26> letters;
    /// The line with the numbers of the letter tapped last.
    engine::Ref<engine::ui::Text> detail;
    /// The chart, oldest day first.
    std::array<PlayDayBar, ChartDays> days;
    /// The limit's choices.
    std::array<LimitChoice, PlayTimeKeeper::LimitChoices.size()> limits;
    /// "Reset progress".
    engine::Ref<engine::ui::Button> resetButton;

    /// The handler of the services object (null when none lives).
    static ParentPageHandler* Instance();

    /// Fills the page from the progress and animates it in.
    void ShowParentPage();
    /// Clicks and animates the page out.
    void HideParentPage();
    /// Fills the letters, the chart and the limit's choices from the progress.
    void Refresh();
    /// A letter tile: its numbers on the detail line.
    void OnLetterClicked(char letter);
    /// A limit choice: stores it (minutes; 0 off) and marks it.
    void OnLimitClicked(int minutes);
    /// "Reset progress": the gate again; passing it forgets the letters' progress.
    void OnResetClicked();

    /// The detail line of a letter ("A: finished 2 times, last played today;
    /// 7 games, 3 wrong moves (tapping 2, object 1)").
    static std::string DetailText(char letter, Calendar::Day today);
    /// Whole minutes of a play time as the chart writes them ("0 min", "12 min").
    static std::string MinutesText(double seconds);

    /// Becomes the instance.
    void Awake() override;
    /// Binds the buttons and hides the page.
    void Start() override;
    /// Clears the instance.
    void OnDestroy() override;

private:
    // Scales the card (and moves the close button) so the whole page shows.
    void FitToScreen();

    engine::Vector2 _closeOffset;  // the close button's place at full size
    static inline engine::Ref<ParentPageHandler> _instance;
};
