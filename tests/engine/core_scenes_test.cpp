// Scene loading order and notifications; preferences; assets; animator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "engine/platform/Application.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Checks scene loading, preferences, random draws, assets and the animator, each in tests of its
// own. Scene tests collect callbacks and notifications in the global g_order and compare the whole
// sequence, so a change of order shows. Preference tests write the file through Save or by hand,
// call Reload, and then read the values and the error lines in the log. Asset and animator tests
// ask for something, advance with Step or RunFor, and only then look at the result, because loads
// and state changes take effect in a later frame.
std::vector<std::string> g_order;

class Probe final : public ComponentOf<Probe> {
public:
    // The scene is read inside Awake, so an object must be tied to its scene before its components
    // are added, while the scene is still being built.
    void Awake() override { g_order.push_back("Awake " + gameObject().scene()->name); }
    void Start() override { g_order.push_back("Start"); }
    void OnDestroy() override { g_order.push_back("OnDestroy " + name()); }
};

class ScenesTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        g_order.clear();
        // Registering only stores the builder. The objects come into being when a load runs it, so
        // no Probe entry appears until a test loads a scene.
        SceneManager::RegisterScene(1, "Scene1_MainScreen",
                                    [] { GameObject::Create("Main").AddComponent<Probe>(); });
        SceneManager::RegisterScene(2, "Scene2_SelectionScreen",
                                    [] { GameObject::Create("Select").AddComponent<Probe>(); });
        SceneManager::activeSceneChanged().Subscribe([](Scene prev, Scene next) {
            g_order.push_back("changed " + prev.name + " -> " + next.name);
        });
        SceneManager::sceneLoaded().Subscribe(
            [](Scene s, LoadSceneMode) { g_order.push_back("loaded " + s.name); });
    }
};

