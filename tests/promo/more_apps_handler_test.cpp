// The cross-promotion download and cache against a real HTTP server on
// 127.0.0.1 and real files in the run's temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/StorageManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"
#include "harness/LocalHttpServer.h"
#include "harness/Pictures.h"
#include "promo/MoreAppsHandler.h"

namespace {

namespace fs = std::filesystem;
using testing_harness::LocalHttpServer;

// The leading slash matches the form in which the server lists its requests. Put takes names
// without it, hence the substr(1) at its calls.
const std::string VersionPath = "/versionInfo/Kordelo_Android.txt";
const std::string JsonPath = "/Json/Kordelo_Android.json";

// A PNG of the given size and colour.
std::vector<uint8_t> Png(int width, int height, engine::Color colour) {
    auto texture = engine::Texture2D::Create(width, height, colour);
    return texture->EncodeToPNG();
}

// Fixture in which one test can run the handler several times, as an app started again and again
// would. Preferences and cached files stay between those runs, while the handler object is new
// each time. What the server offers is changed between runs through Serve, Put and the server's
// rules.
class MoreAppsTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // A skip here leaves SetUp before the address is changed and the test body does not run,
        // but GoogleTest still calls TearDown.
        if (!_server.available()) GTEST_SKIP() << _server.unavailableReason();
        MoreAppsHandler::SetServerAddress(_server.Url(""));
    }
    void TearDown() override {
        // The address is static and outlives the fixture, so it is put back before another test
        // can inherit the address of this test's server.
        MoreAppsHandler::SetServerAddress(std::string(MoreAppsHandler::DefaultServerAddress));
        HarnessTest::TearDown();
    }

    // Serves a version and a catalogue whose icons are the given names
    // under /icons/ (each a 64 x 32 PNG unless served otherwise).
    void Serve(const std::string& version, const std::vector<std::string>& icons) {
        _server.Put(VersionPath.substr(1), version);
        std::string json = R"({"moreApps": [)";
        for (size_t i = 0; i < icons.size(); ++i) {
            // The comma goes before each entry but the first, as JSON allows none after the last.
            if (i) json += ",";
            json += R"({"imageLink": ")" + _server.Url("/icons/" + icons[i]) +
                    R"(", "storeLink": "market://details?id=app)" + std::to_string(i) + R"("})";
            _server.Put("icons/" + icons[i], Png(64, 32, engine::Color::FromBytes(200, 40, 40)));
        }
        json += "]}";
        _server.Put(JsonPath.substr(1), json);
    }

    // One run of the handler: a fresh object that checks once; runs frames
    // until its routines have ended.
    MoreAppsHandler& RunOnce() {
        if (_object) {
            // The step lets the destruction take effect before the next handler is created, so
            // that two of them do not run side by side.
            engine::Destroy(*_object);
            Step();
        }
        _object = &engine::GameObject::Create("MoreApps");
        MoreAppsHandler& handler = _object->AddComponent<MoreAppsHandler>();
        Step();  // Start
        EXPECT_TRUE(
            testing_harness::RunUntilRealtime(harness(), [&] { return !handler.IsChecking(); }));
        return handler;
    }

    std::string Cached(const std::string& name) const {
        return StorageManager::ExternalLocation() + "MoreApps/" + name;
    }
    // The version is asked for on every run that reaches the server, so only the other requests
    // tell whether a download took place.
    std::vector<std::string> CatalogueAndIconRequests() const {
        std::vector<std::string> out;
        for (const std::string& r : _server.Requests())
            if (r != VersionPath) out.push_back(r);
        return out;
    }
    // Counts over the whole log so far. A test that loops over cases has to compare with the count
    // taken before the run.
    int Errors(const std::string& fragment) {
        return log().Count(engine::LogLevel::Error, fragment);
    }

    LocalHttpServer _server;
    // The object of the latest run, null before the first one. It is not owned here.
    engine::GameObject* _object = nullptr;
};

