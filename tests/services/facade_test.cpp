// The services facade: one instance across scene-0 reloads, the Android
// back key on fixed steps, the log switch, links and the rating prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/media/AudioClip.h"
#include "engine/platform/Application.h"
#include "services/AppConstants.h"
#include "services/CommonCanvasHandler.h"
#include "services/Log.h"
#include "services/ParentalGateHandler.h"
#include "services/SceneHandler.h"
#include "services/SettingsHandler.h"
#include "services/SingletonComponent.h"
#include "services/StoreReview.h"
#include "tests/services/ServicesFixture.h"

using engine::Application;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;

namespace {

// The facade is the one entry point through which the tests reach the services, and its handlers
// sit as components on the same object. The tests call it, run frames and compare what the harness
// recorded: log lines, opened links and active panels. Platform, preferences folder and review
// service are set from outside the facade, so a test that changes the platform or the service sets
// it back.
class FacadeTest : public services_test::ServicesTest {};

TEST_F(FacadeTest, CreationConfiguresTheApplicationOnce) {
    EXPECT_EQ(Application::backgroundLoadingPriority(), "High");
    // The log line checked below calls this rate MAX; the value actually set is 300.
    EXPECT_EQ(Application::targetFrameRate(), 300);
    EXPECT_FALSE(Application::multiTouchEnabled());
    EXPECT_TRUE(Application::screenNeverSleeps());
    EXPECT_EQ(Logged("Plugin Manager: App configuration\nBackground thread priority: HIGH\n"
                     "Target frame rate: MAX\nMultitouch enabled: FALSE\nSleep mode: NEVER SLEEP"),
              1);
    // The services object has moved into the scene that is kept across loads, so loading a screen
    // does not destroy it.
    EXPECT_EQ(facade().gameObject().scene()->name, "DontDestroyOnLoad");
}

TEST_F(FacadeTest, ReloadedSceneZeroKeepsTheFirstFacadeAndItsState) {
    PluginManager* first = &facade();
    int backPresses = 0;
    // The action serves as a marker of state: a facade replaced by the reload would no longer have
    // it.
    first->SetBackButtonAction([&] { ++backPresses; });
    auto* firstSceneHandler = first->gameObject().GetComponent<SceneHandler>();

    // Loading scene 0 again builds a second complete services object. The frames after it let the
    // load finish and the duplicate go away.
    engine::SceneManager::LoadScene(0);
    RunFrames(3);

    EXPECT_EQ(PluginManager::Instance(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<PluginManager>().size(), 1u);
    // The handlers of the second object must go too, not only its facade, or two of them would
    // serve the same scene.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<SceneHandler>().size(), 1u);
    EXPECT_EQ(first->gameObject().GetComponent<SceneHandler>(), firstSceneHandler);
    EXPECT_TRUE(first->HasBackButtonAction());
    EXPECT_EQ(Logged("App configuration"), 1) << "the second facade configured nothing";
}

class BackKeyTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        engine::InputModule::Instance();
    }
    void TearDown() override {
        // The platform is static, so it goes back to the desktop value for the tests that follow.
        Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        FacadeTest::TearDown();
    }
};

// The back key (Escape on a desktop, the back key of a phone) runs the
// screen's action once per press, on every platform, however long it is held.
TEST_F(BackKeyTest, APressRunsTheScreensActionOnceOnEveryPlatform) {
    for (engine::RuntimePlatform platform :
         {engine::RuntimePlatform::Android, engine::RuntimePlatform::LinuxPlayer,
          engine::RuntimePlatform::IPhonePlayer}) {
        Application::SetPlatform(platform);
        int runs = 0;
        // The action refers to a counter local to this round, so it has to be removed before the
        // round ends.
        facade().SetBackButtonAction([&] { ++runs; });
        Input::SimulateKeyDown(KeyCode::Escape);
        // The key stays down over 30 frames, so an action run for each frame of holding would
        // count far more than 1.
        RunFrames(30);  // held for half a second
        Input::SimulateKeyUp(KeyCode::Escape);
        RunFrames(5);
        EXPECT_EQ(runs, 1) << static_cast<int>(platform);
        facade().RemoveBackButtonAction();
        Input::SimulateKeyDown(KeyCode::Escape);
        RunFrames(2);
        Input::SimulateKeyUp(KeyCode::Escape);
        RunFrames(2);
        EXPECT_EQ(runs, 1) << "no action, nothing happens";
    }
}

