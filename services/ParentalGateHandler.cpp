/*
 * Collects a year of birth digit by digit and runs a stored action when the resulting age lies in
 * the granted range. Start finds the slots and keys and binds the keys to OnButtonClicked, which
 * fills the slots in order; the last digit leads to ValidateDob. A granted answer closes the panel
 * and schedules the action, while a refusal first shows its message when there is a text for it.
 * The slot labels themselves hold the entry, so Reset must put them back to EmptySlot before a new
 * one. The gate's touch hold lasts from the final digit until the panel is inactive.
 */
#include "services/ParentalGateHandler.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "common/Library/Extensions/CustomExtensions.h"
#include "common/Library/Extensions/TransformExtension.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AppConstants.h"
#include "services/CommonCanvasHandler.h"
#include "services/Log.h"
#include "services/PluginManager.h"

namespace {

PluginManager* Facade() {
    return PluginManager::Instance();
}

void Play(CommonSound sound) {
    if (PluginManager* facade = Facade()) facade->PlaySound(sound);
}

void BlockTouch(bool value) {
    if (PluginManager* facade = Facade())
        facade->BlockTouch(ParentalGateHandler::TouchHolder, value);
}

// Searches at any depth below the gate, so the panel may sit inside other layout objects. With
// several matches the first one is used; null means that there is none.
engine::Transform* FindPanel(engine::GameObject& gate, std::string_view name) {
    std::vector<engine::Transform*> found =
        Library::Extensions::TransformExtension::GetAllDeepChildrenByName(gate.transform(), name);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

int ParentalGateHandler::CurrentYear() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 stands for 2024.
    return local.tm_year + 1900;
}

// Compares calendar years only, so the birthday within the year plays no part. With currentYear
// 2024, "2006" gives 18 and "1924" gives 100, both granted; "2007" gives 17 and "2030" gives -6,
// both denied.
ParentalGateAnswer ParentalGateHandler::CheckYearOfBirth(std::string_view text, int currentYear) {
    int32_t year = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, year);
    // from_chars stops at the first character that doesn't fit, so ptr must have reached the end:
    // "19-4" stops after "19" and is unparsable. A number too large for 32 bits comes back as an
    // error in ec.
    if (text.empty() || ec != std::errc() || ptr != end) return ParentalGateAnswer::Unparsable;
    // Widened to 64 bits so that subtracting a very large negative year cannot overflow.
    int64_t age = static_cast<int64_t>(currentYear) - year;
    return age >= MinAge && age <= MaxAge ? ParentalGateAnswer::Granted
                                          : ParentalGateAnswer::Denied;
}

std::vector<engine::ui::Text*> ParentalGateHandler::inputTexts() const {
    std::vector<engine::ui::Text*> out;
    for (const auto& t : _inputTexts)
        if (t) out.push_back(t.get());
    return out;
}

std::vector<engine::ui::Button*> ParentalGateHandler::inputButtons() const {
    std::vector<engine::ui::Button*> out;
    for (const auto& b : _inputButtons)
        if (b) out.push_back(b.get());
    return out;
}

void ParentalGateHandler::Start() {
    engine::GameObject* gate = parentalGate.get();
    if (!gate) {
        Log::PrintError("Parental gate has no panel");
        return;
    }
    using Library::Extensions::CustomExtensions::GetChildComponents;
    // One entry per child; children without the component (spacers) give
    // empty entries, which are skipped rather than written to.
    if (engine::Transform* texts = FindPanel(*gate, InputTextsPanelLabel))
        for (engine::ui::Text* t : GetChildComponents<engine::ui::Text>(*texts))
            if (t) _inputTexts.emplace_back(t);
    if (engine::Transform* keys = FindPanel(*gate, InputButtonsPanelLabel))
        for (engine::ui::Button* b : GetChildComponents<engine::ui::Button>(*keys))
            if (b) _inputButtons.emplace_back(b);
    // Logged without stopping: the close button still gets bound, and OnButtonClicked returns
    // early when there are no slots.
    if (_inputTexts.empty() || _inputButtons.empty())
        Log::PrintError("Parental gate layout: no slots or no keys found");

    if (engine::Transform* close = gate->transform().Find(AppConstants::CloseButton))
        if (auto* button = close->gameObject().GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [this] { HideParentalGate(); });
    if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance()) canvas->InitPanel(*gate);

    for (auto& slot : _inputTexts) slot->SetText(std::string(EmptySlot));

    int counter = 0;
    for (auto& key : _inputButtons) {
        // Runs 1, 2, ... 9, 0, so the tenth key is the zero, as on a phone keypad. The order of
        // the children thus decides which digit a key enters.
        counter = (counter + 1) % 10;
        // A constant of its own for each pass, captured by value, so that every key keeps its
        // digit while counter moves on.
        const int number = counter;
        engine::Transform& keyTransform = key->transform();
        if (keyTransform.childCount() > 0)
            if (auto* label =
                    keyTransform.GetChild(0).gameObject().GetComponent<engine::ui::Text>())
                label->SetText(std::to_string(number));
        key->onClick.AddListener(this, [this, number] { OnButtonClicked(number); });
    }
    Reset();
}

