// The letter selection screen: the letters A to Z as buttons on a paged,
// snapping scroll view. At start it loads the letter catalogue, wires each
// entry to the button of the same name, enables the scroll view and reveals
// itself; once the reveal is over the panel slides in from the right. A
// letter button stores its letter for the game screen and switches there.
// The page shown is remembered across visits, and every fifth visit of a
// run asks for a store rating instead of an advert.
//
// Each letter button shows the child's progress (LetterProgressMark: its
// stars and the mark of the letter to play next). The main screen's play
// button asks for the page of the letter to play next (OpenOnLetter).
//
// A catalogue that cannot be loaded or read, or that names a button the
// scene does not have, wires nothing: the screen stays covered and one
// error line names the cause.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "flow/CategoryButtons.h"

/// The selection screen's handler.
class SelectionScreenHandler final : public engine::ComponentOf<SelectionScreenHandler> {
public:
    /// Key of the letter catalogue.
    static constexpr std::string_view CategoryJsonFile = "Category.json";
    /// Name of the registry clip played on every page change.
    static constexpr std::string_view ScrollClip = "scroll";
    /// Seconds the panel takes to slide in.
    static constexpr float SlideInDuration = 1.0f;
    /// A store rating is asked for on visits that are multiples of this.
    static constexpr int RatingVisitInterval = 5;

    SelectionScreenHandler() = default;
    /// A copy keeps the set-up references, not the load.
    SelectionScreenHandler(const SelectionScreenHandler& other)
        : ComponentOf(other),
          buttonParent(other.buttonParent),
          scrollSnap(other.scrollSnap),
          mainScrollPanel(other.mainScrollPanel) {}

    /// Parent whose direct children are the letter buttons, each named after its letter.
    engine::Ref<engine::GameObject> buttonParent;
    /// The paged scroll view of the letters; starts disabled.
    engine::Ref<engine::ui::ScrollSnap> scrollSnap;
    /// The panel that holds the scroll view and slides in (has a RectTransform).
    engine::Ref<engine::GameObject> mainScrollPanel;

    /// The page to show on the next visit (0 at launch; the main screen's
    /// play button resets it, a letter button stores its page).
    static inline int ScrollSnapPanelNumber = 0;
    /// A letter whose page the next visit opens on instead (the main screen's
    /// play button sets it; "" : ScrollSnapPanelNumber). Taken by the visit.
    static inline std::string OpenOnLetter;
    /// Set by the game screen; cleared when this screen asks for an advert.
    static inline bool ShowAds = false;
    /// Visits of this screen in the run.
    static int visitCount() { return _counter; }
    /// Back to the state of a fresh run (tests).
    static void ResetRunState();

    /// Back button: click sound, then the main screen.
    void OnBackButtonClicked();
    /// Makes the back key (Escape) do what the back button does while this screen lives.
    void TakeBackKey();
    /// True once the catalogue's buttons are wired and the reveal was asked for.
    bool isWired() const { return _wired; }

    /// Counts the visit, asks for a rating or an advert, follows the page
    /// changes, places the panel off screen and loads the catalogue.
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Load();
    /// The button objects of the catalogue's entries in order, or nothing
    /// (error set) when an entry has no button.
    std::optional<std::vector<engine::ui::Button*>> FindButtons(const CategoryButtons& catalogue,
                                                                std::string& error) const;
    void OnLetterPressed(const std::string& letter);
    // Stars and the next-letter mark on the buttons, from the progress store.
    void ShowProgress(const CategoryButtons& catalogue,
                      const std::vector<engine::ui::Button*>& buttons) const;
    // The scroll view's page that shows the button (-1 when it holds none).
    int PageOf(const engine::ui::Button& button) const;
    void SlideIn();

    engine::AssetHandle<engine::TextAsset> _operationHandle;
    bool _wired = false;
    engine::Ref<engine::ui::Button> _openOnButton;  // the page of this one opens
    static inline int _counter = 0;
};