// Open panels close first, the top one on each press (the gate over the
// settings, then the settings); only then does the screen's action run.
// While a panel animates (touch blocked) a press does nothing.
TEST_F(BackKeyTest, APressClosesTheTopPanelBeforeTheScreenGoesBack) {
    // The key is down for one frame and up for the next, so each call counts as a new press and
    // not as one long hold.
    auto press = [&] {
        Input::SimulateKeyDown(KeyCode::Escape);
        RunFrames(1);
        Input::SimulateKeyUp(KeyCode::Escape);
        RunFrames(1);
    };
    int runs = 0;
    facade().SetBackButtonAction([&] { ++runs; });
    GameObject& settings = *facade().gameObject().GetComponent<SettingsHandler>()->settings;
    GameObject& gate = *facade().gameObject().GetComponent<ParentalGateHandler>()->parentalGate;
    facade().ShowSettings();
    press();  // the panel is still dropping in: touch is blocked
    EXPECT_EQ(runs, 0);
    // Each animation has to end before the next press, because a press during one is ignored and
    // the steps below would fall out of order.
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_TRUE(settings.activeSelf());
    facade().ShowParentalGate([] {});
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);

    press();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_FALSE(gate.activeSelf()) << "the gate, on top, closes first";
    EXPECT_TRUE(settings.activeSelf());
    press();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(runs, 0);
    // Both panels are closed by now, so this is the first press that reaches the screen's action.
    press();
    EXPECT_EQ(runs, 1) << "with no panel open, the screen's action";
    // The action holds a reference to a local counter and is removed before that counter goes out
    // of scope.
    facade().RemoveBackButtonAction();
}

TEST_F(FacadeTest, LogSwitchAndPrefix) {
    // Start-up has already written lines, and clearing them lets the entries be checked by index
    // from 0.
    log().Clear();
    Log::Print("hello");
    Log::PrintError("failed");
    auto entries = log().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
    EXPECT_EQ(entries[0].message, "Plugin Manager: hello");
    EXPECT_EQ(entries[1].level, engine::LogLevel::Info) << "failures too are information lines";
    EXPECT_EQ(entries[1].message, "Plugin Manager: failed");

    // The switch silences both functions: the log keeps its two earlier entries.
    facade().showLog = false;
    Log::Print("quiet");
    Log::PrintError("quiet");
    EXPECT_EQ(log().Entries().size(), 2u);
}

// This test makes a bare harness without the services object. The log switch belongs to the
// facade, and with no facade the functions stay silent.
TEST(LogWithoutFacade, WritesNothing) {
    testing_harness::Harness h;
    Log::Print("nobody listens");
    Log::PrintError("nobody listens");
    EXPECT_FALSE(h.log().Contains("nobody listens"));
}

// The first argument false leaves out the gate whatever the second one is. No frame runs between
// the calls and the check, so the links must open inside the calls, in call order.
TEST_F(FacadeTest, StoreLinksAndPagesWithoutGateOpenAtOnce) {
    facade().OpenRateUsInStore();
    facade().OpenPrivacyPolicy(false, false);
    facade().OpenTermsOfService(false, true);
    EXPECT_EQ(
        harness().openedUrls(),
        (std::vector<std::string>{"market://details?id=" + Application::identifier(),
                                  AppConstants::PrivacyPolicy(), AppConstants::TermsOfService()}));
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0) << "the shipped pages are ours to open";
}

// The pages ship with the game and open from disk unless the links file
// beside the preferences names others.
TEST_F(FacadeTest, ThePagesShippedWithTheGameAreTheDefault) {
    for (const auto& [link, file, says] :
         {std::tuple{AppConstants::PrivacyPolicy(), "privacy.html", "collects"},
          std::tuple{AppConstants::TermsOfService(), "terms.html", "Terms of use"}}) {
        const std::string path = Application::pagesPath() + "/" + file;
        EXPECT_EQ(link, Application::FileUrl(path));
        std::ifstream in(path);
        ASSERT_TRUE(in) << path << " is not in the built assets";
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Looking for a phrase from the text guards against an empty page or the two pages being
        // swapped.
        EXPECT_NE(text.find(says), std::string::npos) << path;
    }
    EXPECT_EQ(AppConstants::SupportEmail(), AppConstants::DefaultSupportEmail);
}

