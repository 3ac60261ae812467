// The parental gate: a panel that asks for a year of birth on a keypad and
// runs the caller's action only when the age it gives lies in the adult
// range. Layout it relies on: under parentalGate, a panel named
// "[InputTextsPanel]" whose direct children carry the digit slots' labels
// and one named "[InputNumbersPanel]" whose direct children are the keys
// (each with its number label as its own first child); and a direct child
// "CloseButton". An empty slot shows "-".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

/// Result of checking an entered year of birth.
enum class ParentalGateAnswer {
    Granted,    ///< the age lies in [MinAge, MaxAge]
    Denied,     ///< a whole year outside the range (a future year included)
    Unparsable  ///< not a 32-bit integer
};

/// Shows the gate, collects digits and checks the age.
class ParentalGateHandler final : public engine::ComponentOf<ParentalGateHandler> {
public:
    /// Name of the panel holding the digit slots.
    static constexpr std::string_view InputTextsPanelLabel = "[InputTextsPanel]";
    /// Name of the panel holding the keys.
    static constexpr std::string_view InputButtonsPanelLabel = "[InputNumbersPanel]";
    /// Youngest age that is granted access, years (included).
    static constexpr int MinAge = 18;
    /// Oldest age that is granted access, years (included).
    static constexpr int MaxAge = 100;
    /// Delay between a granted check and the caller's action, seconds.
    static constexpr float Duration = 0.5f;
    /// Touch-blocker holder of the gate (from the last digit until it has closed).
    static constexpr std::string_view TouchHolder = "ParentalGate";
    /// What an empty slot shows.
    static constexpr std::string_view EmptySlot = "-";

    /// The gate panel.
    engine::Ref<engine::GameObject> parentalGate;
    /// Where a refused answer is explained (optional); empty while asking.
    engine::Ref<engine::ui::Text> messageText;
    /// What a refused answer shows before the gate closes.
    static constexpr std::string_view RefusedMessage = "Oops! Please ask a grown-up to help.";
    /// How long the refusal stays readable before the gate closes, seconds.
    static constexpr float RefusedMessageSeconds = 2.0f;

    /// Stores the action, clears the slots and animates the gate in.
    void ShowParentalGate(std::function<void()> onAccessGranted);
    /// A key press: writes the digit into the first empty slot; the last
    /// digit checks the year and closes the gate.
    void OnButtonClicked(int number);
    /// Close button: clicks and animates the gate out without a check.
    void HideParentalGate();

    /// Checks a year-of-birth text against the current year (both whole years).
    static ParentalGateAnswer CheckYearOfBirth(std::string_view text, int currentYear);
    /// The current year of the device's local clock.
    static int CurrentYear();

    /// The slot labels, in order.
    std::vector<engine::ui::Text*> inputTexts() const;
    /// The keys, in order.
    std::vector<engine::ui::Button*> inputButtons() const;

    /// Collects slots and keys, numbers and binds the keys, hides the gate.
    void Start() override;

private:
    void Reset();
    void ValidateDob(const std::string& dob);
    engine::Routine ReleaseTouchWhenClosed();
    engine::Routine CloseAfterRefusal(int shownCount);
    void Close();
    int _shownCount = 0;

    std::vector<engine::Ref<engine::ui::Text>> _inputTexts;
    std::vector<engine::Ref<engine::ui::Button>> _inputButtons;
    std::function<void()> _onAccessGranted;
};
