/*
 * Wires the letter buttons from a catalogue and leads from a pressed letter to the game screen.
 * Start parks the scroll panel off screen and starts Load, which waits for the catalogue, falls
 * back to the built-in one if needed, adds the click listeners and progress marks, and only then
 * asks for the scene's reveal. The start of the reveal chooses the page, and its end slides the
 * panel in. Static members carry the page, the letter to open on and the pending advert from one
 * screen to the next.
 */
#include "flow/SelectionScreenHandler.h"

#include <algorithm>
#include <map>

#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/CategoryManager.h"
#include "flow/LetterProgressMark.h"
#include "flow/SoundLoader.h"
#include "services/AdvertisingHandler.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"
#include "services/ProgressStore.h"

namespace {

// For the cases in which not even the built-in letters help: Load returns before it asks for the
// reveal, which is why the screen stays covered.
void ReportCatalogueProblem(const std::string& cause) {
    engine::Debug::LogError("Selection screen: the letter catalogue \"" +
                            std::string(SelectionScreenHandler::CategoryJsonFile) + "\" " + cause +
                            "; no letter is wired and the screen stays covered");
}

// A catalogue that cannot be used gives way to the built-in one (the
// letters A to Z), so the child is never left before a covered screen.
void ReportCatalogueReplaced(const std::string& cause) {
    engine::Debug::LogError("Selection screen: the letter catalogue \"" +
                            std::string(SelectionScreenHandler::CategoryJsonFile) + "\" " + cause +
                            "; the built-in letters A to Z are used instead");
}

}  // namespace

void SelectionScreenHandler::ResetRunState() {
    _counter = 0;
    ScrollSnapPanelNumber = 0;
    OpenOnLetter.clear();
    ShowAds = false;
}

void SelectionScreenHandler::OnDestroy() {
    if (PluginManager* facade = PluginManager::Instance()) facade->RemoveBackButtonAction();
}

void SelectionScreenHandler::Start() {
    TakeBackKey();
    // The advertising handler removes its banner on every scene change by
    // itself, so this screen has nothing to subscribe for that.
    ++_counter;
    // The counter is raised before this test, so after a reset the first rating request comes on
    // visit number RatingVisitInterval, not on the first visit. Such a visit leaves ShowAds as it
    // is, so a pending advert waits for the next visit.
    if (_counter % RatingVisitInterval == 0) {
        PluginManager::ShowStoreRateUs();
    } else if (ShowAds) {
        // The game screen's Start sets this flag; clearing it here allows one request per return
        // from a game, not one per visit.
        ShowAds = false;
        if (AdvertisingHandler* ads = AdvertisingHandler::Instance()) ads->RequestInterstitial();
    }

    if (engine::ui::ScrollSnap* snap = scrollSnap.get()) {
        snap->onPanelChanged.AddListener(this, [](int) {
            PluginManager* facade = PluginManager::Instance();
            SoundLoader* sounds = SoundLoader::Instance();
            if (facade && sounds) facade->PlaySound(sounds->GetAudioClip(std::string(ScrollClip)));
        });
    }

    if (engine::GameObject* panel = mainScrollPanel.get()) {
        if (auto* rect = panel->GetComponent<engine::ui::RectTransform>()) {
            // The panel covers the screen and waits one screen width to the
            // right of it (pixels turned into the canvas's units).
            const engine::ui::Canvas* canvas = rect->canvas();
            // With a screen of 1920 by 1080 pixels and a scale of 1.5, the panel becomes 1280 by
            // 720 units and waits at x = 1280. Without a canvas the scale is 1 and pixels count as
            // units.
            const float scale = canvas ? canvas->scaleFactor() : 1.0f;
            const float width = static_cast<float>(engine::Screen::width()) / scale;
            const float height = static_cast<float>(engine::Screen::height()) / scale;
            rect->SetSizeDelta({width, height});
            rect->SetAnchoredPosition({width, rect->anchoredPosition().y});
        }
    }

    StartRoutine(Load());
}