TEST_F(MoreAppsTest, FirstRunWithoutServerShowsNothingAndWritesNothing) {
    // A port that nobody listens on stands for a server that is down.
    MoreAppsHandler::SetServerAddress("http://127.0.0.1:" +
                                      std::to_string(LocalHttpServer::UnusedPort()));
    MoreAppsHandler& handler = RunOnce();
    EXPECT_FALSE(handler.CanShowMoreApps);
    // Null, not an empty list, is what a run without any data hands out.
    EXPECT_EQ(handler.GetMoreApps(), nullptr);
    EXPECT_FALSE(fs::exists(StorageManager::ExternalLocation() + "MoreApps"));
    EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "");
}

TEST_F(MoreAppsTest, FirstRunFetchesInOrderCachesAndBuildsTheList) {
    Serve("7", {"a.png", "b.png"});
    MoreAppsHandler& handler = RunOnce();
    ASSERT_TRUE(handler.CanShowMoreApps);
    // Comparing the whole list fixes the order, version then catalogue then icons, and also rules
    // out repeated requests.
    EXPECT_EQ(_server.Requests(),
              (std::vector<std::string>{VersionPath, JsonPath, "/icons/a.png", "/icons/b.png"}));
    EXPECT_TRUE(fs::is_regular_file(Cached("Kordelo_Android.json")));
    EXPECT_TRUE(fs::is_regular_file(Cached("a.png")));
    EXPECT_TRUE(fs::is_regular_file(Cached("b.png")));
    EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "7");
    const auto& apps = *handler.GetMoreApps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[1].storeLink, "market://details?id=app1");
    ASSERT_NE(apps[0].sprite, nullptr);
    // Decoding replaced the 512 x 512 texture's size with the image's own.
    EXPECT_EQ(apps[0].sprite->rect().width, 64);
    EXPECT_EQ(apps[0].sprite->rect().height, 32);
    // Downloads are collected in this staging folder, which must be gone once they have reached
    // the cache.
    EXPECT_FALSE(fs::exists(StorageManager::ExternalLocation() + "MoreAppsDownload"));
}

// Versions are compared as exact text, without trimming: "7\n" counts as different from "7",
// causes a download and is stored with its line end.
TEST_F(MoreAppsTest, VersionDecidesWhetherToDownloadAgain) {
    struct Case {
        const char* name;
        std::string secondVersion;
        bool downloadsAgain;
    };
    const Case cases[] = {
        {"same text", "7", false}, {"trailing line end", "7\n", true}, {"other text", "8", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the values stored by the one before.
        engine::Preferences::DeleteAll();
        Serve("7", {"a.png"});
        ASSERT_TRUE(RunOnce().CanShowMoreApps);
        _server.Put(VersionPath.substr(1), c.secondVersion);
        // Forgets the requests of the first run, so that only those of the second are judged.
        _server.ClearRequests();
        MoreAppsHandler& second = RunOnce();
        EXPECT_TRUE(second.CanShowMoreApps);
        EXPECT_EQ(!CatalogueAndIconRequests().empty(), c.downloadsAgain);
        EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), c.secondVersion);
    }
}

// When the version cannot be fetched, a complete cache from an earlier run is shown as it is.
TEST_F(MoreAppsTest, ServerDownLaterShowsTheCompleteCache) {
    Serve("7", {"a.png"});
    ASSERT_TRUE(RunOnce().CanShowMoreApps);
    MoreAppsHandler::SetServerAddress("http://127.0.0.1:" +
                                      std::to_string(LocalHttpServer::UnusedPort()));
    MoreAppsHandler& offline = RunOnce();
    EXPECT_TRUE(offline.CanShowMoreApps);
    EXPECT_EQ(offline.GetMoreApps()->size(), 1u);
}

// A catalogue that parses but has no entries counts as a failed download. The version stays empty
// although the server answered "1".
TEST_F(MoreAppsTest, EmptyCatalogueIsRejectedAndNothingIsCached) {
    _server.Put(VersionPath.substr(1), "1");
    _server.Put(JsonPath.substr(1), R"({"moreApps": []})");
    MoreAppsHandler& handler = RunOnce();
    EXPECT_FALSE(handler.CanShowMoreApps);
    EXPECT_FALSE(fs::exists(Cached("Kordelo_Android.json")));
    EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "");
}

