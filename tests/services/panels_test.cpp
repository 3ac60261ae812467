// The common canvas's panel animation, the pop-up dialog and the settings
// panel, pressed through the real event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/AppConstants.h"
#include "services/AudioHandler.h"
#include "services/CommonCanvasHandler.h"
#include "services/EmailHandler.h"
#include "services/ParentalGateHandler.h"
#include "services/PlayerPrefsHandler.h"
#include "services/PopUpDialogHandler.h"
#include "services/SettingsHandler.h"
#include "tests/services/ServicesFixture.h"

using engine::GameObject;
using services_test::ClipOf;

namespace {

// Taken from the canvas itself, so the waits below follow along if the animation is made longer or
// shorter.
constexpr float Anim = CommonCanvasHandler::AnimDuration;

// Drives the panels through the facade and reads their state from the live objects. The helpers
// look the components up anew on each call, so a test sees the value of the current frame. Time
// moves on only through Step, RunFor and the taps, which is why an animation can be stopped and
// checked halfway.
class PanelsTest : public services_test::ServicesTest {
protected:
    // The base set-up has to come first, because the facade used here is reached through it. The
    // sound table is then replaced as a whole: the click is its only entry.
    void SetUp() override {
        ServicesTest::SetUp();
        click = ClipOf(0.1, "click");
        facade().commonSounds = {{CommonSound::ButtonClick, click}};
    }
    CommonCanvasHandler& canvas() { return *CommonCanvasHandler::Instance(); }
    GameObject& background() { return *canvas().backgroundPanel; }
    float BackgroundAlpha() { return background().GetComponent<engine::ui::Image>()->color().a; }
    // Height of a panel relative to its anchor: 0 is its place on the screen, 1500 is above it and
    // -1500 below. Panels come in from the top and leave through the bottom.
    static float Y(GameObject& panel) {
        return panel.GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
    }
    SettingsHandler& settings() { return *facade().gameObject().GetComponent<SettingsHandler>(); }
    PopUpDialogHandler& dialog() {
        return *facade().gameObject().GetComponent<PopUpDialogHandler>();
    }
    engine::AudioSource& effects() {
        return *facade().gameObject().GetComponent<AudioHandler>()->soundsAudioSource();
    }
    engine::AudioSource& music() {
        return *facade().gameObject().GetComponent<AudioHandler>()->bgAudioSource();
    }
    // Number of click sounds started during fn (one-shots of the click clip).
    int ClicksDuring(const std::function<void()>& fn) {
        // The click clip lasts 0.1 seconds, so a wait of 0.2 lets one started just before run out.
        // Otherwise the source would already be playing and a new click could not be told from the
        // old one.
        RunFor(0.2f);  // let earlier clicks end
        int started = 0;
        // A click is seen as the source going from silent to playing, so the result is 0 or 1: two
        // clicks inside fn still give 1. It is read right after fn, which therefore has to be
        // shorter than the clip.
        bool was = effects().isPlaying();
        fn();
        bool now = effects().isPlaying();
        if (!was && now) ++started;
        return started;
    }
    std::shared_ptr<engine::AudioClip> click;
};

TEST_F(PanelsTest, ShowDropsThePanelInOverTheDarkeningBackground) {
    GameObject& panel = *settings().settings;
    EXPECT_FALSE(panel.activeSelf());
    // A hidden panel waits below the screen, where a hide animation would have left it, and not at
    // the top, where the next show begins.
    EXPECT_FLOAT_EQ(Y(panel), -1500);
    EXPECT_FALSE(background().activeSelf());

    facade().ShowSettings();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(background().activeSelf());
    // Checked before any Step: the show call itself moves the panel from -1500 to 1500 and
    // switches it on, so its first visible frame is not at the old place.
    EXPECT_FLOAT_EQ(Y(panel), 1500) << "starts above the screen";
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0);
    // True here means that input is being held back. The flag goes up with the animation and comes
    // down when it ends, the reverse of what its name suggests.
    EXPECT_TRUE(facade().IsTouchEnabled());

    // The lowest point has to be gathered frame by frame, since the overshoot is over by the time
    // the panel rests at 0. The 40 steps must cover the whole animation, as the checks after the
    // loop expect its end values.
    float lowest = 1500;
    for (int i = 0; i < 40; ++i) {
        Step();
        lowest = std::min(lowest, Y(panel));
    }
    EXPECT_LT(lowest, -1.0f) << "OutBack overshoots below its end";
    EXPECT_NEAR(Y(panel), 0, 1e-3);
    EXPECT_NEAR(BackgroundAlpha(), 0.75f, 1e-3);
    EXPECT_FALSE(facade().IsTouchEnabled()) << "released when the animation ends";
}

