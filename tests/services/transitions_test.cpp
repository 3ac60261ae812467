// Scene switches behind the transition panel: the order and timing of a
// full switch, reveals requested by the new scene, and the touch blocker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/AudioHandler.h"
#include "services/NamedClipSource.h"
#include "services/SceneHandler.h"
#include "services/SceneTransitionEventHandler.h"
#include "services/TouchBlockHandler.h"
#include "tests/services/ServicesFixture.h"

using engine::GameObject;
using services_test::Now;

namespace {

// The fixture's frame length, used below as the unit of tolerance: a time sampled once per Step()
// can be late by a frame without anything being wrong.
constexpr double Frame = testing_harness::Harness::FrameSeconds;

// A screen that reveals itself once its content is ready (0.3 s after its
// first frame), as the selection screen does after wiring its buttons.
class SelfRevealingScreen final : public engine::ComponentOf<SelfRevealingScreen> {
public:
    static constexpr float ReadyAfter = 0.3f;
    // Static because the scene builder creates the component and the tests hold no reference to
    // it. -1 means "not yet"; RegisterScenes resets both so that no value carries over from an
    // earlier test.
    static inline double startedAt = -1, endedAt = -1;
    void Start() override {
        Invoke(
            [] {
                // The actions are attached after the call returns. That is in time because a
                // reveal starts no earlier than the next frame, which
                // SwitchAndWaitStaysCoveredUntilTheSceneReveals checks.
                std::shared_ptr<SceneEvent> reveal = PluginManager::Instance()->RevealScene();
                reveal->OnStart = [] { startedAt = Now(); };
                reveal->OnEnd = [] { endedAt = Now(); };
            },
            ReadyAfter);
    }
};

// Adds two small scenes to the services fixture and short access to the transition animator. Tests
// read the panel's progress from its animator state and from the touch blocker. Mind the name:
// IsTouchEnabled() is true while touch is blocked and false while taps get through.
class TransitionsTest : public services_test::ServicesTest {
protected:
    void RegisterScenes() override {
        ServicesTest::RegisterScenes();
        SelfRevealingScreen::startedAt = SelfRevealingScreen::endedAt = -1;
        builtAt = -1;
        // The builder stamps the time when it runs, so the load can be timed from inside as well
        // as by polling the active scene.
        engine::SceneManager::RegisterScene(1, "Scene1_MainScreen", [this] {
            builtAt = Now();
            GameObject::Create("MainRoot");
        });
        engine::SceneManager::RegisterScene(2, "Scene2_SelectionScreen", [] {
            GameObject::Create("SelectionRoot").AddComponent<SelfRevealingScreen>();
        });
    }
    engine::Animator& animator() {
        // The panel's animator is reached through the SceneHandler on the facade's own game
        // object, so the tests watch the same animator that the switch drives.
        return *facade().gameObject().GetComponent<SceneHandler>()->transitionAnimator;
    }
    const std::string& state() { return animator().currentStateName(); }
    static std::string Close() { return std::string(content::TransitionCloseState); }
    static std::string Reveal() { return std::string(content::TransitionRevealState); }

