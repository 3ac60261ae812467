// Input of a frame: button, touch and key phases from simulated input and
// from SDL events, multi-touch off, and the touch-driven mouse.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Application.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Checks what one frame of input looks like to game code. Simulated and SDL events only join a
// queue; Step runs a frame that applies them, and the queries then describe that frame until the
// next Step. Tests therefore alternate between queueing, stepping and reading. TearDown resets
// multi-touch and the platform because both are global and would reach later tests, even after a
// failed assertion.
class InputStateTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        InputModule::Instance();
    }
    void TearDown() override {
        Application::SetMultiTouchEnabled(false);
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        HarnessTest::TearDown();
    }
};

// The mouse button's three flags in one frame, as a compact string "DHU"
// (down, held, up; '-' when false).
std::string ButtonFlags(int button = 0) {
    // One string compares three flags in a single check and shows at once which one is off. A
    // press frame reads "DH-", since the button already counts as held, and a release frame "--U",
    // since it no longer does.
    std::string s;
    s += Input::GetMouseButtonDown(button) ? 'D' : '-';
    s += Input::GetMouseButton(button) ? 'H' : '-';
    s += Input::GetMouseButtonUp(button) ? 'U' : '-';
    return s;
}

TEST_F(InputStateTest, MouseButtonPhasesFollowPressHoldAndRelease) {
    Input::SimulateMouseDown({100, 50});
    EXPECT_EQ(ButtonFlags(), "---") << "simulated input waits for the next frame";
    Step();
    EXPECT_EQ(ButtonFlags(), "DH-");
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    Step();
    EXPECT_EQ(ButtonFlags(), "-H-");
    // The move and the release fit into one frame because the press was applied in an earlier one.
    Input::SimulateMouseMove({120, 60});
    Input::SimulateMouseUp();
    Step();
    EXPECT_EQ(ButtonFlags(), "--U");
    EXPECT_EQ(Input::mousePosition(), Vector3(120, 60, 0));
    Step();
    EXPECT_EQ(ButtonFlags(), "---");
    EXPECT_EQ(ButtonFlags(1), "---") << "the right button was never touched";
}

TEST_F(InputStateTest, QueuedEventsApplyInOrderAndAReleaseWaitsForTheFrameAfterItsPress) {
    Input::SimulateMouseDown({10, 10});
    Input::SimulateMouseUp();
    Input::SimulateKeyDown(KeyCode::Space);
    Input::SimulateKeyUp(KeyCode::Space);
    // Four events are queued and this frame applies only the mouse press, leaving 3. The release
    // waits so that the press can be seen for a frame, and the keys wait behind it to keep the
    // order. The next frame applies the release and the key press, leaving 1, and the third
    // applies the key release.
    Step();
    EXPECT_EQ(ButtonFlags(), "DH-");
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "queued after the release, so it waits too";
    EXPECT_EQ(Input::pendingEventCount(), 3);
    Step();
    EXPECT_EQ(ButtonFlags(), "--U");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::pendingEventCount(), 1);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::pendingEventCount(), 0);
}

TEST_F(InputStateTest, KeyPhasesAndTheBackKey) {
    Input::SimulateKeyDown(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    // No new event is queued, so this frame shows that the down flag lasts one frame while the
    // held flag stays.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape)) << "held across frames";
    EXPECT_TRUE(Input::anyKey());
    Input::SimulateKeyUp(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
    // None is not a key and has to read as up, so code with an unassigned key can ask for it.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputStateTest, TouchPhasesAndTheMouseItDrives) {
    // The returned id names this finger in the later move and end calls.
    int finger = Input::SimulateTouchBegin({200, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, finger);
    EXPECT_EQ(ButtonFlags(), "DH-") << "the first touch presses mouse button 0";
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 300, 0));
    EXPECT_TRUE(Input::touchSupported());

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::SimulateTouchMove(finger, {210, 290});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the change since the last frame: 210 - 200 = 10 and 290 - 300 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::mousePosition(), Vector3(210, 290, 0));

    Input::SimulateTouchEnd(finger);
    Step();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is reported in its last frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(ButtonFlags(), "--U");

    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // The index is checked at both ends and not clamped, so callers must look at touchCount first.
    // The ended touch was gone one frame after it was reported.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputStateTest, TouchesWithoutMouseSimulationLeaveTheMouseAlone) {
    Input::SetSimulateMouseWithTouches(false);
    Input::SimulateTouchBegin({5, 5});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(ButtonFlags(), "---");
    // The mouse stays at its starting position; the touch at (5, 5) is seen only through the touch
    // calls.
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
}

