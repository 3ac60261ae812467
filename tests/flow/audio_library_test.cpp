// The audio manifest and the decoded clip library that fills the sound
// registry and the "Audios" assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/audio/AudioLibrary.h"
#include "content/audio/AudioManifest.h"
#include "content/audio/SoundRegistry.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "flow/SoundLoader.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using content::AudioLibrary;
using content::AudioManifest;
using content::ClipKind;

namespace {

// Covers what the parser derives as well as what it copies. A letter clip takes its letter from
// its name, "B", and a music clip its track, so "music_4" gives 4. An unknown key such as "extra"
// and an absent duration are accepted without a problem being noted.
TEST(AudioManifestTest, ReadsEachKind) {
    std::string error;
    auto m = AudioManifest::Parse(R"([
        {"name": "B", "file": "letters/B.ogg", "kind": "letter", "duration": 0.61},
        {"name": "bear", "file": "words/bear.ogg", "kind": "word", "duration": 0.7,
         "letter": "B", "set": 2, "extra": [1, 2]},
        {"name": "click", "file": "effects/click.ogg", "kind": "effect", "duration": 0.1},
        {"name": "tracing_instruction", "file": "instructions/t.ogg", "kind": "instruction"},
        {"name": "music_4", "file": "music/music_4.ogg", "kind": "music", "duration": 76.8,
         "loop": true}
    ])",
                                  error);
    ASSERT_TRUE(m) << error;
    EXPECT_TRUE(m->problems.empty());
    ASSERT_EQ(m->entries.size(), 5u);
    EXPECT_EQ(m->entries[0].kind, ClipKind::Letter);
    EXPECT_EQ(m->entries[0].letter, 'B');
    EXPECT_DOUBLE_EQ(m->entries[0].duration, 0.61);
    EXPECT_EQ(m->entries[1].kind, ClipKind::Word);
    EXPECT_EQ(m->entries[1].letter, 'B');
    EXPECT_EQ(m->entries[1].set, 2);
    EXPECT_EQ(m->entries[2].kind, ClipKind::Effect);
    EXPECT_EQ(m->entries[3].kind, ClipKind::Instruction);
    EXPECT_EQ(m->entries[4].kind, ClipKind::Music);
    EXPECT_EQ(m->entries[4].track, 4);
}