    double builtAt = -1;
};

TEST_F(TransitionsTest, FullSwitchRunsItsStepsInOrderAndOnTime) {
    // Steps observed frame by frame, with the game time each first held.
    struct Seen {
        // Each field stays -1 until its step is first seen, so a step that never happens fails the
        // comparisons below.
        double closeCovered = -1, loaded = -1, logged = -1, revealed = -1, released = -1;
    } seen;
    EXPECT_FALSE(facade().IsTouchEnabled());
    const double t0 = Now();
    facade().SwitchScene(GameScene::MainScreen);
    EXPECT_TRUE(facade().IsTouchEnabled()) << "touch is blocked at once";
    EXPECT_EQ(state(), Close()) << "the closing animation starts at once";

    // Stops at the release of touch, the last step, or after 120 frames so that a stuck switch
    // fails instead of hanging.
    for (int i = 0; i < 120 && seen.released < 0; ++i) {
        Step();
        // Keeps the earliest time only: most of these conditions stay true on later frames, which
        // must not overwrite it.
        auto first = [](double& at) {
            if (at < 0) at = Now();
        };
        if (SceneTransitionEventHandler::IsLoadAnimationComplete()) first(seen.closeCovered);
        if (engine::SceneManager::GetActiveScene().buildIndex == 1) first(seen.loaded);
        if (log().Contains("Plugin Manager: Scene Loaded.")) first(seen.logged);
        if (state() == Reveal()) first(seen.revealed);
        // Release counts only once the reveal has been seen, so touch coming free too early is not
        // mistaken for the end of the switch.
        if (seen.revealed >= 0 && !facade().IsTouchEnabled()) first(seen.released);
    }
    ASSERT_GE(seen.released, 0) << "the switch never finished";
    EXPECT_NEAR(seen.closeCovered - t0, content::TransitionCloseSeconds, 2 * Frame);
    // The load starts 0.5 s after the switch and completes on a later frame.
    EXPECT_GE(builtAt - t0, 0.5);
    EXPECT_LT(builtAt - t0, 0.5 + 3 * Frame);
    // Exact equality is meant: the builder and the check after Step() read the same game time when
    // the scene becomes active in the frame that built it.
    EXPECT_EQ(seen.loaded, builtAt);
    EXPECT_GE(seen.logged, seen.loaded);
    // The log line may come in the load's own frame or the one after. The 1e-9 only absorbs
    // rounding in the subtraction.
    EXPECT_LE(seen.logged - seen.loaded, Frame + 1e-9);
    EXPECT_GT(seen.revealed, seen.logged) << "the reveal looks no earlier than the next frame";
    EXPECT_LE(seen.revealed - seen.logged, 2 * Frame + 1e-9);
    EXPECT_GE(seen.released - seen.revealed, 0.5 - 1e-6);
    EXPECT_LT(seen.released - seen.revealed, 0.5 + 2 * Frame);
    // Counts the message over the whole switch, since the loop above would not notice a second
    // one.
    EXPECT_EQ(Logged("Scene Loaded."), 1);
}

TEST_F(TransitionsTest, SwitchToASelfRevealingSceneRunsTwoReveals) {
    facade().SwitchScene(GameScene::SelectionScreen);

    double firstReveal = -1, released = -1;
    float revealTimeWhenSceneRevealed = -1;
    // Runs all 150 frames with no early exit, because the scene's own reveal is still to finish
    // after the first one has released touch.
    for (int i = 0; i < 150; ++i) {
        Step();
        if (firstReveal < 0 && state() == Reveal()) firstReveal = Now();
        if (firstReveal >= 0 && released < 0 && !facade().IsTouchEnabled()) released = Now();
        // True only in the frame where the scene's OnStart ran, so the animator is sampled exactly
        // as the second reveal begins.
        if (SelfRevealingScreen::startedAt == Now())
            revealTimeWhenSceneRevealed = animator().currentStateTime();
    }
    ASSERT_GE(firstReveal, 0);
    ASSERT_GE(SelfRevealingScreen::startedAt, 0);
    // The automatic reveal comes first and releases touch 0.5 s later...
    EXPECT_NEAR(released - firstReveal, 0.5, 1.5 * Frame);
    EXPECT_GT(SelfRevealingScreen::startedAt, firstReveal);
    // ...and the scene's own reveal plays the reveal state again from its
    // start, with the scene's actions.
    EXPECT_EQ(state(), Reveal());
    // The state name is the same for both reveals, so only the time within the state shows a
    // restart. It also fails at -1, when the sample was never taken.
    EXPECT_GE(revealTimeWhenSceneRevealed, 0.0f);
    EXPECT_LE(revealTimeWhenSceneRevealed, Frame + 1e-6) << "started over, not 0.3 s in";
    EXPECT_NEAR(SelfRevealingScreen::endedAt - SelfRevealingScreen::startedAt, 0.5, 1.5 * Frame);
    EXPECT_FALSE(facade().IsTouchEnabled());
}

TEST_F(TransitionsTest, SwitchAndWaitStaysCoveredUntilTheSceneReveals) {
    facade().SwitchSceneAndWait(GameScene::MainScreen);
    // Far longer than a full switch needs to reach its reveal: the load starts at 0.5 s and the
    // first test allows only a few frames after it. Still being closed now means that no automatic
    // reveal is coming.
    RunFor(2.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_TRUE(facade().IsTouchEnabled());
    EXPECT_EQ(state(), Close());

    double started = -1, ended = -1;
    const double asked = Now();
    auto reveal = facade().RevealScene();
    reveal->OnStart = [&] { started = Now(); };
    reveal->OnEnd = [&] { ended = Now(); };
    // RevealScene() must not start the reveal inside the call, or callers could not attach OnStart
    // in time.
    EXPECT_EQ(started, -1) << "not before the next frame";
    ASSERT_TRUE(RunUntil([&] { return ended >= 0; }, 1.0f));
    EXPECT_NEAR(started - asked, Frame, 1e-6) << "the panel already covers: the next frame";
    EXPECT_NEAR(ended - started, 0.5, 1.5 * Frame);
    EXPECT_FALSE(facade().IsTouchEnabled());
}

TEST_F(TransitionsTest, RevealAskedDuringTheClosingAnimationWaitsForItsEnd) {
    const double t0 = Now();
    facade().ShowTransitionPanel();
    double started = -1;
    // The returned pointer is dropped at the end of this statement, so the action runs only if the
    // services keep the event alive themselves.
    facade().RevealScene()->OnStart = [&] { started = Now(); };
    ASSERT_TRUE(RunUntil([&] { return started >= 0; }, 2.0f));
    // Compare the test above, where the panel already covers and the reveal takes one frame: here
    // the rest of the closing animation has to pass first.
    EXPECT_GE(started - t0, content::TransitionCloseSeconds - 1e-6);
    EXPECT_LT(started - t0, content::TransitionCloseSeconds + 3 * Frame);
}

TEST_F(TransitionsTest, TransitionPanelBlocksTouchUntilItHasOpenedAgain) {
    // Closed for 1 s, then opened, as the game screen does between slots:
    // touch is blocked from the close on, while the panel is closed and
    // while it opens, and comes back once the reveal has played to its end.
    facade().ShowTransitionPanel();
    EXPECT_TRUE(facade().IsTouchEnabled()) << "blocked at once";
    bool everFree = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        // Gathers over every frame, so a single free frame during the closed second fails the test
        // even if touch is blocked again afterwards.
        everFree |= !facade().IsTouchEnabled();
    }
    EXPECT_EQ(state(), Close());
    EXPECT_FALSE(everFree) << "the closed panel swallows every tap";
    const double opened = Now();
    facade().HideTransitionPanel();
    // No Step() in between: hiding the panel changes the animator state within the call.
    EXPECT_EQ(state(), Reveal());
    ASSERT_TRUE(RunUntil([&] { return !facade().IsTouchEnabled(); }, 2.0f));
    EXPECT_NEAR(Now() - opened, content::TransitionRevealSeconds, 2 * Frame)
        << "free once the reveal is over";
}

TEST_F(TransitionsTest, TapsDuringTheClosedPanelAreSwallowed) {
    // A button of the screen below the panel, tapped through the real event system.
    auto& canvas = GameObject::Create("ScreenCanvas").AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    auto& go = GameObject::Create("ScreenButton", &canvas.transform());
    go.AddComponent<engine::ui::RectTransform>().SetSizeDelta({300, 200});
    go.AddComponent<engine::ui::Image>();
    int clicks = 0;
    go.AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++clicks; });

    Tap(go);
    // The control for what follows: without one tap proven to land, an unchanged count later could
    // just mean that the taps miss the button.
    ASSERT_EQ(clicks, 1) << "the button takes taps while no panel covers it";
    facade().ShowTransitionPanel();
    // Three taps at different moments: just after the close begins, after a second of being
    // closed, and just after the opening begins. None may raise the count.
    Tap(go);
    RunFor(1.0f);
    Tap(go);
    facade().HideTransitionPanel();
    Tap(go);
    EXPECT_EQ(clicks, 1) << "no tap gets through while the panel is closed or moving";
    ASSERT_TRUE(RunUntil([&] { return !facade().IsTouchEnabled(); }, 2.0f));
    Tap(go);
    // The button works again, so the earlier taps were held back by the panel and not lost to a
    // broken button.
    EXPECT_EQ(clicks, 2);
}