TEST_F(PanelsTest, SecondShowInARowAnimatesOnce) {
    GameObject& panel = *settings().settings;
    facade().ShowSettings();
    RunFor(Anim / 2);
    // Remembered to tell a running animation from a restarted one. A restart would put the panel
    // back near 1500, well above this height, while the running one goes on from here.
    const float midway = Y(panel);
    facade().ShowSettings();  // while it drops in: the running animation goes on
    Step();
    EXPECT_LT(Y(panel), midway + 1) << "not restarted from above";
    // Half of the animation was left at the second call, so one more full length is enough for it
    // to finish.
    RunFor(Anim);
    EXPECT_NEAR(Y(panel), 0, 1e-3);

    facade().ShowSettings();  // at its place already: ignored, touch untouched
    // If the ignored call raised the flag, no animation would be there to lower it again and input
    // would stay held back.
    EXPECT_FALSE(facade().IsTouchEnabled());
    EXPECT_NEAR(Y(panel), 0, 1e-3);
    // One more frame, because an animation started by mistake might move the panel only on the
    // next update.
    Step();
    EXPECT_NEAR(Y(panel), 0, 1e-3);
}

TEST_F(PanelsTest, HideRequestWhileShowingTakesOverAndEndsHidden) {
    GameObject& panel = *settings().settings;
    facade().ShowSettings();
    RunFor(Anim / 2);
    facade().HideSettings();
    // The hide runs for its own full length, counted from the request and not from the start of
    // the show it replaces.
    RunFor(Anim + 0.1f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(background().activeSelf());
    EXPECT_NEAR(Y(panel), -1500, 1e-3);
    // Two animations were started but only the second ran to its end; the flag still has to come
    // down, so the interrupted one may not leave it raised.
    EXPECT_FALSE(facade().IsTouchEnabled());
}

TEST_F(PanelsTest, HiddenDialogAndBackgroundAreOffAfterHalfASecond) {
    facade().ShowPopUpWithNoButton("Hello", "A message");
    // The extra 0.1 seconds takes the wait safely past the last frame of the animation, so the
    // hide below starts from a panel at rest.
    RunFor(Anim + 0.1f);
    GameObject& panel = *dialog().popUpDailog;
    EXPECT_EQ(dialog().titleField->text(), "Hello");
    EXPECT_EQ(dialog().messageField->text(), "A message");
    // Without buttons the dialog cannot be closed by the player, so the caller has to hide it, as
    // is done below.
    EXPECT_FALSE(dialog().positiveBtn->gameObject().activeSelf());
    EXPECT_FALSE(dialog().negativeBtn->gameObject().activeSelf());

    facade().HidePopUpDialog();
    // Hiding holds input back from the moment of the call, just as showing does.
    EXPECT_TRUE(facade().IsTouchEnabled());
    // The two waits close in on the end of the animation from both sides: at 0.05 seconds before
    // it the panel must still be on, and at 0.05 seconds after it must be off.
    RunFor(Anim - 0.05f);
    EXPECT_TRUE(panel.activeSelf()) << "still falling";
    RunFor(0.1f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(background().activeSelf());
    EXPECT_FALSE(facade().IsTouchEnabled());
}

TEST_F(PanelsTest, DialogButtonsRunTheirActionsThenClose) {
    struct Case {
        bool twoButtons;
        bool pressPositive;
        bool withAction;
        std::string expectRan;
    };
    // The withAction column matters to the single button only; the dialog with two buttons is
    // given both actions in either row.
    const std::vector<Case> cases = {
        {false, true, true, "ok"},
        {false, true, false, ""},  // no action: simply closes
        {true, true, true, "yes"},
        {true, false, true, "no"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case starts with an empty string and a result from the
        // case before cannot pass for its own. The actions hold it by reference and are run before
        // the iteration ends.
        std::string ran;
        // A nullptr turns into an empty std::function, which throws when called. The dialog has to
        // check for it before running the action, and the second case covers that.
        std::function<void()> ok =
            c.withAction ? std::function<void()>([&] { ran = "ok"; }) : nullptr;
        if (c.twoButtons)
            facade().ShowPopUpWithDoubleButton(
                "Title", "Sure?", "Yes", [&] { ran = "yes"; }, "No", [&] { ran = "no"; });
        else
            facade().ShowPopUpWithSingleButton("Title", "Done", "OK", ok);
        // A tap during the animation would be held back, so the dialog has to be at rest before a
        // button is pressed.
        RunFor(Anim + 0.1f);
        engine::ui::Button& positive = *dialog().positiveBtn;
        engine::ui::Button& negative = *dialog().negativeBtn;
        EXPECT_TRUE(positive.gameObject().activeSelf());
        EXPECT_EQ(negative.gameObject().activeSelf(), c.twoButtons);
        // The caption is the text on the button's first child; a new child placed before it would
        // break this lookup.
        EXPECT_EQ(
            positive.transform().GetChild(0).gameObject().GetComponent<engine::ui::Text>()->text(),
            c.twoButtons ? "Yes" : "OK");
        Tap((c.pressPositive ? positive : negative).gameObject());
        // The action has run by the time the tap returns, before the dialog has finished closing.
        EXPECT_EQ(ran, c.expectRan);
        RunFor(Anim + 0.1f);
        EXPECT_FALSE(dialog().popUpDailog->activeSelf());
        // The same button object serves all four cases. Were the listeners not cleared on each
        // show, the count would grow to 2 in the second case and 4 in the last, and one press
        // would run old actions as well.
        EXPECT_EQ(positive.onClick.listenerCount(), 1u) << "one handler per show";
    }
    // The next show resets what the last one left.
    facade().ShowPopUpWithNoButton("", "");
    // After the fourth case one listener is still attached, so a count of 0 shows that this call
    // cleared it even though it adds no button of its own.
    EXPECT_EQ(dialog().positiveBtn->onClick.listenerCount(), 0u);
    EXPECT_FALSE(dialog().positiveBtn->gameObject().activeSelf());
}

// Adds the two switches to the panel helpers. They are reached through the settings handler, so
// they can be read while the panel is still hidden.
class SettingsTest : public PanelsTest {
protected:
    engine::ui::Toggle& musicToggle() { return *settings().musicToggleBtn; }
    engine::ui::Toggle& soundsToggle() { return *settings().soundsToggleBtn; }
    // Waits past the animation, since taps made while the panel drops in would not reach the
    // switches.
    void OpenSettings() {
        facade().ShowSettings();
        RunFor(Anim + 0.1f);
    }
};

TEST_F(SettingsTest, SwitchingSoundsOffIsSilentAndOnClicks) {
    OpenSettings();
    EXPECT_TRUE(facade().IsSfxEnabled());
    // The click obeys the new state of the switch, not the old one: by the time it would sound,
    // effects are already off. For the same reason the second tap, which turns them on, is heard.
    EXPECT_EQ(ClicksDuring([&] { Tap(soundsToggle().gameObject()); }), 0);
    EXPECT_FALSE(facade().IsSfxEnabled());
    // The facade and the stored preference are checked separately, as the two must change
    // together.
    EXPECT_FALSE(PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus));
    EXPECT_EQ(ClicksDuring([&] { Tap(soundsToggle().gameObject()); }), 1);
    EXPECT_TRUE(PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus));
}

TEST_F(SettingsTest, SwitchingMusicPausesAndRestartsThePlayer) {
    // Five seconds is far longer than the opening and the tap take together, so the player cannot
    // fall silent below merely because the clip has run out.
    facade().ChangeBgSound(ClipOf(5.0, "menu"));
    ASSERT_TRUE(music().isPlaying());
    OpenSettings();
    Tap(musicToggle().gameObject());
    EXPECT_FALSE(music().isPlaying()) << "paused at once";
    EXPECT_FALSE(facade().IsBgmEnabled());
    // Reading the preferences back from storage drops values held only in memory, so the next
    // check passes only if the switch has saved its state.
    engine::Preferences::Reload();
    EXPECT_FALSE(PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus)) << "flushed";
    Tap(musicToggle().gameObject());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(facade().IsBgmEnabled());
}