TEST_F(ScenesTest, AsyncLoadOrderAndNotifications) {
    SceneManager::LoadScene(1);
    Step();
    // Drops the entries of the first load, so that the list compared below holds the switch from
    // scene 1 to scene 2 alone.
    g_order.clear();
    AsyncOperationHandle op = SceneManager::LoadSceneAsync(2);
    EXPECT_FALSE(op.IsDone()) << "loads complete on a later frame";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1_MainScreen");
    Step();
    EXPECT_TRUE(op.IsDone());
    // The old scene is torn down before the new one is built, both notifications come after the
    // new objects have run Awake, and Start follows in the same frame. A sceneLoaded listener can
    // thus find the new objects but cannot rely on their Start having run.
    EXPECT_EQ(g_order,
              (std::vector<std::string>{"OnDestroy Main", "Awake Scene2_SelectionScreen",
                                        "changed Scene1_MainScreen -> Scene2_SelectionScreen",
                                        "loaded Scene2_SelectionScreen", "Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(ScenesTest, UnknownSceneNumberIsAnErrorAndKeepsTheOpenScene) {
    SceneManager::LoadScene(1);
    Step();
    // No scene 9 is registered. The operation still has to finish, or code waiting for IsDone
    // would wait for ever.
    AsyncOperationHandle op = SceneManager::LoadSceneAsync(9);
    Step();
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1_MainScreen");
    EXPECT_EQ(log().Count(LogLevel::Error, "Scene 9"), 1);
}

// ------------------------------------------------------------ preferences

class PreferencesTest : public HarnessTest {};

TEST_F(PreferencesTest, RoundTripThroughTheFileAtomically) {
    Preferences::SetInt("music", 1);
    Preferences::SetFloat("volume", 0.5f);
    Preferences::SetString("name", "Zoë \"quoted\"");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(std::filesystem::exists(Preferences::FilePath() + ".tmp"));
    // Reload makes the getters below answer from the file and not from values still held in
    // memory.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("music"), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("name"), "Zoë \"quoted\"");
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    EXPECT_EQ(Preferences::GetInt("name", 3), 3) << "a value of another type reads as the default";
}

TEST_F(PreferencesTest, DamagedFileGivesEmptyPreferencesOneErrorAndIsKeptAside) {
    const std::string path = Preferences::FilePath();
    // The cases are text that is not JSON, JSON whose top level is not an object, and an object
    // whose entry is a bare number in place of a type and value pair. All three count as damage to
    // the whole file, unlike the single bad values that a later test sees refused one by one.
    for (const char* damage : {"{not json", "[1,2,3]", "{\"music\": 5}"}) {
        log().Clear();
        { std::ofstream(path) << damage; }
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("music")) << damage;
        EXPECT_EQ(log().Count(LogLevel::Error, "damaged"), 1) << damage;
        EXPECT_FALSE(std::filesystem::exists(path)) << "moved aside: " << damage;
        // Each comparison adds 0 or 1, so this counts the files set aside. They are removed
        // afterwards, so that the next round cannot pass on this round's copy.
        int aside = 0;
        for (auto& e : std::filesystem::directory_iterator(harness().dataDir()))
            aside += e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_GE(aside, 1);
        for (auto& e : std::filesystem::directory_iterator(harness().dataDir()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                std::filesystem::remove(e.path());
    }
    // The damaged file has been moved away, so this save has to create a new one.
    Preferences::SetInt("music", 0);
    EXPECT_TRUE(Preferences::Save());
}

// Something outside the game overwrites the file while it runs: the next
// save writes the run's values over it, nothing is lost and nothing is
// reported (the run's values were never damaged).
TEST_F(PreferencesTest, GarbageWrittenOverTheFileMidRunIsReplacedBySave) {
    Preferences::SetInt("music", 0);
    Preferences::SetString("MoreAppsVersion", "3");
    ASSERT_TRUE(Preferences::Save());
    { std::ofstream(Preferences::FilePath(), std::ios::trunc) << "\x01garbage{{"; }
    // The save after this must write all three keys from memory and not merge with what is on
    // disk, which can no longer be parsed.
    Preferences::SetInt("sounds", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
    // The fallback 7 differs from the stored 0 and 1, so a lost key cannot pass for a kept one.
    EXPECT_EQ(Preferences::GetInt("music", 7), 0);
    EXPECT_EQ(Preferences::GetInt("sounds", 7), 1);
    EXPECT_EQ(Preferences::GetString("MoreAppsVersion"), "3");
}

// A folder that refuses writes (here: a folder where the temporary file
// must go) fails every save; the run reports it once, keeps its values,
// and reports again only after a save has worked in between.
TEST_F(PreferencesTest, SavesThatFailAreReportedOncePerRun) {
    // A folder in the file's place: no save can replace it.
    const std::string blocker = Preferences::FilePath();
    auto block = [&] {
        // On the second call a successful save has left a file here, and it has to go before a
        // folder can take the same name.
        std::filesystem::remove(blocker);
        std::filesystem::create_directories(blocker);
        std::ofstream(blocker + "/keep") << "x";  // not empty: it stays in the way
    };
    block();
    Preferences::SetInt("music", 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(log().Count(LogLevel::Error, "Preferences: could not"), 1);
    EXPECT_EQ(Preferences::GetInt("music", 7), 0) << "kept in memory";
    std::filesystem::remove_all(blocker);
    // A save that works arms the report again: one line for the first three failures and one for
    // the fourth make the 2 expected below.
    EXPECT_TRUE(Preferences::Save());
    block();
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(log().Count(LogLevel::Error, "Preferences: could not"), 2);
    std::filesystem::remove_all(blocker);
}

// Values the file cannot hold: refused one by one on load (the rest of the
// file is kept), and never written, so the next start finds a sound file.
TEST_F(PreferencesTest, ValuesOutsideTheirRangeAreRefusedAndTheRestKept) {
    const std::string path = Preferences::FilePath();
    {
        // huge and tiny fit a double but lie outside the float range of about 3.4e38 either way;
        // edge is exactly the largest float and must be kept. wide is 2 to the power 32, and low
        // is one below the smallest 32-bit int. 1e400 and the 1 with 400 zeros exceed even a
        // double, so reading has to get past them for the other keys to survive.
        std::ofstream(path) << R"({
            "music": {"type": "int", "value": 1},
            "volume": {"type": "float", "value": 0.25},
            "huge": {"type": "float", "value": 1e300},
            "tiny": {"type": "float", "value": -1e39},
            "nulled": {"type": "float", "value": null},
            "wide": {"type": "int", "value": 4294967296},
            "low": {"type": "int", "value": -2147483649},
            "fraction": {"type": "int", "value": 1.5},
            "edge": {"type": "float", "value": 3.4028234663852886e38},
            "beyond": {"type": "float", "value": 1e400},
            "endless": {"type": "int", "value": -1e400},
            "digits": {"type": "int", "value": 1)" +
                                   std::string(400, '0') + R"(},
            "text": {"type": "string", "value": 1e400},
            "quoted": {"type": "string", "value": "1e400"}
        })";
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("music"), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetFloat("edge"), std::numeric_limits<float>::max());
    EXPECT_EQ(Preferences::GetString("quoted"), "1e400") << "text is never a number";
    for (const char* refused : {"huge", "tiny", "nulled", "wide", "low", "fraction", "beyond",
                                "endless", "digits", "text"}) {
        // The key is searched for with its quotes, so each refused entry must be named in exactly
        // one error line.
        EXPECT_FALSE(Preferences::HasKey(refused)) << refused;
        EXPECT_EQ(log().Count(LogLevel::Error, std::string("'") + refused + "'"), 1) << refused;
    }
    EXPECT_EQ(log().Count(LogLevel::Error, "damaged"), 0) << "the file as a whole is sound";
    EXPECT_TRUE(std::filesystem::exists(path)) << "not moved aside";

    // What is stored and saved now reads back without a complaint.
    log().Clear();
    // JSON has no number for infinity or NaN, so both are refused when set, with one error each,
    // and never reach the file.
    Preferences::SetFloat("inf", std::numeric_limits<float>::infinity());
    Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log().Count(LogLevel::Error, "not a finite number"), 2);
    EXPECT_FALSE(Preferences::HasKey("inf"));
    // 0xE9 followed by a space is not a valid UTF-8 sequence, and 0xFF never occurs in UTF-8. The
    // save has to cope with such bytes; only the presence of the key is checked, not what the
    // bytes became.
    Preferences::SetString("bytes", std::string("caf\xe9 \xff"));  // not UTF-8
    ASSERT_TRUE(Preferences::Save());
    log().Clear();
    Preferences::Reload();
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
    EXPECT_EQ(Preferences::GetInt("music"), 1);
    EXPECT_EQ(Preferences::GetFloat("edge"), std::numeric_limits<float>::max());
    EXPECT_TRUE(Preferences::HasKey("bytes"));
}

TEST_F(PreferencesTest, DamagedFilesOfTheSameSecondAreAllKept) {
    const std::string path = Preferences::FilePath();
    const std::vector<std::string> damages{"{first", "{second", "{third"};
    for (const std::string& damage : damages) {
        { std::ofstream(path) << damage; }
        Preferences::Reload();
    }
    // The contents go into a set because directory order is unspecified. A name made only from the
    // time in seconds would be the same for files damaged in quick succession, and one copy would
    // replace another, so all three texts must still be found.
    std::set<std::string> kept;
    for (auto& e : std::filesystem::directory_iterator(harness().dataDir())) {
        if (e.path().filename().string().find(".damaged-") == std::string::npos) continue;
        std::ifstream in(e.path());
        kept.insert(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    EXPECT_EQ(kept, std::set<std::string>(damages.begin(), damages.end()));
}

// ------------------------------------------------------------ random

TEST(RandomTest, RangesAndDisc) {
    Random::InitState(7);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // Only 0, 1 and 2 may come, while the float range below is allowed to reach its upper end.
        // In 2000 draws, missing one of three values by chance is practically impossible.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound is excluded";
        sawLow |= v == 0;
        sawHighMinusOne |= v == 2;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        Vector2 p = Random::InsideUnitCircle();
        // The small margin allows for rounding in the length of a point near the rim.
        ASSERT_LE(p.Magnitude(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
    // Seeding with the same number restarts the sequence, so the first draw must repeat; the wide
    // range makes a match by chance unlikely.
    Random::InitState(99);
    int a = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a) << "seeded runs repeat";
}

// ------------------------------------------------------------ assets

class AssetsTest : public HarnessTest {
protected:
    void TearDown() override {
        // The catalogue is static and outlives the test, and a registered loader may capture the
        // test's locals by reference, as the counter below is. Clearing it keeps such a loader
        // from being called by a later test.
        Assets::ClearCatalogue();
        HarnessTest::TearDown();
    }
};

TEST_F(AssetsTest, LocationsByLabelAndTypeThenLoadsOnALaterFrame) {
    int loads = 0;
    // The loader counts its own runs. The second asset carries another label and must not turn up
    // among the Json locations.
    Assets::Register<TextAsset>("Assets/Json/Category.json", {"Json"}, [&] {
        ++loads;
        return std::make_shared<TextAsset>(TextAsset{"Category", "[]"});
    });
    Assets::Register<TextAsset>("Assets/Other.txt", {"Other"},
                                [] { return std::make_shared<TextAsset>(); });
    auto locs = Assets::LoadResourceLocationsAsync("Json", typeid(TextAsset));
    EXPECT_FALSE(locs.IsDone());
    Step();
    ASSERT_TRUE(locs.IsDone());
    ASSERT_EQ(locs.Result()->size(), 1u);
    EXPECT_EQ(locs.Result()->front().ToString(), "Assets/Json/Category.json");

    // Both requests are made before the frame that loads them, so the second has to share the
    // first one's load: the loader runs once and both handles give the same pointer.
    auto h = Assets::LoadAssetAsync<TextAsset>(locs.Result()->front());
    auto h2 = Assets::LoadAssetAsync<TextAsset>(locs.Result()->front());
    Step();
    ASSERT_TRUE(h.Succeeded());
    EXPECT_EQ(h.Result()->text, "[]");
    EXPECT_EQ(h.Result(), h2.Result()) << "loaded assets stay loaded and are shared";
    EXPECT_EQ(loads, 1);

    // A handle without a load behind it counts as done, so waiting on it ends at once, but its
    // result is null.
    AssetHandle<TextAsset> empty;
    EXPECT_TRUE(empty.IsDone());
    EXPECT_EQ(empty.Result(), nullptr);
    EXPECT_EQ(Assets::TypeName<TextAsset>(), "engine::TextAsset");
}

TEST_F(AssetsTest, TemplatesLoadAsObjectTemplates) {
    Assets::Register<GameObject>("Assets/GamePrefabs/Thing_0.prefab", {"GamePrefabs"}, [] {
        GameObject& t = GameObject::CreateTemplate("Thing_0");
        // CreateTemplate hands back a reference to an object the engine owns, so the shared_ptr
        // gets a deleter that does nothing; the default one would delete an object it does not
        // own.
        return std::shared_ptr<GameObject>(&t, [](GameObject*) {});
    });
    auto h = Assets::LoadAssetAsync<GameObject>("Assets/GamePrefabs/Thing_0.prefab");
    Step();
    ASSERT_TRUE(h.Succeeded());
    EXPECT_TRUE(h.Result()->isTemplate());
    auto& clone = Instantiate(*h.Result());
    EXPECT_EQ(clone.name(), "Thing_0(Clone)");
    // An unknown name finishes without success, so IsDone alone does not mean that there is a
    // result to use.
    auto missing = Assets::LoadAssetAsync<GameObject>("nope");
    Step();
    EXPECT_TRUE(missing.IsDone());
    EXPECT_FALSE(missing.Succeeded());
}

// ------------------------------------------------------------ animator

class Listener final : public ComponentOf<Listener> {
public:
    std::vector<std::string> heard;
    bool HandleMessage(std::string_view op) override {
        // Each message is copied into a string of its own, as a string_view does not keep its text
        // alive.
        heard.emplace_back(op);
        return true;
    }
};

// Builds a controller in which Click leads to Tap, the bool Hold leads from Idle to Hold while
// true and on to Release once false, and Release and Tap, the two rows whose last flag is true, go
// back to Idle when they end.
std::shared_ptr<AnimatorController> HandLikeController() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    AnimationState idle{"Idle", 0.5f, true};
    AnimationState hold{"Hold", 0.25f, false};
    // The scale shrinks from 1 to 0.8 over the state's full 0.25 s. The second event sits at the
    // very end of that time, so it has to fire even though playback stops there.
    hold.scale = {{0, {1, 1, 1}}, {0.25f, {0.8f, 0.8f, 1}}};
    hold.events = {{0, "OnHoldStart"}, {0.25f, "OnHoldEnd"}};
    AnimationState release{"Release", 0.2f, false};
    AnimationState tap{"Tap", 0.4f, false};
    c->states = {idle, hold, release, tap};
    c->transitions = {{"", "Tap", "Click", "", true, false},
                      {"Idle", "Hold", "", "Hold", true, false},
                      {"Hold", "Release", "", "Hold", false, false},
                      {"Release", "Idle", "", "", true, true},
                      {"Tap", "Idle", "", "", true, true}};
    return c;
}

class AnimatorTest : public HarnessTest {};

TEST_F(AnimatorTest, BoolsTriggersEventsAndReturnToDefault) {
    auto& go = GameObject::Create("Hand");
    // The listener sits on the animator's own object, which is where the events of its states
    // arrive.
    auto& listener = go.AddComponent<Listener>();
    auto& anim = go.AddComponent<Animator>(HandLikeController());
    EXPECT_EQ(anim.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim.GetCurrentStateLength(), 0.5f);
    anim.SetBool("Hold", true);
    Step();
    EXPECT_EQ(anim.currentStateName(), "Hold");
    // 0.4 s runs well past Hold's 0.25 s, so this also shows that each event fires once and that
    // the state neither starts over nor leaves while the bool stays true.
    RunFor(0.4f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"OnHoldStart", "OnHoldEnd"}));
    EXPECT_NEAR(go.transform().localScale().x, 0.8f, 1e-4) << "holds its last pose";
    anim.SetBool("Hold", false);
    Step();
    EXPECT_EQ(anim.currentStateName(), "Release");
    // Release lasts 0.2 s and Tap, further on, 0.4 s; running 0.3 s and 0.5 s leaves room for the
    // way back to Idle.
    RunFor(0.3f);
    EXPECT_EQ(anim.currentStateName(), "Idle") << "back to the default state at the end";
    anim.SetTrigger("Click");
    Step();
    EXPECT_EQ(anim.currentStateName(), "Tap");
    EXPECT_FLOAT_EQ(anim.GetCurrentStateLength(), 0.4f);
    RunFor(0.5f);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    // A state the controller does not have is reported with one error line that names it.
    anim.Play("Nope");
    EXPECT_EQ(log().Count(LogLevel::Error, "Nope"), 1);
}

}  // namespace
