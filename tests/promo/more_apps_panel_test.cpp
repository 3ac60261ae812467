// The more-apps strip of the settings panel on the real services object,
// fed by a real HTTP server on 127.0.0.1: the doubled list, the start panel,
// and taps that go through the parental gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "harness/LocalHttpServer.h"
#include "promo/MoreAppsHandler.h"
#include "promo/MoreAppsScrollHandler.h"
#include "services/CommonCanvasHandler.h"
#include "services/ParentalGateHandler.h"
#include "services/ServicesFixture.h"
#include "services/SettingsHandler.h"

namespace {

using testing_harness::LocalHttpServer;

// These tests follow one path: Serve puts a catalogue on the local server, the handler downloads
// it, the strip lays it out, and a tap runs the link check, then the gate, then the link. The
// download runs in real time over a socket while the panels move in game time, so the tests use
// two kinds of waiting. Serve has to come before any wait for the list, because those waits end
// only once there is something to download.
class MoreAppsPanelTest : public services_test::ServicesTest {
protected:
    // The address is set before the base SetUp, which loads scene 0 and runs the first frame,
    // where the services components start. Set afterwards, the handler could already have started
    // with the default address.
    void SetUp() override {
        if (!_server.available()) GTEST_SKIP() << _server.unavailableReason();
        MoreAppsHandler::SetServerAddress(_server.Url(""));
        ServicesTest::SetUp();
        _click = services_test::ClipOf(0.05, "click");
        facade().commonSounds = {{CommonSound::ButtonClick, _click}};
    }
    // The address is set through a static call and so outlives the fixture. Putting the default
    // back keeps later tests from calling a server that is gone.
    void TearDown() override {
        MoreAppsHandler::SetServerAddress(std::string(MoreAppsHandler::DefaultServerAddress));
        ServicesTest::TearDown();
    }

    // Serves a catalogue of `links.size()` entries, each with its own icon.
    void Serve(const std::vector<std::string>& links) {
        // Paths are stored here without a leading slash, while SetDelay and Requests spell the
        // same paths with one.
        _server.Put("versionInfo/Kordelo_Android.txt", "1");
        std::string json = R"({"moreApps": [)";
        for (size_t i = 0; i < links.size(); ++i) {
            const std::string name = "icon" + std::to_string(i) + ".png";
            // The width grows with the index, 8x8 for entry 0 and 10x8 for entry 2, so the icons
            // are different images and real PNG data passes through the decoder.
            _server.Put("icons/" + name,
                        engine::Texture2D::Create(static_cast<int>(8 + i), 8)->EncodeToPNG());
            if (i) json += ",";
            // Links are pasted into the JSON unescaped, so a link given to Serve must hold no
            // quote, backslash or control character.
            json += R"({"imageLink": ")" + _server.Url("/icons/" + name) + R"(", "storeLink": ")" +
                    links[i] + R"("})";
        }
        _server.Put("Json/Kordelo_Android.json", json + "]}");
    }

    // The strip beside the settings card.
    MoreAppsScrollHandler& panel() {
        SettingsHandler& settings = *facade().gameObject().GetComponent<SettingsHandler>();
        engine::Transform* strip = settings.settings->transform().Find("MoreApps");
        // EXPECT is used because the ASSERT macros work only in functions that return void.
        EXPECT_NE(strip, nullptr);
        return *strip->gameObject().GetComponent<MoreAppsScrollHandler>();
    }
    engine::Transform& content() { return panel().contentTransform->transform(); }

    // Opens the settings panel (where the strip lives) and waits for the
    // strip to fill and settle on its start panel.
    void OpenAndWaitForIcons(int expectedIcons) {
        // expectedIcons counts icons after doubling, so it is twice the number of entries. The
        // list is awaited in real time, the filling in up to 2 s of game time, and the last run
        // lets the opening animation end before a test taps anything.
        facade().ShowSettings();
        ASSERT_TRUE(testing_harness::RunUntilRealtime(
            harness(), [&] { return MoreAppsHandler::Instance()->CanShowMoreApps; }));
        ASSERT_TRUE(RunUntil([&] { return content().childCount() == expectedIcons; }, 2));
        RunFor(CommonCanvasHandler::AnimDuration + 0.5f);
    }

    LocalHttpServer _server;
    std::shared_ptr<engine::AudioClip> _click;
};