TEST_F(FacadeTest, TheLinksFileSetsThePagesAndTheSupportAddress) {
    struct Case {
        const char* name;
        std::string file;  // content of links.json ("" = no file)
        std::string privacy, terms, email;
        // The number of error lines that reading all three values once must add to the log.
        int errors;
    };
    // The defaults are taken before any links file is written, and they serve as the expected
    // fallback in the cases below.
    const std::string shippedPrivacy = AppConstants::PrivacyPolicy();
    const std::string shippedTerms = AppConstants::TermsOfService();
    const std::string builtIn(AppConstants::DefaultSupportEmail);
    // A value that is absent gives its default silently, and a refused one adds an error line.
    // When the whole file cannot be used, as with the damaged one or the 10 MB one, each of the
    // three reads reports it, hence 3; the 300-letter address spoils only itself, hence 1. The
    // "refused" text uses the delimiter j because its alert(1) is followed by a quote, which would
    // end a plain raw string.
    const std::vector<Case> cases{
        {"none", "", shippedPrivacy, shippedTerms, builtIn, 0},
        {"all",
         R"({"privacyPolicy": "https://example.org/p", "termsOfService": "http://example.org/t",
             "supportEmail": "help.desk+games@example.org"})",
         "https://example.org/p", "http://example.org/t", "help.desk+games@example.org", 0},
        {"some", R"({"termsOfService": "https://example.org/t"})", shippedPrivacy,
         "https://example.org/t", builtIn, 0},
        // Each refused value: one error line, and its default.
        {"refused",
         R"j({"privacyPolicy": "javascript:alert(1)", "termsOfService": 7,
             "supportEmail": "a@example.org?cc=b@example.org"})j",
         shippedPrivacy, shippedTerms, builtIn, 3},
        {"damaged", R"({"privacyPolicy": )", shippedPrivacy, shippedTerms, builtIn, 3},
        // Values the gate's link opener would refuse are refused on reading.
        {"file outside the pages",
         R"({"privacyPolicy": "file:///etc/passwd", "termsOfService": ")" +
             Application::FileUrl(Application::pagesPath() + "/../terms.html") + R"("})",
         shippedPrivacy, shippedTerms, builtIn, 2},
        {"control characters",
         R"({"privacyPolicy": "https://example.org/p\nX", "termsOfService": "https://e.org/\u0000",
             "supportEmail": "a@example.org\r\nBcc: b@example.org"})",
         shippedPrivacy, shippedTerms, builtIn, 3},
        {"huge value",
         R"({"privacyPolicy": "https://example.org/)" + std::string(10 * 1024 * 1024, 'a') +
             R"("})",
         shippedPrivacy, shippedTerms, builtIn, 3},
        {"huge address", R"({"supportEmail": ")" + std::string(300, 'a') + R"(@example.org"})",
         shippedPrivacy, shippedTerms, builtIn, 1},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so the first case needs no special
        // treatment. The getters must read the file anew on each call, since it changes from case
        // to case in one run.
        std::filesystem::remove(AppConstants::LinksFilePath());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the first value is read.
        if (!c.file.empty()) std::ofstream(AppConstants::LinksFilePath()) << c.file;
        const int before = log().Count(engine::LogLevel::Error);
        EXPECT_EQ(AppConstants::PrivacyPolicy(), c.privacy) << c.name;
        EXPECT_EQ(AppConstants::TermsOfService(), c.terms) << c.name;
        EXPECT_EQ(AppConstants::SupportEmail(), c.email) << c.name;
        // The log grows over all cases, so only the difference counts. It holds because each
        // getter is called exactly once per case; one more call would add its own error line.
        EXPECT_EQ(log().Count(engine::LogLevel::Error) - before, c.errors) << c.name;
    }
    EXPECT_EQ(AppConstants::LinksFilePath(), harness().dataDir() + "/links.json")
        << "beside the preferences";

    // A FIFO in the file's place is not waited on: the defaults, one line each.
    std::filesystem::remove(AppConstants::LinksFilePath());
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test. The path has to be free first, because mkfifo fails on an
    // existing name.
    ASSERT_EQ(mkfifo(AppConstants::LinksFilePath().c_str(), 0644), 0);
    const int before = log().Count(engine::LogLevel::Error, "not a regular file");
    EXPECT_EQ(AppConstants::PrivacyPolicy(), shippedPrivacy);
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "not a regular file"), before + 1);
    std::filesystem::remove(AppConstants::LinksFilePath());
}

