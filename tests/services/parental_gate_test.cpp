// The parental gate: its layout, the adult age range and its ends, the
// keypad through the real event system, and what happens after the last digit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Library/Extensions/CustomExtensions.h"
#include "common/Library/Extensions/TransformExtension.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AppConstants.h"
#include "services/AudioHandler.h"
#include "services/CommonCanvasHandler.h"
#include "services/ParentalGateHandler.h"
#include "services/SettingsHandler.h"
#include "tests/services/ServicesFixture.h"

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Text;
using services_test::ClipOf;
using services_test::Now;

namespace {

// Length of one simulated frame in seconds, the smallest step in which the tests can measure time.
constexpr double Frame = testing_harness::Harness::FrameSeconds;

TEST(ParentalGateAge, RangeEndsAreIncludedAndTheRestRefused) {
    // Read once and also passed to the check, so the table and the answers rest on the same year
    // even if the calendar turns during the test.
    const int year = ParentalGateHandler::CurrentYear();
    struct Case {
        std::string text;
        ParentalGateAnswer answer;
    };
    // Age is the plain difference of years, with both ends included. With 2024 as the year, 2006
    // gives 18 and 1924 gives 100, both granted, while 2007 gives 17 and 1923 gives 101, both
    // denied. "0000" is a valid number and so is denied for its age, not reported as unparsable.
    const std::vector<Case> cases = {
        {std::to_string(year - ParentalGateHandler::MinAge), ParentalGateAnswer::Granted},
        {std::to_string(year - ParentalGateHandler::MinAge + 1), ParentalGateAnswer::Denied},
        {std::to_string(year - ParentalGateHandler::MaxAge), ParentalGateAnswer::Granted},
        {std::to_string(year - ParentalGateHandler::MaxAge - 1), ParentalGateAnswer::Denied},
        {std::to_string(year - 40), ParentalGateAnswer::Granted},
        {std::to_string(year + 1), ParentalGateAnswer::Denied},  // a future year: negative age
        {std::to_string(year), ParentalGateAnswer::Denied},
        {"0000", ParentalGateAnswer::Denied},
        {"19a0", ParentalGateAnswer::Unparsable},
        {"-", ParentalGateAnswer::Unparsable},
        {"", ParentalGateAnswer::Unparsable},
        {"99999999999", ParentalGateAnswer::Unparsable},  // beyond 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParentalGateHandler::CheckYearOfBirth(c.text, year), c.answer) << c.text;
    // Fixes the limits themselves, since the table above is built from the constants and would go
    // along with any change to them.
    EXPECT_EQ(ParentalGateHandler::MinAge, 18);
    EXPECT_EQ(ParentalGateHandler::MaxAge, 100);
}

// Works the gate as a player would: Open shows it and waits, Enter taps its keys and Slots reads
// back what they wrote. The answer is checked as soon as the fourth slot is filled, while the
// action or the closing follows later, so the tests look both right after the last digit and after
// a wait.
class ParentalGateTest : public services_test::ServicesTest {
protected:
    // The base set-up makes the facade available and so has to run first. The sound table then
    // holds just the click and the error sound.
    void SetUp() override {
        ServicesTest::SetUp();
        errorClip = ClipOf(0.4, "error");
        clickClip = ClipOf(0.05, "click");
        facade().commonSounds = {{CommonSound::ButtonClick, clickClip},
                                 {CommonSound::Error, errorClip}};
    }
    ParentalGateHandler& gate() {
        return *facade().gameObject().GetComponent<ParentalGateHandler>();
    }
    GameObject& panel() { return *gate().parentalGate; }
    // The slots joined from left to right. An empty slot reads "-", so an untouched gate gives
    // "----" and one with two digits entered gives, for example, "19--".
    std::string Slots() {
        std::string s;
        for (Text* t : gate().inputTexts()) s += t->text();
        return s;
    }
    // The keys are stored as 1 to 9 followed by 0, so digit 1 is at index 0, digit 9 at 8 and
    // digit 0 at (0 + 9) % 10 = 9.
    Button& KeyFor(int digit) { return *gate().inputButtons().at((digit + 9) % 10); }
    // Shows the gate through the facade and waits for it to have dropped in.
    void Open(std::function<void()> action) {
        facade().ShowParentalGate(std::move(action));
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
        // The flag is true while input is held back. It has to be down here, or the first digits a
        // test enters would be lost.
        ASSERT_FALSE(facade().IsTouchEnabled());
    }
    // The string may hold digits only, as each character is turned into a key index by subtracting
    // '0'.
    void Enter(const std::string& digits) {
        for (char d : digits) Tap(KeyFor(d - '0').gameObject());
    }
    engine::AudioSource& effects() {
        return *facade().gameObject().GetComponent<AudioHandler>()->soundsAudioSource();
    }
    std::shared_ptr<engine::AudioClip> errorClip, clickClip;
};

TEST_F(ParentalGateTest, SlotsAndKeysAreTheDirectChildrenOfTheirPanels) {
    using Library::Extensions::CustomExtensions::GetChildComponents;
    using Library::Extensions::TransformExtension::GetAllDeepChildrenByName;
    // The search goes by name through all levels, so a second object of the same name anywhere in
    // the gate would make the count below 2.
    auto texts =
        GetAllDeepChildrenByName(panel().transform(), ParentalGateHandler::InputTextsPanelLabel);
    auto keys =
        GetAllDeepChildrenByName(panel().transform(), ParentalGateHandler::InputButtonsPanelLabel);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(keys.size(), 1u);
    // The panels sit under the gate's first child's first child.
    engine::Transform& content = panel().transform().GetChild(0).GetChild(0);
    EXPECT_EQ(texts[0]->parent(), &content);
    EXPECT_EQ(keys[0]->parent(), &content);
    // One entry per child and none of them empty.
    auto slotLabels = GetChildComponents<Text>(*texts[0]);
    auto keyButtons = GetChildComponents<Button>(*keys[0]);
    // One slot for each digit of a year and one key for each of the ten digits.
    ASSERT_EQ(slotLabels.size(), 4u);
    ASSERT_EQ(keyButtons.size(), 10u);
    for (Text* t : slotLabels) EXPECT_NE(t, nullptr);
    for (Button* b : keyButtons) EXPECT_NE(b, nullptr);
    // The handler must hold the same objects in the same order, because filling the slots and
    // finding a key both go by position.
    EXPECT_EQ(gate().inputTexts(), slotLabels);
    EXPECT_EQ(gate().inputButtons(), keyButtons);

    std::string numbers;
    for (Button* b : keyButtons)
        numbers += b->transform().GetChild(0).gameObject().GetComponent<Text>()->text();
    // This order is what the index sum in KeyFor relies on; moving a key in the layout would make
    // the tests press the wrong digits.
    EXPECT_EQ(numbers, "1234567890");
    EXPECT_EQ(Slots(), "----");
    EXPECT_FALSE(panel().activeSelf()) << "hidden until asked for";
    EXPECT_NE(panel().transform().Find(AppConstants::CloseButton), nullptr);
}

TEST_F(ParentalGateTest, GrantedAnswerRunsTheActionHalfASecondAfterTheLastDigit) {
    const std::string year = std::to_string(ParentalGateHandler::CurrentYear() - 30);
    // The first argument asks for the gate, the second for the click sound.
    facade().OpenPrivacyPolicy(true, false);
    EXPECT_FALSE(effects().isPlaying()) << "asked without the click sound";
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(harness().openedUrls().empty()) << "nothing opens before the gate grants it";
    // Lets the gate finish dropping in, since keys pressed during the animation have no effect.
    RunFor(0.6f);

    // Three digits are not yet an answer: for 1994 the slots read "199-" and input stays open.
    // Only the fourth sets off the check.
    Enter(year.substr(0, 3));
    EXPECT_EQ(Slots(), year.substr(0, 3) + "-");
    EXPECT_FALSE(facade().IsTouchEnabled());
    Tap(KeyFor(year[3] - '0').gameObject());  // the click lands on the release frame
    // Tap returns one frame after the click has landed, so that frame is taken off to get the
    // moment of the last digit.
    const double lastDigit = Now() - Frame;
    EXPECT_EQ(Slots(), year);
    EXPECT_TRUE(facade().IsTouchEnabled()) << "blocked from the last digit on";
    // The answer is logged at once, though the link opens only after the delay. The two must not
    // be taken for the same moment.
    EXPECT_EQ(Logged("Plugin Manager: Access granted!"), 1);

    // A key pressed now is swallowed by the blocker.
    Tap(KeyFor(1).gameObject());
    EXPECT_EQ(Slots(), year);

    // Runs until the link shows up instead of waiting a fixed time, so that the delay can be
    // measured. The limit of one second keeps a link that never opens from hanging the test.
    ASSERT_TRUE(RunUntil([&] { return !harness().openedUrls().empty(); }, 1.0f));
    // Time moves in whole frames, so the link can come up to a frame off the exact delay; one and
    // a half frames allow for that and the rounding.
    EXPECT_NEAR(Now() - lastDigit, ParentalGateHandler::Duration, 1.5 * Frame);
    // Compares the whole list, so a second opening of the same page would fail too.
    EXPECT_EQ(harness().openedUrls(), std::vector<std::string>{AppConstants::PrivacyPolicy()});
    RunFor(0.2f);
    EXPECT_FALSE(panel().activeSelf()) << "closed by then";
    EXPECT_FALSE(facade().IsTouchEnabled());
}

TEST_F(ParentalGateTest, DeniedAnswerPlaysTheErrorAndReopensEmpty) {
    int granted = 0;
    // The counter is shared by both openings of the gate, and the action would raise it if the
    // refusal ran it by mistake.
    Open([&] { ++granted; });
    const std::string tooYoung = std::to_string(ParentalGateHandler::CurrentYear() - 10);
    Enter(tooYoung);
    EXPECT_EQ(Logged("Plugin Manager: Access denied!"), 1);
    EXPECT_TRUE(effects().isPlaying()) << "the error sound";
    // The refusal is said, kindly, while the gate stays open a moment; the
    // keys take nothing meanwhile.
    RunFor(1.0f);
    // One second is longer than the delay after a granted answer, so a refused gate must not close
    // on that shorter schedule.
    ASSERT_TRUE(panel().activeSelf());
    EXPECT_EQ(gate().messageText->text(), ParentalGateHandler::RefusedMessage);
    Tap(KeyFor(1).gameObject());
    EXPECT_EQ(Slots(), tooYoung);
    // Together with the second already spent, this covers the time the message stays and the
    // closing animation after it.
    RunFor(ParentalGateHandler::RefusedMessageSeconds + CommonCanvasHandler::AnimDuration);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(Slots(), tooYoung) << "the digits stay until the gate is shown again";

    Open([&] { ++granted; });
    // Clearing belongs to showing the gate, not to closing it, so the old digits and the old
    // message must both be gone by now.
    EXPECT_EQ(Slots(), "----");
    EXPECT_EQ(gate().messageText->text(), "") << "asked afresh";
}

TEST_F(ParentalGateTest, UnparsableEntryClosesWithALogLine) {
    int granted = 0;
    Open([&] { ++granted; });
    // Any text other than "-" counts as a filled slot. The three digits therefore complete the
    // entry as "x123", which cannot be read as a number, a state the keys alone could not produce.
    gate().inputTexts().front()->SetText("x");  // not a digit, not empty
    Enter("123");
    EXPECT_EQ(Logged("Plugin Manager: Unable to parse dob!"), 1);
    EXPECT_EQ(Logged("Access"), 0);
    // An entry that cannot be read ends like a refusal for the player: the same message, the same
    // wait and no action. Only the log line tells the two apart.
    EXPECT_EQ(gate().messageText->text(), ParentalGateHandler::RefusedMessage);
    RunFor(ParentalGateHandler::RefusedMessageSeconds + CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(panel().activeSelf());
}

TEST_F(ParentalGateTest, CloseButtonHidesWithoutCheckingOrOpening) {
    facade().OpenTermsOfService(true, true);
    EXPECT_TRUE(effects().isPlaying()) << "asked with the click sound";
    RunFor(0.6f);
    // Two digits leave the entry unfinished, so closing now must neither check it nor count it as
    // a refusal.
    Enter("19");
    Tap(panel().transform().Find(AppConstants::CloseButton)->gameObject());
    // Also longer than the delay of a granted answer, so a link opened late would show up in the
    // checks below.
    RunFor(0.6f);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(harness().openedUrls().empty());
    EXPECT_EQ(Logged("Access"), 0);
}

}  // namespace

namespace {

// The settings panel's privacy and terms links go through the real gate.
TEST_F(ParentalGateTest, SettingsLinksOpenThePagesOnlyAfterAnAdultYear) {
    SettingsHandler& settings = *facade().gameObject().GetComponent<SettingsHandler>();
    facade().ShowSettings();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    // Searches the whole panel by object name and gives null if no button has it. The cast in the
    // last line lets both returns have the same pointer type, which the lambda needs.
    auto find = [&](const char* name) {
        for (auto* t : settings.settings->GetComponentsInChildren<Button>())
            if (t->name() == name) return &t->gameObject();
        return static_cast<GameObject*>(nullptr);
    };
    GameObject* privacy = find("PrivacyButton");
    GameObject* terms = find("TermsButton");
    // Both pointers are followed below, so the test has to stop here if either button is missing.
    ASSERT_TRUE(privacy && terms);

    Tap(*privacy);
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    ASSERT_TRUE(panel().activeInHierarchy()) << "the gate comes first";
    EXPECT_TRUE(harness().openedUrls().empty());
    Enter(std::to_string(ParentalGateHandler::CurrentYear() - 10));  // a child's year
    // The gate has to be fully closed before the next link is pressed, as it lies over the
    // settings panel and holds back input while it moves.
    RunFor(ParentalGateHandler::RefusedMessageSeconds + CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_TRUE(harness().openedUrls().empty());

    Tap(*terms);
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    Enter(std::to_string(ParentalGateHandler::CurrentYear() - 40));
    RunFor(1.5f);
    // Exactly one link after two requests: the refused privacy page must not be kept and opened
    // along with the terms once an adult answers.
    ASSERT_EQ(harness().openedUrls().size(), 1u);
    EXPECT_EQ(harness().openedUrls()[0], AppConstants::TermsOfService());
}

}  // namespace

namespace {

// The gate opened over the settings panel shares the one dimming layer: it
// stays dimmed while either is open and fades out with the last one.
TEST_F(ParentalGateTest, AGateOverTheSettingsPanelKeepsTheDimming) {
    CommonCanvasHandler& canvas = *CommonCanvasHandler::Instance();
    GameObject& dimming = *canvas.backgroundPanel;
    auto alpha = [&] { return dimming.GetComponent<engine::ui::Image>()->color().a; };
    // The full strength of the dimming, read from the canvas's own table so that the test holds if
    // the shade is changed.
    const float dimmed = CommonCanvasHandler::VisibilityStates[0].PanelColor.a;
    GameObject& settings = *facade().gameObject().GetComponent<SettingsHandler>()->settings;
    facade().ShowSettings();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    // The opening fade has to be complete, since this value is the level that every later frame is
    // measured against.
    ASSERT_FLOAT_EQ(alpha(), dimmed);

    // Opened, answered wrongly and closed again, with the settings panel open
    // all along: every frame is as dimmed as before.
    float lowest = alpha();
    // Steps through the time frame by frame, because a dip that lasts a single frame would be over
    // before a plain wait returned. A layer that is switched off counts as 0, whatever alpha its
    // image still carries.
    auto watch = [&](float seconds) {
        for (float t = 0; t < seconds; t += static_cast<float>(Frame)) {
            Step();
            lowest = std::min(lowest, dimming.activeSelf() ? alpha() : 0.0f);
        }
    };
    facade().OpenPrivacyPolicy(/*showParentalGate=*/true, /*playButtonClickSound=*/false);
    // Taken before any frame has passed. A panel shown on its own starts the dimming at 0, and
    // doing the same here would show as a flash.
    lowest = std::min(lowest, alpha());
    watch(CommonCanvasHandler::AnimDuration + 0.1f);
    ASSERT_TRUE(panel().activeSelf());
    Enter(std::to_string(ParentalGateHandler::CurrentYear() - 10));
    // Covers the refusal message and the gate's closing animation, the point where the shared
    // layer could wrongly fade out with the gate.
    watch(ParentalGateHandler::RefusedMessageSeconds + CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_FALSE(panel().activeSelf()) << "the gate has closed";
    EXPECT_TRUE(settings.activeSelf());
    EXPECT_TRUE(dimming.activeSelf()) << "the settings panel is still open";
    EXPECT_FLOAT_EQ(lowest, dimmed) << "the dimming never jumped or faded";
    EXPECT_FALSE(facade().IsTouchEnabled());

    // The last panel takes the dimming with it.
    facade().HideSettings();
    // Halfway through, the alpha must lie strictly between 0 and full, which rules out a layer
    // that vanishes at once or waits until the panel is gone.
    RunFor(CommonCanvasHandler::AnimDuration / 2);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), dimmed) << "fading out with the settings panel";
    // The other half of the animation and a little more, after which the layer is switched off and
    // not merely transparent.
    RunFor(CommonCanvasHandler::AnimDuration / 2 + 0.1f);
    EXPECT_FALSE(dimming.activeSelf());
    EXPECT_FALSE(settings.activeSelf());
}

}  // namespace