// Text that does not parse must end the run in the ordinary way, with nothing shown and nothing
// written, instead of an exception leaving the handler.
TEST_F(MoreAppsTest, CatalogueThatIsNotJsonIsCaught) {
    _server.Put(VersionPath.substr(1), "1");
    _server.Put(JsonPath.substr(1), "<html>oops</html>");
    EXPECT_FALSE(RunOnce().CanShowMoreApps);
    EXPECT_FALSE(fs::exists(Cached("Kordelo_Android.json")));
}

TEST_F(MoreAppsTest, IconFailingMidwayKeepsAndShowsThePreviousCache) {
    Serve("1", {"a.png", "b.png"});
    ASSERT_TRUE(RunOnce().CanShowMoreApps);
    const auto oldCatalogue = StorageManager::ReadNow("MoreApps/Kordelo_Android.json", "");

    // Version 2 names a new icon that answers 404 after the first one arrived.
    Serve("2", {"c.png", "d.png"});
    _server.SetStatus("/icons/d.png", 404);
    MoreAppsHandler& failed = RunOnce();
    EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "1");
    EXPECT_EQ(StorageManager::ReadNow("MoreApps/Kordelo_Android.json", ""), oldCatalogue);
    EXPECT_FALSE(fs::exists(Cached("c.png"))) << "a half download must not reach the cache";
    EXPECT_FALSE(fs::exists(StorageManager::ExternalLocation() + "MoreAppsDownload"))
        << "the staged icon is removed at the failure";
    // The good cache is shown in this run already.
    ASSERT_TRUE(failed.CanShowMoreApps);
    EXPECT_EQ(failed.GetMoreApps()->size(), 2u);

    // The next run without the server shows the old, complete cache too.
    MoreAppsHandler::SetServerAddress("http://127.0.0.1:" +
                                      std::to_string(LocalHttpServer::UnusedPort()));
    MoreAppsHandler& offline = RunOnce();
    EXPECT_TRUE(offline.CanShowMoreApps);
    EXPECT_EQ(offline.GetMoreApps()->size(), 2u);
}

// Icons are cached under the last part of their address, so /one/same.png and /two/same.png share
// one file. The second download replaces the first, and both entries then show the 20 x 20
// picture.
TEST_F(MoreAppsTest, EntriesSharingAnIconNameShowTheLaterIcon) {
    _server.Put(VersionPath.substr(1), "1");
    _server.Put("one/same.png", Png(10, 10, engine::Color::FromBytes(255, 0, 0)));
    _server.Put("two/same.png", Png(20, 20, engine::Color::FromBytes(0, 0, 255)));
    _server.Put(JsonPath.substr(1),
                R"({"moreApps": [{"imageLink": ")" + _server.Url("/one/same.png") +
                    R"(", "storeLink": "https://a.example/1"}, {"imageLink": ")" +
                    _server.Url("/two/same.png") + R"(", "storeLink": "https://a.example/2"}]})");
    MoreAppsHandler& handler = RunOnce();
    ASSERT_TRUE(handler.CanShowMoreApps);
    int files = 0;
    // The comparison adds 1 for each file that is not the catalogue, which leaves the number of
    // icons.
    for (const auto& entry :
         fs::directory_iterator(StorageManager::ExternalLocation() + "MoreApps"))
        files += entry.path().filename() != "Kordelo_Android.json";
    EXPECT_EQ(files, 1);
    for (const MoreApp& app : *handler.GetMoreApps()) {
        ASSERT_NE(app.sprite, nullptr);
        EXPECT_EQ(app.sprite->rect().width, 20);
    }
}