TEST_F(FacadeTest, RatingPromptGoesToTheStoreReviewService) {
    int asked = 0;
    StoreReview::SetService([&] { ++asked; });
    PluginManager::ShowStoreRateUs();
    // A null service brings back the built-in desktop one, which the second call below uses, and
    // lets go of the reference to the counter.
    StoreReview::SetService(nullptr);
    EXPECT_EQ(asked, 1);
    log().Clear();
    PluginManager::ShowStoreRateUs();
    EXPECT_EQ(log().Count(engine::LogLevel::Info, "Store review"), 1)
        << "the desktop service writes one line";
}

// A facade whose object carries none of the handlers: every operation is
// safe, reports what is missing where it matters, and answers from the
// preferences where it can.
TEST(FacadeWithoutHandlers, OperationsDoNotFail) {
    testing_harness::Harness h;
    auto& go = GameObject::Create("BareServices");
    // The object gets the facade and nothing else, so each handler lookup in the calls below comes
    // back empty.
    PluginManager& facade = go.AddComponent<PluginManager>();
    h.Step();
    ASSERT_EQ(PluginManager::Instance(), &facade);
    facade.PlayBgSound();
    facade.PauseBgMusic();
    facade.ChangeBgSound(std::shared_ptr<engine::AudioClip>());
    facade.PlaySound(CommonSound::ButtonClick);
    facade.PlayInQueue(std::make_shared<std::vector<std::shared_ptr<engine::AudioClip>>>());
    EXPECT_TRUE(facade.IsBgmEnabled()) << "falls back on the preference";
    EXPECT_TRUE(facade.IsSfxEnabled());
    facade.SwitchScene(GameScene::MainScreen);
    facade.SwitchSceneAndWait(GameScene::GameScreen);
    // Callers get a result they can wait on even when there is no scene handler to reveal
    // anything.
    ASSERT_NE(facade.RevealScene(), nullptr);
    facade.ShowTransitionPanel();
    facade.HideTransitionPanel();
    facade.BlockTouch(true);
    // Blocking touch works on this bare object too, without any of the handlers.
    EXPECT_FALSE(facade.IsTouchEnabled());
    facade.ShowParentalGate([] {});
    facade.ShowSettings();
    facade.HideSettings();
    facade.ShowPopUpWithNoButton("t", "m");
    // Null callbacks are accepted along with the missing dialog handler.
    facade.ShowPopUpWithSingleButton("t", "m", "b", nullptr);
    facade.ShowPopUpWithDoubleButton("t", "m", "y", nullptr, "n", nullptr);
    facade.HidePopUpDialog();
    // The gate is asked for but missing, and the page then stays closed; a missing gate does not
    // count as a passed one.
    facade.OpenPrivacyPolicy(true, true);
    // A second of frames gives any delayed work a chance to open a page or fail before the checks.
    h.RunFor(1.0f);
    EXPECT_TRUE(h.openedUrls().empty()) << "no gate, no page";
    EXPECT_TRUE(h.log().Contains("SwitchScene: no SceneHandler on the services object"));
    EXPECT_TRUE(
        h.log().Contains("ShowParentalGate: no ParentalGateHandler on the services object"));
    // Missing handlers are reported on information lines, so the error count stays at 0.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// ------------------------------------------------------- SingletonComponent

class Registry final : public SingletonComponent<Registry> {
public:
    // The value tells instances apart: 7 marks the one placed by hand, 0 a newly made one.
    int value = 0;
};

TEST_F(FacadeTest, SingletonFindsOrCreatesAndForgetsWhenDestroyed) {
    Registry* made = Registry::Instance();
    ASSERT_NE(made, nullptr);
    // A created instance sits on an object named after its full type, including the unnamed
    // namespace.
    EXPECT_EQ(made->gameObject().name(), "(anonymous namespace)::Registry");
    EXPECT_EQ(Registry::Instance(), made);
    // The object stays in the current scene, so unlike the facade it is lost when that scene is
    // replaced.
    EXPECT_NE(made->gameObject().scene()->name, "DontDestroyOnLoad");

    engine::Destroy(made->gameObject());
    // The frame lets the destruction finish, so the next lookup cannot find the old component.
    Step();
    auto& placed = GameObject::Create("Placed").AddComponent<Registry>();
    placed.value = 7;
    EXPECT_EQ(Registry::Instance(), &placed) << "found in the scene, not created";

    // Loading another screen destroys the placed object. The lookup afterwards has to notice that
    // and create a new instance instead of handing out the old one.
    engine::SceneManager::LoadScene(1);
    RunFrames(2);
    Registry* fresh = Registry::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->value, 0) << "the old one went with its scene";
}

}  // namespace