TEST_F(InputStateTest, MultiTouchSwitchDecidesWhetherASecondFingerCounts) {
    struct Case {
        bool multiTouch;
        int touchesWhileBothDown;
        int touchesAfterFirstLifts;  // the second finger is still down
    };
    // With the switch off, the second finger is not counted, and it does not move up when the
    // first lifts: 1 touch, then 0. With it on, the counts are 2 and then 1.
    for (Case c : {Case{false, 1, 0}, Case{true, 2, 1}}) {
        SCOPED_TRACE(c.multiTouch ? "multi-touch on" : "multi-touch off");
        // Drops what the previous round left behind, so the counts and the mouse position start
        // afresh.
        Input::Reset();
        Application::SetMultiTouchEnabled(c.multiTouch);
        int first = Input::SimulateTouchBegin({10, 10});
        Step();
        int second = Input::SimulateTouchBegin({50, 50});
        // Moves the second finger in the frame it lands. If it could drive the mouse, the position
        // below would be (60, 60) instead of (10, 10).
        Input::SimulateTouchMove(second, {60, 60});
        Step();
        EXPECT_EQ(Input::touchCount(), c.touchesWhileBothDown);
        EXPECT_EQ(Input::GetTouch(0).fingerId, first);
        EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0))
            << "only the first finger moves the mouse";
        Input::SimulateTouchEnd(first);
        Step();
        // An ended touch is still listed in the frame that ends it, so the count drops only after
        // a second Step.
        Step();
        EXPECT_EQ(Input::touchCount(), c.touchesAfterFirstLifts)
            << "an ignored finger stays ignored until it lifts";
        Input::SimulateTouchEnd(second);
        Step();
        Step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputStateTest, PrimaryPointerIsAFingerOnPhonesAndTheMouseElsewhere) {
    struct Case {
        RuntimePlatform platform;
        int touches;
    };
    // Both platforms give the same button flags, because on the phone the touch drives mouse
    // button 0. Only the touch count tells them apart.
    for (Case c : {Case{RuntimePlatform::LinuxPlayer, 0}, Case{RuntimePlatform::Android, 1}}) {
        SCOPED_TRACE(c.touches ? "phone" : "desktop");
        Input::Reset();
        Application::SetPlatform(c.platform);
        Input::SimulatePress({30, 40});
        Step();
        EXPECT_EQ(Input::touchCount(), c.touches);
        EXPECT_EQ(ButtonFlags(), "DH-");
        Input::SimulateMove({35, 45});
        Step();
        EXPECT_EQ(Input::mousePosition(), Vector3(35, 45, 0));
        Input::SimulateRelease();
        Step();
        EXPECT_EQ(ButtonFlags(), "--U");
    }
}

TEST_F(InputStateTest, ReleaseAllLetsGoOfEverythingHeld) {
    Input::SimulateMouseDown({1, 1}, 1);
    Input::SimulateKeyDown(KeyCode::A);
    Input::SimulateTouchBegin({2, 2});
    Step();
    // Everything held is let go together: a button, a key and a finger, one of each kind.
    Input::SimulateReleaseAll();
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    ASSERT_EQ(Input::touchCount(), 1);
    // Canceled instead of Ended lets code tell a forced release from a finger that was really
    // lifted.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::anyPointerHeld());
}

TEST_F(InputStateTest, ScrollIsReportedForOneFrame) {
    // Scrolls that arrive before the same frame are added up, 1 + 2 = 3, and the sum starts from
    // zero again in the next frame.
    Input::SimulateScroll({0, 1});
    Input::SimulateScroll({0, 2});
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputStateTest, ShutdownForgetsHeldInput) {
    Input::SimulateKeyDown(KeyCode::Escape);
    Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::Escape));
    // The input queries are static and still answer after the engine is down, so a held key would
    // be visible here if shutdown did not clear it.
    Engine::Shutdown();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "a new run must not start with a held key";
}

