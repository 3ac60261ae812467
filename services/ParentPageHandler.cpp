/*
 * Fills and runs the page where a parent reads letter progress and play time, sets the daily limit
 * and resets progress. Start binds the buttons, remembers the close button's place and parks the
 * panel; ShowParentPage then fits it, fills it and slides it in through CommonCanvasHandler. The
 * numbers are read afresh from ProgressStore and PlayTimeKeeper by Refresh, so a change made while
 * the page is open shows only after another Refresh, as the limit and reset handlers do.
 */
#include "services/ParentPageHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AppConstants.h"
#include "services/CommonCanvasHandler.h"
#include "services/CommonSound.h"
#include "services/PluginManager.h"
#include "services/ProgressStore.h"

namespace {

void Click() {
    if (PluginManager* facade = PluginManager::Instance())
        facade->PlaySound(CommonSound::ButtonClick);
}

std::string Times(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ParentPageHandler* ParentPageHandler::Instance() {
    ParentPageHandler* h = _instance.get();
    return h && !h->isDestroyRequested() ? h : nullptr;
}

void ParentPageHandler::Awake() {
    if (Instance()) return;  // a second services object goes away with its object
    _instance = this;
}

void ParentPageHandler::OnDestroy() {
    if (_instance.get() == this) _instance.Reset();
}

void ParentPageHandler::Start() {
    for (size_t i = 0; i < letters.size(); ++i)
        if (engine::ui::Button* b = letters[i].button.get()) {
            // The position in the array is the letter: tile 0 is A, tile 2 is C, the same rule
            // Refresh uses. The listener takes a copy, as i is gone when the click comes.
            const char letter = static_cast<char>('A' + i);
            b->onClick.AddListener(this, [this, letter] { OnLetterClicked(letter); });
        }
    for (const LimitChoice& choice : limits)
        if (engine::ui::Button* b = choice.button.get()) {
            const int minutes = choice.minutes;
            b->onClick.AddListener(this, [this, minutes] { OnLimitClicked(minutes); });
        }
    if (engine::ui::Button* b = resetButton.get())
        b->onClick.AddListener(this, [this] { OnResetClicked(); });
    engine::GameObject* panel = parentPage.get();
    if (!panel) return;
    if (engine::Transform* close = panel->transform().Find(AppConstants::CloseButton)) {
        if (auto* button = close->gameObject().GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [this] { HideParentPage(); });
        // Kept from the unscaled layout, so FitToScreen scales the same starting offset at each
        // opening and the button does not creep inwards.
        if (auto* rect = close->gameObject().GetComponent<engine::ui::RectTransform>())
            _closeOffset = rect->anchoredPosition();
    }
    if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance()) canvas->InitPanel(*panel);
}

void ParentPageHandler::FitToScreen() {
    engine::GameObject* page = card.get();
    auto* rect = page ? page->GetComponent<engine::ui::RectTransform>() : nullptr;
    const engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    // A scale factor of zero would break the division below; the page then keeps the size it has.
    if (!canvas || canvas->scaleFactor() <= 0) return;
    const engine::Vector2 room = canvas->pixelSize() / canvas->scaleFactor();
    const engine::Vector2 size = rect->sizeDelta();
    // Canvas units kept free around the card: the close button stands out
    // of its corner by 30, and a little more stays free.
    constexpr float Margin = 100;
    // The tighter side decides, and the cap of 1 keeps the card from growing. With room of 1280 x
    // 720 and a card of 1200 x 800, 1180/1200 is 0.98 and 620/800 is 0.775, so the scale is 0.775.
    const float scale = std::min({1.0f, (room.x - Margin) / size.x, (room.y - Margin) / size.y});
    // Room of 100 units or less on a side gives no usable scale, so the card is left as it was.
    if (scale <= 0) return;
    page->transform().SetLocalScale({scale, scale, 1});
    if (engine::Transform* close = parentPage->transform().Find(AppConstants::CloseButton)) {
        close->SetLocalScale({scale, scale, 1});
        // The offset shrinks by the same factor as the card, which keeps the button at its corner.
        if (auto* r = close->gameObject().GetComponent<engine::ui::RectTransform>())
            r->SetAnchoredPosition(_closeOffset * scale);
    }
}

void ParentPageHandler::ShowParentPage() {
    FitToScreen();
    Refresh();
    if (engine::ui::Text* line = detail.get()) line->SetText("Tap a letter to see its numbers");
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && parentPage) canvas->SetVisibility(PanelVisibility::Show, *parentPage);
}

void ParentPageHandler::HideParentPage() {
    Click();
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && parentPage) canvas->SetVisibility(PanelVisibility::Hide, *parentPage);
}