TEST_F(MoreAppsPanelTest, HiddenUntilTheListIsReady) {
    Serve({"https://a.example/1"});
    // The delay holds the JSON back, so the checks after the short run below see the strip while
    // its list is still missing.
    _server.SetDelay("/Json/Kordelo_Android.json", 0.5);
    facade().ShowSettings();
    RunFor(0.2f);
    EXPECT_FALSE(panel().moreAppPanel->activeSelf());
    EXPECT_EQ(content().childCount(), 0);
    ASSERT_TRUE(
        testing_harness::RunUntilRealtime(harness(), [&] { return content().childCount() == 2; }));
    EXPECT_TRUE(panel().moreAppPanel->activeSelf());
    EXPECT_TRUE(panel().snapScroll->enabled());
}

TEST_F(MoreAppsPanelTest, SettingsClosedBeforeTheListWasReadyFillsWhenOpenedAgain) {
    Serve({"https://a.example/1"});
    _server.SetDelay("/Json/Kordelo_Android.json", 0.3);
    facade().ShowSettings();
    // The opening animation is allowed to finish before the settings are closed again.
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    facade().HideSettings();
    ASSERT_TRUE(testing_harness::RunUntilRealtime(
        harness(), [&] { return MoreAppsHandler::Instance()->CanShowMoreApps; }));
    // A second of frames passes with the list ready and the settings closed. The strip must still
    // come up with 2 icons for its one entry on the next opening.
    RunFor(1);
    OpenAndWaitForIcons(2);
    EXPECT_TRUE(panel().moreAppPanel->activeSelf());
}

TEST_F(MoreAppsPanelTest, ListIsLaidOutTwiceAndStartsAtTheSecondCopy) {
    struct Case {
        std::vector<std::string> links;
        int startPanel;
    };
    // Three links give icons 0 to 5, and the second copy begins at index 3, the number of links.
    const Case c{{"https://a.example/1", "https://a.example/2", "market://details?id=three"}, 3};
    Serve(c.links);
    OpenAndWaitForIcons(2 * static_cast<int>(c.links.size()));
    const auto& apps = *MoreAppsHandler::Instance()->GetMoreApps();
    for (int i = 0; i < content().childCount(); ++i) {
        auto* image = content().GetChild(i).gameObject().GetComponent<engine::ui::Image>();
        ASSERT_NE(image, nullptr);
        // The remainder maps an icon to its entry: icon 4 of 6 is 4 % 3 = 1, the second link.
        EXPECT_EQ(image->sprite(), apps[static_cast<size_t>(i) % apps.size()].sprite)
            << "icon " << i;
    }
    EXPECT_EQ(panel().snapScroll->currentPanel(), c.startPanel);
    // A second call does not move the view.
    panel().snapScroll->SetPanelImmediate(0);
    panel().InitScroll();
    // The view was moved to 0 just before, so a repeated initialisation that reset the strip would
    // show here as 3.
    EXPECT_EQ(panel().snapScroll->currentPanel(), 0);
}

TEST_F(MoreAppsPanelTest, OneEntryGivesTwoIconsStartingAtPanelOne) {
    Serve({"https://a.example/only"});
    OpenAndWaitForIcons(2);
    EXPECT_EQ(panel().snapScroll->currentPanel(), 1);
}

TEST_F(MoreAppsPanelTest, TapGoesThroughTheParentalGate) {
    Serve({"https://a.example/1", "market://details?id=two"});
    OpenAndWaitForIcons(4);
    ParentalGateHandler& gate = *facade().gameObject().GetComponent<ParentalGateHandler>();
    // Both copies of an entry open the same link; each tap asks the gate first.
    for (int icon : {1, 3}) {
        SCOPED_TRACE(icon);
        auto* button = content().GetChild(icon).gameObject().GetComponent<engine::ui::Button>();
        ASSERT_NE(button, nullptr);
        // Both rounds share one log and one list of opened links, so each round compares against
        // counts taken just before its own tap.
        const size_t opened = harness().openedUrls().size();
        const int clicks = log().Count(engine::LogLevel::Info, "market://details?id=two");
        // The click event is invoked directly, so neither the pointer nor the scroll position
        // plays a part.
        button->onClick.Invoke();
        EXPECT_EQ(log().Count(engine::LogLevel::Info, "market://details?id=two"), clicks + 1);
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
        EXPECT_TRUE(gate.parentalGate->activeSelf()) << "the gate comes first";
        EXPECT_EQ(harness().openedUrls().size(), opened) << "nothing opens before the gate";
        const int year = ParentalGateHandler::CurrentYear() - 40;
        // The year goes in digit by digit, so 1985 would be 1, 9, 8, 5. No confirming call
        // follows: the last digit completes the answer.
        for (char d : std::to_string(year)) gate.OnButtonClicked(d - '0');
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
        ASSERT_EQ(harness().openedUrls().size(), opened + 1);
        EXPECT_EQ(harness().openedUrls().back(), "market://details?id=two");
    }
}