TEST_F(MoreAppsTest, UnsafeIconNamesAreRefusedPerEntry) {
    // Names that are empty, "." or "..", or that would leave the cache folder.
    const std::vector<std::string> bad = {"/icons/", "/icons/.", "/icons/.."};
    _server.Put(VersionPath.substr(1), "1");
    _server.Put("icons/good.png", Png(8, 8, engine::Color::white()));
    std::string json = R"({"moreApps": [)";
    for (const std::string& path : bad)
        json +=
            R"({"imageLink": ")" + _server.Url(path) + R"(", "storeLink": "https://x.example"},)";
    // Each doubled backslash is a JSON escape for a single one. After the last slash the decoded
    // name is x\..\..\evil.png, which is refused for its backslashes.
    json +=
        R"({"imageLink": "http://127.0.0.1/x\\..\\..\\evil.png", "storeLink": "https://x.example"},)";
    json += R"({"imageLink": ")" + _server.Url("/icons/good.png") +
            R"(", "storeLink": "https://good.example"}]})";
    _server.Put(JsonPath.substr(1), json);

    MoreAppsHandler& handler = RunOnce();
    ASSERT_TRUE(handler.CanShowMoreApps);
    // A bad entry is dropped by itself and does not spoil the catalogue: of five entries four are
    // refused, with one error line each, and the good one is shown.
    ASSERT_EQ(handler.GetMoreApps()->size(), 1u);
    EXPECT_EQ((*handler.GetMoreApps())[0].storeLink, "https://good.example");
    EXPECT_EQ(Errors("refused the entry"), 4);
    // Nothing but the cache folder and the preferences in the data folder.
    for (const auto& entry : fs::recursive_directory_iterator(harness().dataDir())) {
        const std::string p = entry.path().string();
        if (entry.is_regular_file()) {
            EXPECT_TRUE(p.find("/Storage/MoreApps/") != std::string::npos ||
                        p.ends_with("preferences.json"))
                << p;
        }
    }
}

// The name is whatever follows the last slash: the whole text if there is none, and nothing if the
// address ends in one. An empty result is then turned down by the name check.
TEST(MoreAppsNames, FileNameAndSafety) {
    EXPECT_EQ(MoreAppsHandler::GetFileName("https://h/a/b.png"), "b.png");
    EXPECT_EQ(MoreAppsHandler::GetFileName("plain"), "plain");
    EXPECT_EQ(MoreAppsHandler::GetFileName("https://h/a/"), "");
    for (const char* name : {"", ".", "..", "a\\b", "..\\x"})
        EXPECT_FALSE(MoreAppsHandler::IsSafeIconName(name)) << name;
    // The length is given because the string would otherwise end at the zero byte and be just "a",
    // an acceptable name.
    EXPECT_FALSE(MoreAppsHandler::IsSafeIconName(std::string("a\0b", 3)));
    // Only the exact names "." and ".." are refused, not names that begin with dots. A query stays
    // part of the name.
    for (const char* name : {"a.png", "..a.png", "icon.png?v=2"})
        EXPECT_TRUE(MoreAppsHandler::IsSafeIconName(name)) << name;
}

TEST_F(MoreAppsTest, OversizedResponsesFail) {
    struct Case {
        const char* name;
        bool bigCatalogue;
    };
    for (const Case& c : {Case{"catalogue over 1 MB", true}, Case{"icon over 4 MB", false}}) {
        SCOPED_TRACE(c.name);
        // Serving afresh also replaces the oversized catalogue of the first case, so that the
        // second one gets as far as its icon.
        Serve("1", {"a.png"});
        if (c.bigCatalogue) {
            // One byte over the limit: 1048577 bytes here and 4194305 for the icon below.
            _server.Put(JsonPath.substr(1), std::string(1024 * 1024 + 1, ' '));
        } else {
            _server.Put("icons/a.png", std::vector<uint8_t>(4 * 1024 * 1024 + 1, 0));
        }
        EXPECT_FALSE(RunOnce().CanShowMoreApps);
        EXPECT_FALSE(fs::exists(Cached("a.png")));
    }
}