engine::Routine SelectionScreenHandler::Load() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) {
        ReportCatalogueProblem("cannot be loaded without the services object");
        co_return;
    }
    _operationHandle = facade->LoadAsset<engine::TextAsset>(std::string(CategoryJsonFile));
    co_await _operationHandle;

    std::shared_ptr<engine::TextAsset> text = _operationHandle.Result();
    std::string problem;
    std::string error;
    std::optional<CategoryButtons> catalogue;
    std::optional<std::vector<engine::ui::Button*>> buttons;
    // Each condition runs only if the ones before it passed, and two of them also assign their
    // result. An empty problem therefore means that both the catalogue and its buttons are set.
    // The texts are clauses, because the report functions put them after the file's name.
    if (!text) {
        problem = "could not be loaded";
    } else if (catalogue = CategoryButtons::FromJson(text->text, error); !catalogue) {
        problem = "is not a letter catalogue: " + error;
    } else if (catalogue->categoryButtons.empty()) {
        problem = "lists no letters";
    } else if (buttons = FindButtons(*catalogue, error); !buttons) {
        problem = error;
    }
    // The built-in catalogue goes through the same button lookup, so it can fail too, for example
    // when there is no button parent. The message then still names the first problem, not the one
    // found in this second attempt.
    if (!problem.empty()) {
        catalogue = CategoryButtons::BuiltIn();
        buttons = FindButtons(*catalogue, error);
        if (!buttons) {
            // The screen itself lacks the letters' buttons: nothing to wire.
            ReportCatalogueProblem(problem);
            co_return;
        }
        ReportCatalogueReplaced(problem);
    }

    // Each button is wired once, however often the catalogue lists it; a
    // letter listed more than once is named in one error line.
    std::map<std::string, int> listed;
    std::vector<std::string> repeated;
    // FindButtons returns one button per entry in catalogue order, so index i means the same
    // letter in both lists.
    for (size_t i = 0; i < buttons->size(); ++i) {
        std::string letter = catalogue->categoryButtons[i].categoryName;
        // A letter listed three times is added here once, at its second entry. Its later entries
        // are skipped, since a second listener would handle each press twice.
        if (++listed[letter] == 2) repeated.push_back(letter);
        if (listed[letter] > 1) continue;
        (*buttons)[i]->onClick.AddListener(this, [this, letter] { OnLetterPressed(letter); });
    }
    // Runs after the loop, when the counts are final: a letter listed three times is reported with
    // 3, not 2.
    for (const std::string& letter : repeated)
        engine::Debug::LogError("Selection screen: the letter catalogue \"" +
                                std::string(CategoryJsonFile) + "\" lists \"" + letter + "\" " +
                                std::to_string(listed[letter]) +
                                " times; its button is wired once");
    ShowProgress(*catalogue, *buttons);
    // Only the button is remembered here, because its page can't be worked out until the pages are
    // laid out. The request is cleared even if no entry matches, so it can't affect a later visit.
    if (!OpenOnLetter.empty()) {
        for (size_t i = 0; i < buttons->size(); ++i)
            if (catalogue->categoryButtons[i].categoryName == OpenOnLetter) {
                _openOnButton = (*buttons)[i];
                break;
            }
        OpenOnLetter.clear();
    }
    if (engine::ui::ScrollSnap* snap = scrollSnap.get()) snap->SetEnabled(true);
    _wired = true;

    std::shared_ptr<SceneEvent> reveal = facade->RevealScene();
    engine::Ref<SelectionScreenHandler> self(this);
    reveal->OnStart = [self] {
        if (!self) return;
        // The pages are laid out for the screen by now.
        if (const engine::ui::Button* open = self->_openOnButton.get())
            if (const int page = self->PageOf(*open); page >= 0) ScrollSnapPanelNumber = page;
        // If no button was asked for, or its page was not found, the stored number stands: the
        // page saved at the last letter press, or the 0 set by the main screen.
        if (engine::ui::ScrollSnap* snap = self->scrollSnap.get())
            snap->GoToPanel(ScrollSnapPanelNumber);
    };
    reveal->OnEnd = [self] {
        if (self) self->SlideIn();
    };
}