// Support and rate-us lead out of the game, so both ask the parental gate
// first: a child's year opens nothing, a grown-up's opens the link.
TEST_F(SettingsTest, SupportAndRateUsOpenTheirLinksOnlyBehindTheGate) {
    struct Case {
        const char* button;
        std::string link;
    };
    ParentalGateHandler& gate = *facade().gameObject().GetComponent<ParentalGateHandler>();
    // The keys are in the order 1 to 9 and then 0, so a digit's index is (digit + 9) % 10: 1 gives
    // 0, 9 gives 8 and 0 gives 9. The wait at the end is long enough for a refusal, the longer of
    // the two outcomes.
    auto enter = [&](int year) {
        for (char d : std::to_string(year))
            Tap(gate.inputButtons().at(static_cast<size_t>((d - '0' + 9) % 10))->gameObject());
        // A refused year stays on the gate a moment before it closes.
        RunFor(ParentalGateHandler::RefusedMessageSeconds + Anim + 0.2f);
    };
    OpenSettings();
    GameObject& panel = *settings().settings;
    // Number of links expected so far. It lives outside the loop because the harness keeps its
    // list across both buttons.
    size_t opened = 0;
    for (const Case& c : {Case{"Card/SupportButton", EmailHandler::SupportMailLink("")},
                          Case{"Card/RateUsButton", AppConstants::StorePageLink()}}) {
        EXPECT_EQ(ClicksDuring([&] { Tap(panel.transform().FindPath(c.button)->gameObject()); }), 1)
            << c.button;
        RunFor(Anim + 0.1f);
        EXPECT_TRUE(gate.parentalGate->activeSelf()) << c.button << " asks the gate first";
        EXPECT_EQ(harness().openedUrls().size(), opened) << c.button;
        // An age of about 8 is under the gate's minimum of 18, so the count has to stay as it was.
        enter(ParentalGateHandler::CurrentYear() - 8);
        EXPECT_EQ(harness().openedUrls().size(), opened) << c.button << ": a child's year";

        // The refusal has closed the gate and dropped the request, so the button has to be pressed
        // again to be asked anew.
        Tap(panel.transform().FindPath(c.button)->gameObject());
        RunFor(Anim + 0.1f);
        enter(ParentalGateHandler::CurrentYear() - 40);
        // The expected count is raised within the check itself: 0 becomes 1 for the support button
        // and 1 becomes 2 for the rating button. An ASSERT, since back() on an empty list would be
        // undefined.
        ASSERT_EQ(harness().openedUrls().size(), ++opened) << c.button;
        EXPECT_EQ(harness().openedUrls().back(), c.link);
        EXPECT_TRUE(panel.activeSelf()) << "the settings panel stays open";
    }
    // Entry 0 is the mail link, as the support button comes first in the loop. The substr takes
    // its last six characters, the length of "&body=", so nothing may follow the equals sign.
    EXPECT_EQ(harness().openedUrls()[0].substr(harness().openedUrls()[0].size() - 6), "&body=")
        << "an empty message gives an empty body";
    EXPECT_EQ(
        ClicksDuring([&] { Tap(panel.transform().Find(AppConstants::CloseButton)->gameObject()); }),
        1);
    RunFor(Anim + 0.1f);
    EXPECT_FALSE(panel.activeSelf());
}

