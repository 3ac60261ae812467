// The advertising handler: banner per scene, full-screen adverts at most
// every 90 s and never before 90 s after launch, only when ready.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"
#include "services/AdvertisingHandler.h"
#include "services/DesktopAdvertisingProvider.h"

namespace {

// Records every request; ready when the test says so.
class RecordingProvider final : public AdvertisingProvider {
public:
    // Keeps references to the test's own list and flag. The handler takes ownership of the
    // provider, yet the test can still read calls and change readiness; both objects must outlive
    // the provider.
    explicit RecordingProvider(std::vector<std::string>& calls, bool& ready)
        : _calls(calls), _ready(ready) {}
    void ShowBanner() override { _calls.push_back("banner"); }
    void RemoveBanner() override { _calls.push_back("remove"); }
    void LoadInterstitial() override { _calls.push_back("load"); }
    // Reads the flag at the moment of the call, so a change in the test takes effect on the next
    // request.
    bool IsInterstitialReady() override { return _ready; }
    void ShowInterstitial() override { _calls.push_back("show"); }

private:
    std::vector<std::string>& _calls;
    bool& _ready;
};

class AdvertisingTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        engine::SceneManager::RegisterScene(1, "Scene1_MainScreen", [] {});
        engine::SceneManager::RegisterScene(2, "Scene2_SelectionScreen", [] {});
        auto& go = engine::GameObject::Create("Services");
        // Without this the scene loads in the banner test would destroy the object together with
        // its handler.
        engine::DontDestroyOnLoad(go);
        handler = &go.AddComponent<AdvertisingHandler>();
        handler->SetProvider(std::make_unique<RecordingProvider>(calls, ready));
        // Drops whatever was recorded while the provider was installed, so tests compare against
        // an empty list.
        calls.clear();
    }
    AdvertisingHandler* handler = nullptr;
    std::vector<std::string> calls;
    bool ready = false;
};

TEST_F(AdvertisingTest, BannerOncePerSceneRemovedOnEverySceneChange) {
    EXPECT_EQ(AdvertisingHandler::Instance(), handler);
    handler->RequestBanner();
    // The second request in the same scene must not reach the provider.
    handler->RequestBanner();
    EXPECT_EQ(calls, (std::vector<std::string>{"banner"}));
    engine::SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"banner", "remove"}));
    // The request flag is cleared along with the banner, so the new scene starts without one.
    EXPECT_FALSE(handler->isBannerRequested());
    engine::SceneManager::LoadScene(2);
    Step();
    // Still the two earlier calls: no banner was requested in scene 1, so leaving it removes
    // nothing.
    EXPECT_EQ(calls.size(), 2u) << "nothing to remove without a banner";
}

TEST_F(AdvertisingTest, InterstitialNeedsReadinessAndNinetySecondsSinceTheLastOne) {
    struct Attempt {
        float afterSeconds;  // game seconds to run before asking
        bool ready;
        bool shown;
    };
    const std::vector<Attempt> attempts = {
        {10, true, false},     // 10 s after launch: too early
        {79, true, false},     // 89 s
        {1.5f, false, false},  // 90.5 s but nothing ready: asks for one
        {0, true, true},       // 90.5 s and ready
        {60, true, false},     // 60 s after the previous one
        {30.5f, true, true},   // 90.5 s after it
    };
    for (const Attempt& a : attempts) {
        // Times add up across the table: the attempts fall at 10, 89, 90.5, 90.5, 150.5 and 181 s.
        // The fifth is refused because only 60 s have passed since the advert at 90.5 s.
        RunFor(a.afterSeconds);
        ready = a.ready;
        calls.clear();
        EXPECT_EQ(handler->RequestInterstitial(), a.shown) << "at " << engine::Time::unscaledTime();
        // When the wait is over but nothing is ready, the handler asks for a load and shows
        // nothing.
        if (!a.ready) {
            EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
        }
        if (a.shown) {
            EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
        }
    }
}

TEST(DesktopAdvertising, IsNeverReadyAndLogsWhatItWasAsked) {
    testing_harness::Harness h;
    auto& go = engine::GameObject::Create("Services");
    AdvertisingHandler& handler = go.AddComponent<AdvertisingHandler>();
    // Past the 90 s wait, so only missing readiness can refuse the advert. No provider is set
    // here; the handler uses the one it comes with.
    h.RunFor(100);
    handler.RequestBanner();
    EXPECT_FALSE(handler.RequestInterstitial());
    EXPECT_TRUE(h.log().Contains("Advertising: banner requested"));
    // One request is made above but at least two entries are expected, so the handler also asks
    // for an advert at another moment.
    EXPECT_GE(h.log().Count(engine::LogLevel::Info, "Advertising: full-screen advert requested"),
              2);
    EXPECT_FALSE(h.log().Contains("full-screen advert shown"));
}

}  // namespace