// An icon that does not decode (not an image, or a picture far larger than
// an icon, which is refused from its header without being decoded): the new
// catalogue is not taken, the version is not stored, one line names the icon.
TEST_F(MoreAppsTest, IconsThatDoNotDecodeKeepTheVersionAndSaySoOncePerIcon) {
    // A header announcing 20000 x 20000 pixels in front of a few bytes: a
    // decoder that trusted it would take gigabytes.
    const std::vector<uint8_t> huge = testing_harness::PngClaimingSize(20000, 20000);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const std::string junk = "not an image at all";
    const Case cases[] = {
        {"junk", std::vector<uint8_t>(junk.begin(), junk.end()), "not a PNG or JPEG image"},
        {"huge", huge, "20000x20000 pixels"},
        {"just over the bound", Png(MoreAppsHandler::MaxIconSide + 1, 8, engine::Color::white()),
         "more than the 512x512 allowed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Preferences::DeleteAll();
        fs::remove_all(StorageManager::ExternalLocation());
        Serve("1", {"a.png", "b.png"});
        _server.Put("icons/b.png", c.bytes);
        const int before = Errors("More apps: the icon b.png cannot be shown");
        MoreAppsHandler& handler = RunOnce();
        EXPECT_FALSE(handler.CanShowMoreApps) << "no earlier cache to show";
        EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "");
        EXPECT_EQ(Errors("More apps: the icon b.png cannot be shown"), before + 1);
        EXPECT_EQ(Errors(c.why), 1);
        EXPECT_FALSE(fs::exists(Cached("Kordelo_Android.json")));
        EXPECT_FALSE(fs::exists(StorageManager::ExternalLocation() + "MoreAppsDownload"));
        log().Clear();
    }
}

// A cached icon damaged after it was stored: shown as an empty picture when
// the server cannot be reached, and downloaded again when it can, even
// though the version is unchanged.
TEST_F(MoreAppsTest, ADamagedCachedIconIsRepairedFromTheServer) {
    Serve("1", {"a.png"});
    ASSERT_TRUE(RunOnce().CanShowMoreApps);
    { std::ofstream(Cached("a.png"), std::ios::binary | std::ios::trunc) << "damaged"; }

    const std::string server = _server.Url("");
    MoreAppsHandler::SetServerAddress("http://127.0.0.1:" +
                                      std::to_string(LocalHttpServer::UnusedPort()));
    MoreAppsHandler& offline = RunOnce();
    ASSERT_TRUE(offline.CanShowMoreApps);
    ASSERT_NE((*offline.GetMoreApps())[0].sprite, nullptr);
    EXPECT_EQ((*offline.GetMoreApps())[0].sprite->rect().width, MoreAppsHandler::Dimension);

    MoreAppsHandler::SetServerAddress(server);
    _server.ClearRequests();
    MoreAppsHandler& online = RunOnce();
    ASSERT_TRUE(online.CanShowMoreApps);
    EXPECT_EQ(CatalogueAndIconRequests(), (std::vector<std::string>{JsonPath, "/icons/a.png"}));
    EXPECT_EQ((*online.GetMoreApps())[0].sprite->rect().width, 64) << "repaired";
}

// The same version with an icon or the catalogue missing from the cache
// downloads again; with the cache whole it does not.
TEST_F(MoreAppsTest, SameVersionWithAnIncompleteCacheDownloadsAgain) {
    struct Case {
        const char* name;
        const char* removed;  // cached file removed before the second run ("" none)
        bool downloadsAgain;
    };
    const Case cases[] = {{"whole cache", "", false},
                          {"an icon missing", "b.png", true},
                          {"the catalogue missing", "Kordelo_Android.json", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Preferences::DeleteAll();
        Serve("5", {"a.png", "b.png"});
        ASSERT_TRUE(RunOnce().CanShowMoreApps);
        if (*c.removed) fs::remove(Cached(c.removed));
        _server.ClearRequests();
        MoreAppsHandler& second = RunOnce();
        EXPECT_TRUE(second.CanShowMoreApps);
        EXPECT_EQ(!CatalogueAndIconRequests().empty(), c.downloadsAgain);
        EXPECT_TRUE(fs::is_regular_file(Cached("b.png")));
        EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "5");
    }
}