// Preferences written by an earlier run: music off, sounds on.
class SettingsFromEarlierRunTest : public SettingsTest {
protected:
    // The values are stored while the scenes are being registered. The test body would be too
    // late, because SetUp has finished by then and the handlers already exist.
    void RegisterScenes() override {
        SettingsTest::RegisterScenes();
        engine::Preferences::SetInt("music", 0);
        engine::Preferences::SetInt("sounds", 1);
        engine::Preferences::Save();
    }
};

// The handlers must take over the stored values at start-up. If they waited for the panel to open,
// music would play until the player looked at the settings.
TEST_F(SettingsFromEarlierRunTest, SwitchesShowThePreferencesBeforeThePanelIsShown) {
    EXPECT_FALSE(facade().IsBgmEnabled()) << "music was switched off in an earlier run";
    EXPECT_TRUE(facade().IsSfxEnabled());
    EXPECT_FALSE(settings().settings->activeSelf());
    // Set without firing the handlers: no click, no music change.
    EXPECT_FALSE(effects().isPlaying());
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(settings().VersionName, engine::Application::version());
    // Shown at a glance once open: the word, the row's colour, the knob's end.
    facade().ShowSettings();
    RunFor(Anim + 0.1f);
    auto word = [](engine::ui::Toggle& t) {
        return t.transform().Find("State")->gameObject().GetComponent<engine::ui::Text>()->text();
    };
    EXPECT_EQ(word(*settings().musicToggleBtn), "Off");
    EXPECT_EQ(word(*settings().soundsToggleBtn), "On");
    // One switch is off and the other on, so their rows must differ in colour within the same
    // frame.
    EXPECT_NE(settings().musicToggleBtn->gameObject().GetComponent<engine::ui::Image>()->color(),
              settings().soundsToggleBtn->gameObject().GetComponent<engine::ui::Image>()->color());
}

