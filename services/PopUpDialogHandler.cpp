/*
 * Fills one shared dialog panel and hands it to the common canvas to be shown or hidden. Each show
 * runs the same order: Reset empties the panel, the texts go in, the wanted buttons are switched
 * on and bound, and the panel is made visible last. A click runs the callback stored by that show
 * and then hides the dialog. Start must have run before a show with buttons, since it finds the
 * labels that carry the button texts.
 */
#include "services/PopUpDialogHandler.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/CommonCanvasHandler.h"

namespace {

// A label that is not set up, or a button label not yet found, is skipped, so a dialog with
// missing parts still shows the rest.
void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.get()) t->SetText(text);
}

}  // namespace

void PopUpDialogHandler::Start() {
    if (engine::ui::Button* b = positiveBtn.get())
        _positiveBtnLabel = b->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    if (engine::ui::Button* b = negativeBtn.get())
        _negativeBtnLabel = b->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    // Comes after the label lookups, so that the button texts are emptied along with the title and
    // message.
    Reset();
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && popUpDailog) canvas->InitPanel(*popUpDailog);
}

void PopUpDialogHandler::Reset() {
    SetLabel(titleField, "");
    SetLabel(messageField, "");
    SetLabel(_positiveBtnLabel, "");
    SetLabel(_negativeBtnLabel, "");
    for (engine::ui::Button* b : {positiveBtn.get(), negativeBtn.get()}) {
        if (!b) continue;
        // Each show adds a listener, so the old ones go first. The callback of the earlier dialog
        // stays stored, but no click leads to it any more.
        b->onClick.RemoveAllListeners();
        b->gameObject().SetActive(false);
    }
}

void PopUpDialogHandler::SetTexts(const std::string& title, const std::string& message) {
    SetLabel(titleField, title);
    SetLabel(messageField, message);
}

void PopUpDialogHandler::Show() {
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    // Without a canvas or a panel, showing does nothing, though the texts and buttons are already
    // filled in.
    if (canvas && popUpDailog) canvas->SetVisibility(PanelVisibility::Show, *popUpDailog);
}

void PopUpDialogHandler::ShowPopUpWithNoButton(const std::string& title,
                                               const std::string& message) {
    Reset();
    SetTexts(title, message);
    Show();
}

void PopUpDialogHandler::ShowPopUpWithSingleButton(const std::string& title,
                                                   const std::string& message,
                                                   const std::string& btnLabel,
                                                   std::function<void()> onBtnClick) {
    Reset();
    SetTexts(title, message);
    // With no button set up, the callback is dropped and the dialog appears as one without
    // buttons.
    if (engine::ui::Button* b = positiveBtn.get()) {
        b->gameObject().SetActive(true);
        SetLabel(_positiveBtnLabel, btnLabel);
        _onPositiveBtnClicked = std::move(onBtnClick);
        b->onClick.AddListener(this, [this] { OnPositiveBtnClicked(); });
    }
    Show();
}

void PopUpDialogHandler::ShowPopUpWithDoubleButton(const std::string& title,
                                                   const std::string& message,
                                                   const std::string& positivebtnLabel,
                                                   std::function<void()> onPositiveBtnClick,
                                                   const std::string& negativebtnLabel,
                                                   std::function<void()> onNegativeBtnClick) {
    Reset();
    SetTexts(title, message);
    if (engine::ui::Button* b = positiveBtn.get()) {
        b->gameObject().SetActive(true);
        SetLabel(_positiveBtnLabel, positivebtnLabel);
        _onPositiveBtnClicked = std::move(onPositiveBtnClick);
        b->onClick.AddListener(this, [this] { OnPositiveBtnClicked(); });
    }
    // Handled apart from the positive button, so either one works when the other is missing.
    if (engine::ui::Button* b = negativeBtn.get()) {
        b->gameObject().SetActive(true);
        SetLabel(_negativeBtnLabel, negativebtnLabel);
        _onNegativeBtnClicked = std::move(onNegativeBtnClick);
        b->onClick.AddListener(this, [this] { OnNegativeBtnClicked(); });
    }
    Show();
}

void PopUpDialogHandler::HidePopUpDialog() {
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && popUpDailog) canvas->SetVisibility(PanelVisibility::Hide, *popUpDailog);
}

void PopUpDialogHandler::OnPositiveBtnClicked() {
    // Calling an empty std::function throws, so a button given no action only closes the dialog.
    if (_onPositiveBtnClicked) _onPositiveBtnClicked();
    HidePopUpDialog();
}

void PopUpDialogHandler::OnNegativeBtnClicked() {
    if (_onNegativeBtnClicked) _onNegativeBtnClicked();
    HidePopUpDialog();
}

bool PopUpDialogHandler::HasButtons() const {
    // Reads the active flags that Reset clears and a show sets; it does not ask whether the dialog
    // is on screen.
    for (const engine::ui::Button* b : {positiveBtn.get(), negativeBtn.get()})
        if (b && b->gameObject().activeSelf()) return true;
    return false;
}