// All or nothing: the first entry without a usable button ends the search with an error, so a
// returned list has exactly one button per entry, in the same order. Load and ShowProgress index
// both lists together and depend on this.
std::optional<std::vector<engine::ui::Button*>> SelectionScreenHandler::FindButtons(
    const CategoryButtons& catalogue, std::string& error) const {
    engine::GameObject* parent = buttonParent.get();
    if (!parent) {
        error = "has no button parent to look in";
        return std::nullopt;
    }
    std::vector<engine::ui::Button*> out;
    out.reserve(catalogue.categoryButtons.size());
    for (const ButtonData& entry : catalogue.categoryButtons) {
        engine::Transform* child = parent->transform().Find(entry.categoryName);
        if (!child) {
            error = "names a button that does not exist: \"" + entry.categoryName + "\"";
            return std::nullopt;
        }
        auto* button = child->gameObject().GetComponent<engine::ui::Button>();
        if (!button) {
            error = "names an object that is not a button: \"" + entry.categoryName + "\"";
            return std::nullopt;
        }
        out.push_back(button);
    }
    return out;
}

void SelectionScreenHandler::ShowProgress(const CategoryButtons& catalogue,
                                          const std::vector<engine::ui::Button*>& buttons) const {
    const ProgressStore& store = ProgressStore::Shared();
    const char next = store.NextLetter();
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* mark = buttons[i]->gameObject().GetComponent<LetterProgressMark>();
        const std::string& letter = catalogue.categoryButtons[i].categoryName;
        // Progress is looked up by a single character, so longer or empty names get no mark, nor
        // do buttons without the component.
        if (!mark || letter.size() != 1) continue;
        mark->Show(store.letter(letter[0]).finishes, letter[0] == next);
    }
}

// Counts panel slots up to the one that holds the button and divides by the slots per page. With 1
// leading slot and 2 slots per page, the first panel has slot 1 and page 0, while the second and
// third have slots 2 and 3 and page 1. Returns -1 when there is no content or the button lies
// outside it; the caller then keeps its page.
int SelectionScreenHandler::PageOf(const engine::ui::Button& button) const {
    const engine::ui::ScrollSnap* snap = scrollSnap.get();
    const engine::ui::RectTransform* content = snap ? snap->content() : nullptr;
    if (!content) return -1;
    // The panel is the content's child that holds the button (or is it); a
    // page holds slotsPerPage panel slots, the leading ones empty.
    const engine::Transform* t = &button.transform();
    while (t && t->parent() != &content->transform()) t = t->parent();
    if (!t) return -1;
    int slot = snap->leadingSlots();
    for (const engine::Transform* child : content->transform().children()) {
        if (child == t) return slot / std::max(1, snap->slotsPerPage());
        // Inactive panels take up no slot, so counting them would push later letters to a page too
        // far on.
        if (child->gameObject().activeSelf()) ++slot;
    }
    return -1;
}

void SelectionScreenHandler::OnLetterPressed(const std::string& letter) {
    // The page is saved now, while the scroll view still exists, so that the next visit can open
    // on it.
    if (engine::ui::ScrollSnap* snap = scrollSnap.get())
        ScrollSnapPanelNumber = snap->currentPanel();
    // Must be set before the switch, because the game screen's Start copies it as the letter to
    // play.
    CategoryManager::SelectedCategory = letter;
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    facade->PlaySound(CommonSound::ButtonClick);
    facade->SwitchScene(GameScene::GameScreen);
}

// Brings the panel from the place where Start parked it, one screen width to the right, back to x
// = 0. It runs at the end of the reveal, so the movement is seen.
void SelectionScreenHandler::SlideIn() {
    if (engine::GameObject* panel = mainScrollPanel.get())
        engine::Tweens::MoveX(panel->transform(), 0.0f, SlideInDuration);
    if (AdvertisingHandler* ads = AdvertisingHandler::Instance()) ads->RequestBanner();
}

void SelectionScreenHandler::OnBackButtonClicked() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    facade->PlaySound(CommonSound::ButtonClick);
    facade->SwitchScene(GameScene::MainScreen);
}

void SelectionScreenHandler::TakeBackKey() {
    // The back key (Escape) does what the screen's back button does.
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    // The action may be called after this screen is gone, so it holds a Ref and checks it first.
    engine::Ref<SelectionScreenHandler> self(this);
    facade->SetBackButtonAction([self] {
        if (self) self->OnBackButtonClicked();
    });
}