// Each switch says its state in a word and shows it by its colour and the
// place of its knob, following every change.
TEST_F(SettingsTest, SwitchesSayTheirStateInWordsAndLookDifferent) {
    OpenSettings();
    engine::ui::Toggle& toggle = musicToggle();
    auto word = [&] {
        return toggle.transform()
            .Find("State")
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text();
    };
    // Looked up on each call, like the word and the knob, so the same lambda serves before and
    // after a change.
    auto colour = [&] { return toggle.gameObject().GetComponent<engine::ui::Image>()->color(); };
    auto knobX = [&] {
        return toggle.transform()
            .FindPath("Track/Knob")
            ->gameObject()
            .GetComponent<engine::ui::RectTransform>()
            ->anchoredPosition()
            .x;
    };
    EXPECT_EQ(word(), "On");
    // The look of the "on" state is kept as the reference: "off" must differ from it, and
    // switching back must restore exactly this colour.
    const engine::Color onColour = colour();
    const float onX = knobX();
    Tap(toggle.gameObject());
    Step();
    EXPECT_EQ(word(), "Off");
    EXPECT_NE(colour(), onColour);
    EXPECT_LT(knobX(), onX) << "the knob goes to the left end";
    // No listener is called here, so a look updated only by the change handler would stay at
    // "Off". It has to follow the state itself.
    toggle.SetIsOnWithoutNotify(true);  // as the panel does when it opens
    Step();
    EXPECT_EQ(word(), "On");
    EXPECT_EQ(colour(), onColour);
}

// A device that cannot open the link (no mail program here) says so in a
// small notice once the gate has let the parent through; it goes by itself.
TEST_F(SettingsTest, ALinkTheDeviceCannotOpenIsToldInASmallNotice) {
    // An opener reports failure by returning false. It is put in place before the button is
    // pressed, so the link opened after the gate meets it.
    engine::Application::SetUrlOpener([](const std::string&) { return false; });
    CommonCanvasHandler& canvas = *CommonCanvasHandler::Instance();
    ParentalGateHandler& gate = *facade().gameObject().GetComponent<ParentalGateHandler>();
    OpenSettings();
    EXPECT_FALSE(canvas.IsNoticeShown());
    Tap(settings().settings->transform().FindPath("Card/SupportButton")->gameObject());
    RunFor(Anim + 0.1f);
    for (char d : std::to_string(ParentalGateHandler::CurrentYear() - 40))
        Tap(gate.inputButtons().at(static_cast<size_t>((d - '0' + 9) % 10))->gameObject());
    // A granted answer acts only after the gate's own delay, so the notice cannot be there before
    // this wait is over.
    RunFor(ParentalGateHandler::Duration + 0.1f);
    ASSERT_TRUE(canvas.IsNoticeShown());
    EXPECT_EQ(canvas.noticeText->text(), PluginManager::LinkNotOpenedNotice);
    EXPECT_TRUE(harness().openedUrls().empty()) << "not reported as opened";
    RunFor(CommonCanvasHandler::NoticeSeconds + 0.1f);
    EXPECT_FALSE(canvas.IsNoticeShown());
}

// The parental gate opened over the settings shows one close button: the
// settings' own is hidden until the gate has closed.
TEST_F(SettingsTest, TheGateOverTheSettingsShowsOneCloseButton) {
    OpenSettings();
    GameObject& close =
        settings().settings->transform().Find(AppConstants::CloseButton)->gameObject();
    ParentalGateHandler& gate = *facade().gameObject().GetComponent<ParentalGateHandler>();
    // Looks at activeInHierarchy, which is also false when a parent is off, so the check holds
    // whether the button itself or something above it gets hidden.
    EXPECT_TRUE(close.activeInHierarchy());
    // The action is empty because the gate is closed here without an answer.
    facade().ShowParentalGate([] {});
    RunFor(Anim + 0.1f);
    ASSERT_TRUE(gate.parentalGate->activeInHierarchy());
    EXPECT_FALSE(close.activeInHierarchy());
    EXPECT_TRUE(gate.parentalGate->transform()
                    .Find(AppConstants::CloseButton)
                    ->gameObject()
                    .activeInHierarchy());
    gate.HideParentalGate();
    // The settings' own button returns only after the gate's closing animation, hence the wait
    // past its end.
    RunFor(Anim + 0.2f);
    EXPECT_TRUE(close.activeInHierarchy()) << "back once the gate has closed";
}

}  // namespace