// Links are checked in full before the gate: a refused one never opens the
// gate, and one line says so (control characters shown as "?").
TEST_F(MoreAppsPanelTest, LinksThatCannotOpenAreRefusedBeforeTheGate) {
    // These fail for different reasons: a scheme other than https or market, nothing after the
    // scheme, a control character, or excess length. The explicit 23 keeps the NUL and the "y"
    // behind it, which a plain literal would lose. The last link is MaxUrlLength plus its
    // 18-character prefix.
    const std::vector<std::string> refused = {
        "http://a.example/plain",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "mailto:x@a.example",
        "https:nohost",
        "market:",
        "https://a.example/app\nInjected: line",
        std::string("market://details?id=x\0y", 23),
        "https://a.example/" + std::string(engine::Application::MaxUrlLength, 'a')};
    for (const std::string& link : refused)
        EXPECT_FALSE(MoreAppsScrollHandler::IsAllowedStoreLink(link)) << link.substr(0, 40);
    // The upper-case link shows that the case of scheme and host does not matter.
    for (const char* link :
         {"https://a.example/app", "HTTPS://A.example/", "market://details?id=x"})
        EXPECT_TRUE(MoreAppsScrollHandler::IsAllowedStoreLink(link)) << link;

    // A tap on an icon with such a link.
    ParentalGateHandler& gate = *facade().gameObject().GetComponent<ParentalGateHandler>();
    for (const char* link : {"http://a.example/plain", "https://a.example/app\nInjected: line"}) {
        SCOPED_TRACE(link);
        log().Clear();
        // The static function is called directly, since this test serves no catalogue and has no
        // icons to tap.
        MoreAppsScrollHandler::OpenStoreLink(link);
        // The gate gets the time it would need to appear, so finding it inactive means it was not
        // asked for.
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
        EXPECT_FALSE(gate.parentalGate->activeSelf()) << "the gate does not open";
        EXPECT_TRUE(harness().openedUrls().empty());
        EXPECT_EQ(log().Count(engine::LogLevel::Error, "More apps: refused to open"), 1);
        EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
        const bool broken = std::string(link).find('\n') != std::string::npos;
        // Only the link with a line break can give "app?Injected" on one line; for the plain http
        // link the count stays 0.
        EXPECT_EQ(log().Count(engine::LogLevel::Error, "app?Injected: line"), broken ? 1 : 0);
    }
}

TEST_F(MoreAppsPanelTest, HandlerLivesOnTheServicesObjectAndChecksOnce) {
    Serve({"https://a.example/1"});
    // The settings are not opened here, so the list has to become ready without them.
    ASSERT_TRUE(testing_harness::RunUntilRealtime(
        harness(), [&] { return MoreAppsHandler::Instance()->CanShowMoreApps; }));
    EXPECT_EQ(MoreAppsHandler::Instance()->gameObject().name(), facade().gameObject().name());
    // Screens come and go; the version is asked for once per run.
    facade().SwitchScene(GameScene::MainScreen);
    RunFor(3);
    facade().SwitchScene(GameScene::SelectionScreen);
    RunFor(3);
    int versionRequests = 0;
    // The server's own record is counted, so a repeated request would show even if the handler
    // ignored its answer.
    for (const std::string& r : _server.Requests())
        versionRequests += r == "/versionInfo/Kordelo_Android.txt";
    EXPECT_EQ(versionRequests, 1);
}

}  // namespace