// Each bad entry is parsed together with a good one after it. The parse must still succeed, keep
// just the good entry and note one problem whose text contains the expected cause.
TEST(AudioManifestTest, UnusableEntriesAreLeftOutWithTheirCause) {
    struct Case {
        const char* entry;
        const char* cause;
    };
    // The first five paths are refused for their form alone: a parent step, an absolute path, a
    // dot segment, a backslash (the doubled one is JSON's escape) and an empty segment. A word
    // needs both a letter and a set of 1 or 2, and a letter clip's name must be a letter.
    const Case cases[] = {
        {R"({"name": "x", "file": "../secret.ogg", "kind": "effect"})", "leaves the audio folder"},
        {R"({"name": "x", "file": "/etc/passwd", "kind": "effect"})", "leaves the audio folder"},
        {R"({"name": "x", "file": "a/./b.ogg", "kind": "effect"})", "leaves the audio folder"},
        {R"({"name": "x", "file": "a\\b.ogg", "kind": "effect"})", "leaves the audio folder"},
        {R"({"name": "x", "file": "a//b.ogg", "kind": "effect"})", "leaves the audio folder"},
        {R"({"name": "x", "file": "x.ogg", "kind": "noise"})", "unknown kind"},
        {R"({"name": "x", "kind": "effect"})", "no file"},
        {R"({"file": "x.ogg", "kind": "effect"})", "no name"},
        {R"({"name": "x", "file": "x.ogg", "kind": "effect", "duration": -1})", "duration"},
        {R"({"name": "x", "file": "x.ogg", "kind": "word", "letter": "B"})", "set is not 1 or 2"},
        {R"({"name": "x", "file": "x.ogg", "kind": "word", "letter": "B", "set": 3})",
         "set is not"},
        {R"({"name": "x", "file": "x.ogg", "kind": "word", "set": 1})", "no letter"},
        {R"({"name": "7", "file": "x.ogg", "kind": "letter"})", "no letter"},
        {R"({"name": "theme", "file": "x.ogg", "kind": "music"})", "music_<number>"},
        {R"("just text")", "not an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto m = AudioManifest::Parse(
            std::string("[") + c.entry + R"(, {"name": "ok", "file": "ok.ogg", "kind": "effect"}])",
            error);
        ASSERT_TRUE(m) << c.entry;
        ASSERT_EQ(m->entries.size(), 1u) << c.entry;
        EXPECT_EQ(m->entries[0].name, "ok");
        ASSERT_EQ(m->problems.size(), 1u) << c.entry;
        // Only a fragment of the message is compared, so the rest of its wording may change
        // freely.
        EXPECT_NE(m->problems[0].find(c.cause), std::string::npos) << m->problems[0];
    }
}

// Here the whole parse fails, unlike a bad entry inside an array: empty text, a cut-off object, a
// complete object and a plain number each give no manifest and a filled error.
TEST(AudioManifestTest, ATextThatIsNoArrayIsRefused) {
    for (const char* text : {"", "{", R"({"name": "x"})", "42"}) {
        std::string error;
        EXPECT_FALSE(AudioManifest::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// ------------------------------------------------------------ decoded library

class AudioLibraryTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        folder = harness().dataDir() + "/audio";
        std::filesystem::create_directories(folder);
    }
    // RegisterAssets adds to the catalogue that tests share, so it is emptied here to keep one
    // test's clips out of the next.
    void TearDown() override {
        Assets::ClearCatalogue();
        HarnessTest::TearDown();
    }
    // Writes a mono tone at 8000 Hz, making subfolders as needed: 0.2 seconds gives 1600 samples.
    void Clip(const std::string& file, float seconds) {
        std::filesystem::create_directories(
            std::filesystem::path(folder + "/" + file).parent_path());
        const int rate = 8000;
        testing_harness::WriteWav(folder + "/" + file,
                                  testing_harness::Tone(static_cast<int>(seconds * rate), 1, rate),
                                  1, rate);
    }
    // Replaces any earlier manifest; the temporary stream closes with the statement, so the text
    // can be loaded right after.
    void Manifest(const std::string& text) { std::ofstream(folder + "/manifest.json") << text; }
    std::string folder;
};

// The manifest lists music_4 before music_0 and leaves most letters out, so the lists come out
// right only if clips are placed by letter, set and track rather than in order of appearance.
TEST_F(AudioLibraryTest, FillsTheRegistryListsByLetterSetAndTrack) {
    Clip("letters/A.wav", 0.2f);
    Clip("letters/Z.wav", 0.3f);
    Clip("words/ant.wav", 0.2f);
    Clip("words/apple.wav", 0.2f);
    Clip("effects/click.wav", 0.1f);
    Clip("instructions/t.wav", 0.4f);
    Clip("music/music_4.wav", 1.0f);
    Clip("music/music_0.wav", 1.0f);
    Manifest(R"([
        {"name": "A", "file": "letters/A.wav", "kind": "letter", "duration": 0.2},
        {"name": "Z", "file": "letters/Z.wav", "kind": "letter", "duration": 0.3},
        {"name": "apple", "file": "words/apple.wav", "kind": "word", "letter": "A", "set": 1},
        {"name": "ant", "file": "words/ant.wav", "kind": "word", "letter": "A", "set": 2},
        {"name": "click", "file": "effects/click.wav", "kind": "effect"},
        {"name": "tracing_instruction", "file": "instructions/t.wav", "kind": "instruction"},
        {"name": "music_4", "file": "music/music_4.wav", "kind": "music"},
        {"name": "music_0", "file": "music/music_0.wav", "kind": "music"}
    ])");
    auto library = AudioLibrary::Load(folder);
    ASSERT_EQ(library->clips().size(), 8u);
    EXPECT_NEAR(library->Find("Z")->length(), 0.3f, 1e-3f) << "decoded from the real file";

    auto& registry = GameObject::Create("Registry").AddComponent<SoundLoader>();
    library->Fill(registry);
    // The list has one place per letter, indexed from A: A is 0, B is 1 and Z is 25, whether or
    // not a clip exists.
    ASSERT_EQ(registry.alphabetClips.size(), 26u);
    EXPECT_EQ(registry.alphabetClips[0], library->Find("A"));
    EXPECT_EQ(registry.alphabetClips[25], library->Find("Z"));
    EXPECT_EQ(registry.alphabetClips[1], nullptr) << "a letter without a clip stays empty";
    // Lookup takes either case of the letter, and sets count from 1.
    EXPECT_EQ(registry.GetObjectClip('a', 1), library->Find("apple"));
    EXPECT_EQ(registry.GetObjectClip('A', 2), library->Find("ant"));
    // All six tracks have a place although only two were supplied, so an index means the same
    // track whatever the folder holds.
    ASSERT_EQ(registry.backgroundMusics.size(), 6u);
    EXPECT_EQ(registry.backgroundMusics[4], library->Find("music_4"));
    EXPECT_EQ(registry.backgroundMusics[0], library->Find("music_0"));
    EXPECT_EQ(registry.GetAudioClip("click"), library->Find("click"));
    EXPECT_EQ(registry.GetAudioClip("tracing_instruction"), library->Find("tracing_instruction"));
    // Letters and tracks that the manifest does not mention are gaps, not errors.
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// Follows a clip from the manifest to the asset catalogue: the label "Audios" finds its location,
// whose address is "Assets/Audio/" plus the manifest's file path, and loading that address gives
// the library's own clip.
TEST_F(AudioLibraryTest, ClipsBecomeAudiosAssetsByFile) {
    Clip("effects/click.wav", 0.1f);
    Manifest(R"([{"name": "click", "file": "effects/click.wav", "kind": "effect"}])");
    auto library = AudioLibrary::Load(folder);
    library->RegisterAssets();
    library->RegisterAssets();  // a second registration leaves the first alone

    auto locations = Assets::LoadResourceLocationsAsync("Audios", typeid(AudioClip));
    // The request is asynchronous, so a frame has to pass before its result is read; the load
    // below needs the same.
    Step();
    ASSERT_TRUE(locations.Succeeded());
    // One location after two registrations shows that the repeat added no duplicate.
    ASSERT_EQ(locations.Result()->size(), 1u);
    EXPECT_EQ(locations.Result()->front().ToString(), "Assets/Audio/effects/click.wav");
    auto load = Assets::LoadAssetAsync<AudioClip>(locations.Result()->front());
    Step();
    ASSERT_TRUE(load.Succeeded());
    EXPECT_EQ(load.Result(), library->Find("click")) << "the registry and the asset share the clip";
}

TEST_F(AudioLibraryTest, MissingPiecesAreReportedAndTheRestIsKept) {
    Clip("effects/click.wav", 0.1f);
    // Clip has already made the effects folder, which this stream needs in order to create its
    // file.
    std::ofstream(folder + "/effects/broken.wav") << "not a sound";
    Manifest(R"([
        {"name": "click", "file": "effects/click.wav", "kind": "effect"},
        {"name": "gone", "file": "effects/gone.wav", "kind": "effect"},
        {"name": "broken", "file": "effects/broken.wav", "kind": "effect"},
        {"name": "sneaky", "file": "../../outside.wav", "kind": "effect"}
    ])");
    auto library = AudioLibrary::Load(folder);
    ASSERT_EQ(library->clips().size(), 1u);
    EXPECT_NE(library->Find("click"), nullptr);
    // One line for each unusable entry: a file that does not exist, one that cannot be decoded and
    // a path that leaves the folder. The good clip adds none.
    EXPECT_EQ(log().Count(LogLevel::Error), 3);
    EXPECT_EQ(log().Count(LogLevel::Error, "sneaky"), 1);
}

TEST_F(AudioLibraryTest, AMissingOrDamagedManifestGivesASilentGameAndOneErrorLine) {
    // The cast gives the list a single element type, const char*; a bare nullptr beside string
    // literals would not compile. Null stands for no manifest at all, the others for cut-off JSON
    // and for an object where an array is expected.
    for (const char* text : {static_cast<const char*>(nullptr), "[{", "{}"}) {
        // Removing a file that is not there is harmless, so this also works on the first pass.
        std::filesystem::remove(folder + "/manifest.json");
        if (text) Manifest(text);
        // Cleared on each pass, so the counts below belong to one manifest only.
        log().Clear();
        // Load still returns a library, just an empty one, so callers get an object to use even
        // when the manifest fails.
        auto library = AudioLibrary::Load(folder);
        EXPECT_TRUE(library->clips().empty());
        EXPECT_EQ(log().Count(LogLevel::Error, "Audio manifest"), 1) << (text ? text : "missing");
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
    }
}

TEST_F(AudioLibraryTest, TheRegistryObjectIsMadeOnceAndSurvivesSceneLoads) {
    Clip("effects/scroll.wav", 0.1f);
    Manifest(R"([{"name": "scroll", "file": "effects/scroll.wav", "kind": "effect"}])");
    auto library = AudioLibrary::Load(folder);
    // The builder runs on every entry to scene 0, so the second load below asks for the registry
    // again. The lambda shares ownership of the library, keeping it alive for that call.
    SceneManager::RegisterScene(0, "Scene0_Splash",
                                [library] { content::BuildSoundRegistry(library); });
    SceneManager::RegisterScene(1, "Scene1_MainScreen", [] {});
    SceneManager::LoadScene(0);
    Step();
    SoundLoader* registry = SoundLoader::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetAudioClip("scroll"), library->Find("scroll"));
    SceneManager::LoadScene(1);
    Step();
    SceneManager::LoadScene(0);
    Step();
    // The same pointer shows that the first registry outlived both scene changes, and the count of
    // one that the second build added no other.
    EXPECT_EQ(SoundLoader::Instance(), registry);
    EXPECT_EQ(GameObject::FindObjectsOfType<SoundLoader>().size(), 1u);
}

}  // namespace