// A catalogue of thousands of entries naming one icon: only the first
// MaxEntries are taken (one line says so), the icon is fetched and decoded
// once, and every entry shows that one picture.
TEST_F(MoreAppsTest, AHugeCatalogueIsCutAndEachIconFetchedAndDecodedOnce) {
    _server.Put(VersionPath.substr(1), "1");
    _server.Put("icons/one.png", Png(16, 16, engine::Color::white()));
    std::string json = R"({"moreApps": [)";
    for (int i = 0; i < 9000; ++i)
        json += std::string(i ? "," : "") + R"({"imageLink": ")" + _server.Url("/icons/one.png") +
                R"(", "storeLink": "market://details?id=app)" + std::to_string(i) + R"("})";
    json += "]}";
    _server.Put(JsonPath.substr(1), json);
    MoreAppsHandler& handler = RunOnce();
    ASSERT_TRUE(handler.CanShowMoreApps);
    const auto& apps = *handler.GetMoreApps();
    ASSERT_EQ(apps.size(), MoreAppsHandler::MaxEntries);
    EXPECT_EQ(apps.back().storeLink, "market://details?id=app49");
    EXPECT_EQ(CatalogueAndIconRequests(), (std::vector<std::string>{JsonPath, "/icons/one.png"}));
    for (const MoreApp& app : apps) EXPECT_EQ(app.sprite, apps[0].sprite) << "one decode";
    EXPECT_EQ(Errors("the catalogue has 9000 entries; the first 50 are taken"), 1);
}

// A download that died with the last run (its staging folder left behind)
// is cleaned up when the next run starts.
TEST_F(MoreAppsTest, AStagingFolderLeftBehindIsRemovedAtTheNextStart) {
    const std::string staging = StorageManager::ExternalLocation() + "MoreAppsDownload";
    fs::create_directories(staging);
    std::ofstream(staging + "/left.png") << std::string(1000, 'x');
    MoreAppsHandler::SetServerAddress("http://127.0.0.1:" +
                                      std::to_string(LocalHttpServer::UnusedPort()));
    RunOnce();
    EXPECT_FALSE(fs::exists(staging));
}

// The server hangs up halfway through the catalogue or an icon of a new
// version: the old cache stays whole and shown, and one line says what failed.
TEST_F(MoreAppsTest, ConnectionDroppedMidDownloadKeepsTheCacheAndSaysSoOnce) {
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {{JsonPath, "More apps: the download of the catalogue failed"},
                          {"/icons/d.png", "More apps: the download of the icon d.png failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        _server.ClearRules();
        engine::Preferences::DeleteAll();
        Serve("1", {"a.png", "b.png"});
        ASSERT_TRUE(RunOnce().CanShowMoreApps);
        // A large icon, so that half of it is a real partial transfer.
        Serve("2", {"c.png", "d.png"});
        _server.Put("icons/d.png", Png(256, 256, engine::Color::FromBytes(10, 200, 90)));
        _server.SetDropMidway(c.path);
        const int before = Errors(c.line);
        MoreAppsHandler& failed = RunOnce();
        EXPECT_TRUE(failed.CanShowMoreApps) << "the good cache is shown";
        EXPECT_EQ(failed.GetMoreApps()->size(), 2u);
        EXPECT_EQ(Errors(c.line), before + 1);
        EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "1");
        EXPECT_FALSE(fs::exists(Cached("d.png"))) << "a half download must not reach the cache";
        EXPECT_FALSE(fs::exists(StorageManager::ExternalLocation() + "MoreAppsDownload"));
        // Offline afterwards, the old cache is shown whole.
        MoreAppsHandler::SetServerAddress("http://127.0.0.1:" +
                                          std::to_string(LocalHttpServer::UnusedPort()));
        EXPECT_EQ(RunOnce().GetMoreApps()->size(), 2u);
        MoreAppsHandler::SetServerAddress(_server.Url(""));
    }
}

TEST_F(MoreAppsTest, StorageErrorEndsTheDownloadWithOneErrorLine) {
    Serve("1", {"a.png"});
    // A folder (not empty) where the icon must go in the cache.
    fs::create_directories(Cached("a.png") + "/keep");
    MoreAppsHandler& handler = RunOnce();
    EXPECT_FALSE(handler.CanShowMoreApps);
    EXPECT_EQ(Errors("More apps: cannot move the download into the cache"), 1);
    EXPECT_EQ(MoreAppsHandler::GetCurrentVersion(), "");
    EXPECT_FALSE(fs::exists(StorageManager::ExternalLocation() + "MoreAppsDownload"));
}

}  // namespace