// The call without a holder name sets a flag and does not count: after two blocks a single release
// frees touch, and a repeated release changes nothing. The local struct Step hides the fixture's
// Step() here; no frames are run.
TEST_F(TransitionsTest, BlockerIsOneSharedStateTheLastCallWins) {
    struct Step {
        bool block;
        bool expected;
    };
    for (const auto& s : std::vector<Step>{{true, true},
                                           {true, true},
                                           {false, false},
                                           {false, false},
                                           {true, true},
                                           {false, false}}) {
        facade().BlockTouch(s.block);
        EXPECT_EQ(facade().IsTouchEnabled(), s.expected);
    }
}

// Holds are kept per name, and touch is free only when none is left. In the first rows SceneSwitch
// and Panel:Settings both block; releasing the panel leaves the switch's hold, the shared release
// does not touch it, and only SceneSwitch's own release frees touch.
TEST_F(TransitionsTest, OneHolderReleasingLeavesTouchBlockedForAnother) {
    struct Call {
        const char* holder;  // nullptr: the shared holder
        bool block;
        bool blockedAfter;
    };
    const std::vector<Call> calls{
        {"SceneSwitch", true, true},     {"Panel:Settings", true, true},
        {"Panel:Settings", false, true},  // the panel is done, the switch is not
        {nullptr, false, true},           // a shared release frees no named hold
        {"SceneSwitch", false, false},   {"SceneSwitch", false, false},  // twice: still free
        {nullptr, true, true},           {"ParentalGate", true, true},
        {nullptr, false, true},          {"ParentalGate", false, false},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        // A null holder selects the overload without a name, so both kinds of call mix in one
        // sequence.
        if (c.holder)
            facade().BlockTouch(c.holder, c.block);
        else
            facade().BlockTouch(c.block);
        EXPECT_EQ(facade().IsTouchEnabled(), c.blockedAfter) << "call " << i;
    }
}