// SDL events, from a hidden window of the offscreen video driver.
class InputSdlTest : public InputStateTest {
protected:
    // SDL starts after the base fixture and is closed before it in TearDown. A failed ASSERT here
    // skips the test body but not TearDown, which is why the window is checked there before it is
    // destroyed.
    void SetUp() override {
        InputStateTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _window = SDL_CreateWindow("input", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
        ASSERT_NE(_window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        InputStateTest::TearDown();
    }
    // Coordinates are given as SDL counts them, from the top left corner. The zeroed event leaves
    // the mouse id at 0, so it passes for a real mouse and not for one that SDL derived from a
    // touch.
    SDL_Event MouseButton(Uint32 type, int x, int y) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(_window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Only the key symbol is filled in, so these tests rely on keys being mapped by symbol and not
    // by scancode.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static constexpr int Width = 320, Height = 200;
    SDL_Window* _window = nullptr;
};

TEST_F(InputSdlTest, MousePositionsTurnIntoBottomLeftPixels) {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(_window, &pw, &ph);
    // SDL gives mouse positions in points while the engine reports pixels. The numbers below hold
    // only when the two are equal, so the test stops here if they differ.
    ASSERT_EQ(pw, Width) << "offscreen windows have one pixel per point";
    EXPECT_TRUE(InputModule::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 30)));
    Step();
    EXPECT_EQ(ButtonFlags(), "DH-");
    // SDL counts y downwards and the engine upwards: 30 from the top of a 200 pixel window is 170
    // from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector3(20, Height - 30, 0));
    // No motion event comes before this one, so the release itself has to move the mouse. Its y of
    // 0 is the top edge, which becomes the full height.
    InputModule::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 40, 0));
    Step();
    EXPECT_EQ(ButtonFlags(), "--U");
    EXPECT_EQ(Input::mousePosition(), Vector3(40, Height, 0)) << "released where the event says";
}

TEST_F(InputSdlTest, MouseEventsMadeFromTouchesAreLeftToTheTouches) {
    SDL_Event e = MouseButton(SDL_MOUSEBUTTONDOWN, 20, 30);
    // SDL can send a mouse event along with each finger event and marks it with this id. Taking
    // both would report the same press twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    InputModule::HandleSdlEvent(e);
    Step();
    EXPECT_EQ(ButtonFlags(), "---");
}

TEST_F(InputSdlTest, FingerEventsBecomeTouches) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = SDL_GetWindowID(_window);
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 12345;
    // SDL gives finger positions as fractions of the window, from the top left. 0.25 of 320 is x =
    // 80, and 0.75 from the top is 0.25 from the bottom, so y = 50.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    InputModule::HandleSdlEvent(e);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "platform finger ids become small numbers";
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.25f * Width, 0.25f * Height));
    // The same event is sent again with a new type, so its device and finger ids still match the
    // touch that began.
    e.type = SDL_FINGERUP;
    InputModule::HandleSdlEvent(e);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputSdlTest, KeysMapToKeyCodesAndRepeatsAreIgnored) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Different symbols may share one key: both Escape and the Android back button give Escape,
    // and the keypad Enter gives Return. Each round ends with a key up, so the second Escape case
    // starts from a released key.
    for (Case c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
                   Case{SDLK_a, KeyCode::A}, Case{SDLK_7, KeyCode::Alpha7},
                   Case{SDLK_F5, KeyCode::F5}, Case{SDLK_KP_ENTER, KeyCode::Return}}) {
        SCOPED_TRACE(std::string(KeyCodeName(c.key)));
        InputModule::HandleSdlEvent(Key(SDL_KEYDOWN, c.sym));
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        // While a key is held, the system keeps sending downs marked as repeats. Counting them
        // would set the down flag again and again during one press.
        InputModule::HandleSdlEvent(Key(SDL_KEYDOWN, c.sym, true));
        Step();
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << "a repeat is not a new press";
        EXPECT_TRUE(Input::GetKey(c.key));
        InputModule::HandleSdlEvent(Key(SDL_KEYUP, c.sym));
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    // The return value tells the caller whether the event was input, so an SDL user event gives
    // false.
    EXPECT_FALSE(InputModule::HandleSdlEvent([] {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        return e;
    }()))
        << "not an input event";
}

TEST_F(InputSdlTest, TheModuleTakesQueuedEventsFromSdlItself) {
    SDL_Event e = Key(SDL_KEYDOWN, SDLK_SPACE);
    // Goes through SDL's own queue, where the other tests hand events straight to the module.
    // SDL_PushEvent returns 1 on success and 0 when a filter drops the event.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputSdlTest, LosingFocusReleasesHeldKeys) {
    // No key up is sent in this test. Once the window has lost the focus, the real one may go
    // elsewhere and the key would stay held, so losing the focus has to produce the release
    // itself.
    InputModule::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(InputModule::HandleSdlEvent(e));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

}  // namespace
