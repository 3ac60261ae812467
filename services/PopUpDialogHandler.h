// The pop-up dialog: a title, a message and zero, one or two buttons on the
// common canvas. Each show resets the dialog first (texts emptied, buttons
// hidden and unbound), so nothing of an earlier dialog remains reachable.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

/// Fills and shows the pop-up dialog.
class PopUpDialogHandler final : public engine::ComponentOf<PopUpDialogHandler> {
public:
    /// The dialog panel.
    engine::Ref<engine::GameObject> popUpDailog;
    /// Title label.
    engine::Ref<engine::ui::Text> titleField;
    /// Message label.
    engine::Ref<engine::ui::Text> messageField;
    /// The positive (or only) button.
    engine::Ref<engine::ui::Button> positiveBtn;
    /// The negative button.
    engine::Ref<engine::ui::Button> negativeBtn;

    /// Shows the dialog without buttons; only HidePopUpDialog closes it.
    void ShowPopUpWithNoButton(const std::string& title, const std::string& message);
    /// Shows the dialog with one button that runs onBtnClick (if any), then closes.
    void ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                   const std::string& btnLabel, std::function<void()> onBtnClick);
    /// Shows the dialog with a positive and a negative button.
    void ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                   const std::string& positivebtnLabel,
                                   std::function<void()> onPositiveBtnClick,
                                   const std::string& negativebtnLabel,
                                   std::function<void()> onNegativeBtnClick);
    /// Animates the dialog out.
    void HidePopUpDialog();
    /// True when the dialog shows a button (one shown without buttons is
    /// closed only by its owner).
    bool HasButtons() const;

    /// Finds the buttons' labels, resets and hides the dialog.
    void Start() override;

private:
    void Reset();
    void SetTexts(const std::string& title, const std::string& message);
    void Show();
    void OnPositiveBtnClicked();
    void OnNegativeBtnClicked();

    engine::Ref<engine::ui::Text> _positiveBtnLabel;
    engine::Ref<engine::ui::Text> _negativeBtnLabel;
    std::function<void()> _onPositiveBtnClicked;
    std::function<void()> _onNegativeBtnClicked;
};