TEST_F(TransitionsTest, APanelAnimationEndingDuringASwitchLeavesTouchBlocked) {
    facade().ShowSettings();  // its animation releases its own hold after 0.5 s
    // Started right after the panel, so the panel's release falls near 0.5 s, when the switch has
    // only begun its load and is still covered.
    facade().SwitchScene(GameScene::MainScreen);
    double released = -1;
    double revealed = -1;
    for (int i = 0; i < 120 && released < 0; ++i) {
        Step();
        if (revealed < 0 && state() == Reveal()) revealed = Now();
        // Not tied to the reveal, unlike in the first test: if the panel's release freed touch
        // early, the loop would end with revealed at -1 and the check below would fail.
        if (!facade().IsTouchEnabled()) released = Now();
    }
    ASSERT_GE(revealed, 0);
    ASSERT_GE(released, 0);
    EXPECT_GE(released - revealed, 0.5 - 1e-6) << "touch comes back only with the switch's reveal";
}

// The game's sound registry, as the transition panel sees it.
class FakeRegistry final : public engine::ComponentOf<FakeRegistry>, public NamedClipSource {
public:
    std::shared_ptr<engine::AudioClip> transition = services_test::ClipOf(0.3, "transition");
    // Records each request in order, so a test can check both the names asked for and how often.
    std::vector<std::string> asked;
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& clipName) override {
        asked.push_back(clipName);
        return clipName == "transition" ? transition : nullptr;
    }
};

TEST_F(TransitionsTest, ClosingAnimationPlaysTheRegistrysTransitionClip) {
    auto& effects = *facade().gameObject().GetComponent<AudioHandler>()->soundsAudioSource();
    facade().ShowTransitionPanel();
    Step();
    EXPECT_FALSE(effects.isPlaying()) << "no registry: nothing to play, nothing fails";

    // Added only after a close without a registry, so the later close must find it although the
    // first one did not.
    auto& registry = GameObject::Create("SoundLoader").AddComponent<FakeRegistry>();
    facade().HideTransitionPanel();
    RunFor(0.5f);
    facade().ShowTransitionPanel();
    Step();
    // One entry in all: opening the panel asks for no clip, and the second close asks once.
    EXPECT_EQ(registry.asked, std::vector<std::string>{"transition"});
    // One frame after the close the 0.3 s clip is still running.
    EXPECT_TRUE(effects.isPlaying());
}

}  // namespace