// Puts the gate back to the state of an unanswered question. It also releases the gate's touch
// hold, since a routine of an earlier showing may still be waiting to do so.
void ParentalGateHandler::Reset() {
    for (auto& slot : _inputTexts)
        if (slot) slot->SetText(std::string(EmptySlot));
    if (engine::ui::Text* message = messageText.get()) message->SetText("");
    BlockTouch(false);
}

void ParentalGateHandler::ShowParentalGate(std::function<void()> onAccessGranted) {
    _onAccessGranted = std::move(onAccessGranted);
    // Marks a new showing, so that a CloseAfterRefusal still waiting from an earlier one finds
    // another number and leaves this panel open.
    ++_shownCount;
    Reset();
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && parentalGate) canvas->SetVisibility(PanelVisibility::Show, *parentalGate);
}

void ParentalGateHandler::HideParentalGate() {
    Play(CommonSound::ButtonClick);
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    // The stored action is neither run nor cleared here; the next ShowParentalGate replaces it.
    if (canvas && parentalGate) canvas->SetVisibility(PanelVisibility::Hide, *parentalGate);
}

void ParentalGateHandler::OnButtonClicked(int number) {
    Play(CommonSound::ButtonClick);
    bool written = false;
    bool anyEmpty = false;
    // The loop goes on after writing the digit to learn whether another slot is still empty. With
    // "1", "9", "-", "-" a press of 8 fills the third slot and finds the fourth empty, so nothing
    // is checked yet; the next press fills the fourth and goes on to the check.
    for (auto& slot : _inputTexts) {
        if (!slot || slot->text() != EmptySlot) continue;
        if (!written) {
            slot->SetText(std::to_string(number));
            written = true;
        } else {
            anyEmpty = true;
        }
    }
    if (anyEmpty || _inputTexts.empty()) return;
    std::string dob;
    for (auto& slot : _inputTexts)
        if (slot) dob += slot->text();
    // Must come before the hold below is taken and its release routine starts, because it begins
    // the closing or the wait of a refusal. The hold then keeps further presses out while the
    // slots are full, when another press would run the check again.
    ValidateDob(dob);
    // Released again when the closing animation started above has ended.
    BlockTouch(true);
    StartRoutine(ReleaseTouchWhenClosed());
}

engine::Routine ParentalGateHandler::ReleaseTouchWhenClosed() {
    // The closing animation switches the panel off at its end; a new show
    // in the meantime releases the gate's hold itself (Reset).
    co_await engine::WaitUntil([this] { return !parentalGate || !parentalGate->activeSelf(); });
    BlockTouch(false);
}

void ParentalGateHandler::ValidateDob(const std::string& dob) {
    const ParentalGateAnswer answer = CheckYearOfBirth(dob, CurrentYear());
    switch (answer) {
        case ParentalGateAnswer::Unparsable:
            Log::PrintError("Unable to parse dob!");
            break;
        case ParentalGateAnswer::Granted: {
            Log::Print("Access granted!");
            std::function<void()> action = _onAccessGranted;
            // Waits Duration seconds, so the action starts after the gate has begun to close. A
            // copy is handed over, which a later ShowParentalGate cannot replace.
            if (action) Invoke(std::move(action), Duration);
            break;
        }
        case ParentalGateAnswer::Denied:
            Log::Print("Access denied!");
            Play(CommonSound::Error);
            break;
    }
    engine::ui::Text* message = messageText.get();
    // Without a message text a refusal closes at once, just like a granted answer.
    if (answer == ParentalGateAnswer::Granted || !message) {
        Close();
        return;
    }
    // A refusal is said kindly and stays readable for a moment; the keys
    // are blocked meanwhile, then the gate closes.
    message->SetText(std::string(RefusedMessage));
    StartRoutine(CloseAfterRefusal(_shownCount));
}

// Takes the number of the showing it belongs to. If the refusal came at showing 3 and the gate was
// opened again meanwhile, _shownCount is 4 and the new panel is left alone.
engine::Routine ParentalGateHandler::CloseAfterRefusal(int shownCount) {
    co_await engine::WaitForSeconds(RefusedMessageSeconds);
    if (shownCount == _shownCount) Close();  // not when the gate was shown anew meanwhile
}

// Hides the panel without the button click of HideParentalGate, as no close button was pressed
// here.
void ParentalGateHandler::Close() {
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && parentalGate) canvas->SetVisibility(PanelVisibility::Hide, *parentalGate);
}