void ParentPageHandler::Refresh() {
    const ProgressStore& store = ProgressStore::Shared();
    const Calendar::Day today = Calendar::Today();
    for (size_t i = 0; i < letters.size(); ++i) {
        const ParentLetterTile& tile = letters[i];
        const LetterProgress& p = store.letter(static_cast<char>('A' + i));
        // One or two finishes light the plain star, three or more the bright one, never both.
        if (engine::GameObject* s = tile.star.get()) s->SetActive(p.finishes > 0 && p.finishes < 3);
        if (engine::GameObject* s = tile.brightStar.get()) s->SetActive(p.finishes >= 3);
        if (engine::ui::Text* t = tile.lastPlayed.get())
            t->SetText(p.lastPlayed ? Calendar::HowLongAgo(*p.lastPlayed, today) : "");
        const bool played = p.gamesPlayed() > 0;
        // Whether games were played is tested first, so a letter without games is marked neither
        // easy nor in need of practice.
        const engine::Color colour = !played             ? NotPlayedColour
                                     : p.needsPractice() ? PracticeColour
                                                         : EasyColour;
        if (engine::ui::Image* b = tile.signBackground.get()) {
            b->SetColor(colour);
            b->gameObject().SetActive(played);
        }
        if (engine::ui::Text* t = tile.sign.get())
            t->SetText(!played ? "" : p.needsPractice() ? "practice" : "easy");
        if (engine::ui::Image* b = tile.background.get())
            b->SetColor(played ? colour.WithAlpha(0.35f) : NotPlayedColour);
    }

    // Bars scaled to the longest day shown, or to the limit when it is longer,
    // with at least a quarter of an hour of height.
    const int limit = PlayTimeKeeper::Instance() ? PlayTimeKeeper::Instance()->limitMinutes() : 0;
    // The floor of 900 s also keeps top above zero for the division below. With a limit of 30
    // minutes and no longer day, top is 1800 s and a day of 900 s gets half of maxHeight.
    double top = std::max(15.0 * 60, static_cast<double>(limit) * 60);
    // Days run oldest first: index ChartDays - 1 is today, index 0 lies ChartDays - 1 days back.
    for (int d = 0; d < ChartDays; ++d)
        top = std::max(top, store.playSeconds(today - std::chrono::days{ChartDays - 1 - d}));
    for (int d = 0; d < ChartDays; ++d) {
        const PlayDayBar& day = days[static_cast<size_t>(d)];
        const Calendar::Day date = today - std::chrono::days{ChartDays - 1 - d};
        const double seconds = store.playSeconds(date);
        // A day without play still gets a bar of 4 units, so its place in the chart stays visible.
        const float height = std::max(4.0f, day.maxHeight * static_cast<float>(seconds / top));
        if (engine::ui::RectTransform* r = day.bar.get()) {
            r->SetSizeDelta({r->sizeDelta().x, height});
            // Adding half the height keeps the foot of a bar with a centred pivot on baseY while
            // it grows upwards.
            r->SetAnchoredPosition({r->anchoredPosition().x, day.baseY + height / 2});
        }
        if (engine::ui::Text* t = day.minutes.get()) {
            t->SetText(MinutesText(seconds));
            if (auto* r = t->gameObject().GetComponent<engine::ui::RectTransform>())
                r->SetAnchoredPosition({r->anchoredPosition().x, day.baseY + height + 30});
        }
        if (engine::ui::Text* t = day.weekday.get())
            t->SetText(d == ChartDays - 1 ? "today" : Calendar::WeekdayName(date));
    }

    // Without a keeper the limit counts as 0, so only a choice of 0 minutes would be marked.
    for (const LimitChoice& choice : limits)
        if (engine::ui::Image* b = choice.background.get())
            b->SetColor(choice.minutes == limit ? ChosenColour : ChoiceColour);
}

void ParentPageHandler::OnLetterClicked(char letter) {
    Click();
    if (engine::ui::Text* line = detail.get()) line->SetText(DetailText(letter, Calendar::Today()));
}

void ParentPageHandler::OnLimitClicked(int minutes) {
    Click();
    if (PlayTimeKeeper* keeper = PlayTimeKeeper::Instance()) keeper->SetLimitMinutes(minutes);
    // Moves the mark to the new choice and rescales the bars, whose top depends on the limit.
    Refresh();
}

void ParentPageHandler::OnResetClicked() {
    Click();
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    // The gate may be passed much later, so the callback captures nothing and looks the page up
    // again; the letters are reset and saved even if the page has gone.
    facade->ShowParentalGate([] {
        ProgressStore& store = ProgressStore::Shared();
        store.ResetLetters();
        store.Save();
        if (ParentPageHandler* page = Instance()) {
            page->Refresh();
            if (engine::ui::Text* line = page->detail.get()) line->SetText("Progress was reset");
        }
    });
}

std::string ParentPageHandler::DetailText(char letter, Calendar::Day today) {
    const LetterProgress& p = ProgressStore::Shared().letter(letter);
    std::string text(1, letter);
    text += ": ";
    // Both counts must be zero, so a letter with games played but no finish still gets its
    // numbers.
    if (p.gamesPlayed() == 0 && p.finishes == 0) return text + "not played yet";
    text += "finished " + Times(p.finishes, "time", "times");
    if (p.lastPlayed) text += ", last played " + Calendar::HowLongAgo(*p.lastPlayed, today);
    text += "; " + Times(p.gamesPlayed(), "game", "games") + ", " +
            Times(p.wrongMoves(), "wrong move", "wrong moves");
    std::string byKind;
    // Kinds without mistakes are left out, and with none at all the brackets go too: "A: finished
    // 1 time, last played yesterday; 5 games, 0 wrong moves".
    for (int k = 0; k < GameKindCount; ++k) {
        const int wrong = p.kinds[static_cast<size_t>(k)].wrongMoves;
        if (wrong == 0) continue;
        byKind += (byKind.empty() ? "" : ", ") +
                  std::string(GameKindName(static_cast<GameKind>(k))) + " " + std::to_string(wrong);
    }
    if (!byKind.empty()) text += " (" + byKind + ")";
    return text;
}

// Whole minutes, rounded down: 119 s reads "1 min". A negative time counts as 0.
std::string ParentPageHandler::MinutesText(double seconds) {
    return std::to_string(static_cast<int>(std::floor(std::max(0.0, seconds) / 60.0))) + " min";
}
