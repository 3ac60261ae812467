// The sound registry: lookups by name and by letter, and the music it
// chooses by itself as the screens change.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "flow/CategoryManager.h"
#include "flow/SoundLoader.h"
#include "harness/Harness.h"
#include "services/PluginManager.h"

using namespace engine;

namespace {

// Checks the sound registry on its own first, with a hand-made set of clips, and then inside a
// small set of scenes. The tests fill the registry's public lists and either run a frame or ask
// for a clip at once, since both make it build its dictionary of names. Wrong requests are judged
// by a null clip together with the number of error lines. The music tests switch between bare
// scenes and read which track is playing and how far it has got.
class SoundLoaderTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The run state is cleared on both sides of a test, so neither an earlier test nor this
        // one can leak into the next.
        flow_test::ResetRunState();
    }
    void TearDown() override {
        flow_test::ResetRunState();
        HarnessTest::TearDown();
    }
    // Fills three parallel lists in which index 0 stands for A: for i = 1 the clips are "B", "B1"
    // and "B2". The named sounds stay empty for the test to set. The reference is valid until the
    // registry's object is destroyed.
    SoundLoader& MakeRegistry() {
        auto& registry = GameObject::Create("Registry").AddComponent<SoundLoader>();
        for (int i = 0; i < SoundLoader::LetterCount; ++i) {
            std::string letter(1, static_cast<char>('A' + i));
            registry.alphabetClips.push_back(flow_test::MakeClip(letter));
            registry.objectClips.push_back(flow_test::MakeClip(letter + "1"));
            registry.boatObjectClips.push_back(flow_test::MakeClip(letter + "2"));
        }
        return registry;
    }
};

TEST_F(SoundLoaderTest, NamedClipsFirstOfADuplicateWinsWithOneErrorLine) {
    SoundLoader& registry = MakeRegistry();
    auto first = flow_test::MakeClip("click-1");
    auto second = flow_test::MakeClip("click-2");
    auto scroll = flow_test::MakeClip("scroll");
    // Set before the first frame, because that is when the names are gathered and the duplicate is
    // reported.
    registry.allSounds = {{"click", first}, {"scroll", scroll}, {"click", second}};
    Step();
    EXPECT_EQ(log().Count(LogLevel::Error, "Duplicate clip name"), 1);
    EXPECT_EQ(registry.GetAudioClip("click"), first);
    EXPECT_EQ(registry.GetAudioClip("scroll"), scroll);
    // Still one line in total: the lookups themselves add no error, not even for the duplicated
    // name.
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
}

// An unknown name gives no clip and one error line naming it, however often
// it is asked for (a game asks for its clips again and again).
TEST_F(SoundLoaderTest, AnUnknownNameGivesNoClipAndOneErrorLineNamingIt) {
    SoundLoader& registry = MakeRegistry();
    registry.allSounds = {{"click", flow_test::MakeClip("click")}};
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(registry.GetAudioClip("Click"), nullptr) << "names are case-sensitive";
        EXPECT_EQ(registry.GetAudioClip("nothing"), nullptr);
    }
    // Six failed lookups of two different names give two lines, one per name.
    EXPECT_EQ(log().Count(LogLevel::Error, "Clip does not exists"), 2);
    EXPECT_EQ(log().Count(LogLevel::Error, "Clip does not exists: \"Click\""), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "Clip does not exists: \"nothing\""), 1);
}

TEST_F(SoundLoaderTest, ANameAskedForBeforeTheFirstFrameIsFound) {
    SoundLoader& registry = MakeRegistry();
    auto click = flow_test::MakeClip("click");
    registry.allSounds = {{"click", click}};
    // Asked for without a frame having run, so the lookup itself has to build the dictionary. The
    // frame afterwards must not report anything.
    EXPECT_EQ(registry.GetAudioClip("click"), click);
    Step();
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// The lists filled later, from clips still loading: at the first frame they
// are ready, or at once when a clip is asked for before.
TEST_F(SoundLoaderTest, AFillStillToComeRunsWhenReadyOrWhenAClipIsAskedFor) {
    auto click = flow_test::MakeClip("click");
    auto letterA = flow_test::MakeClip("A");
    struct Case {
        const char* label;
        bool askFirst;  // ask for a clip before the fill is ready
    };
    for (Case c : {Case{"ready on a later frame", false}, Case{"asked for first", true}}) {
        SCOPED_TRACE(c.label);
        auto& registry = GameObject::Create("Registry").AddComponent<SoundLoader>();
        bool ready = false;
        int fills = 0;
        // Both callbacks hold references to locals of this loop pass, so the registry must be gone
        // before the pass ends.
        registry.FillLater([&ready] { return ready; },
                           [&](SoundLoader& r) {
                               ++fills;
                               // Gives the list its full length with empty places, so that single
                               // letters can be set by index.
                               r.alphabetClips.assign(SoundLoader::LetterCount, nullptr);
                               r.alphabetClips[0] = letterA;
                               r.allSounds = {{"click", click}};
                           });
        RunFor(0.1f);
        EXPECT_EQ(fills, 0) << "not before it is ready";
        EXPECT_TRUE(registry.fillPending());
        // The ready callback still returns false here; asking for a clip runs the fill regardless.
        if (c.askFirst) {
            EXPECT_EQ(registry.GetAudioClip("click"), click) << "the dictionary has the fill";
            EXPECT_EQ(fills, 1);
        }
        ready = true;
        // In the second case the fill has already run, and becoming ready must not start it again.
        Step();
        EXPECT_EQ(fills, 1) << "filled once";
        EXPECT_FALSE(registry.fillPending());
        EXPECT_EQ(registry.GetAudioClip("click"), click);
        EXPECT_EQ(registry.GetAlphabetClip('a'), letterA);
        EXPECT_EQ(log().Count(LogLevel::Error), 0);
        Destroy(registry.gameObject());
        // Lets the destruction take effect before the next pass creates its own registry.
        Step();
    }
}

TEST_F(SoundLoaderTest, LetterIndexOfBothCases) {
    struct Case {
        char c;
        int index;
    };
    // Capitals count from 'A' and other characters from 'a', with no range check: '@' gives 64 -
    // 97 = -33 and '{' gives 123 - 97 = 26. Code that indexes a list with the result has to check
    // it first.
    for (Case c : {Case{'A', 0}, Case{'a', 0}, Case{'M', 12}, Case{'m', 12}, Case{'Z', 25},
                   Case{'z', 25}, Case{'@', '@' - 'a'}, Case{'{', 26}})
        EXPECT_EQ(SoundLoader::LetterIndex(c.c), c.index) << c.c;
}

TEST_F(SoundLoaderTest, LetterAndObjectClipsByLetter) {
    SoundLoader& registry = MakeRegistry();
    EXPECT_EQ(registry.GetAlphabetClip('m'), registry.alphabetClips[12]);
    EXPECT_EQ(registry.GetAlphabetClip('M'), registry.alphabetClips[12]);
    // Variant 1 reads the object list and variant 2 the boat list, both at the letter's index.
    EXPECT_EQ(registry.GetObjectClip('b', 1), registry.objectClips[1]);
    EXPECT_EQ(registry.GetObjectClip('B', 2), registry.boatObjectClips[1]);
    EXPECT_EQ(registry.GetObjectClip('z', 2), registry.boatObjectClips[25]);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SoundLoaderTest, BadLettersAndVariantsGiveNoClipAndAnErrorLine) {
    SoundLoader& registry = MakeRegistry();
    EXPECT_EQ(registry.GetObjectClip('B', 3), nullptr);
    EXPECT_EQ(registry.GetObjectClip('B', 0), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "No object clip found"), 2);
    EXPECT_EQ(registry.GetAlphabetClip('7'), nullptr);
    // '[' follows 'Z' and gives 91 - 97 = -6, which must be refused and not used as an index.
    EXPECT_EQ(registry.GetObjectClip('[', 1), nullptr);
    // Leaves indices 0 to 2, so 'd' with index 3 is a proper letter that lies just past the end.
    registry.alphabetClips.resize(3);
    EXPECT_EQ(registry.GetAlphabetClip('d'), nullptr) << "a short list has no clip for it";
    // Two wrong variants, two characters that are not letters and one short list make five.
    EXPECT_EQ(log().Count(LogLevel::Error), 5);
}

TEST_F(SoundLoaderTest, TheFirstRegistryStaysTheInstance) {
    SoundLoader& first = MakeRegistry();
    MakeRegistry();
    EXPECT_EQ(SoundLoader::Instance(), &first);
    Destroy(first.gameObject());
    Step();
    // The second registry is still alive at this point, yet it does not become the instance.
    EXPECT_EQ(SoundLoader::Instance(), nullptr) << "a later registry never takes over";
}

TEST_F(SoundLoaderTest, GameScreenTrackOfEveryLetter) {
    // The tracks repeat every five letters and skip 4, which the menu uses: E gets 5, F starts
    // again at 0, and Z, at i = 25, gets 0. Five different values in a cycle also ensure that
    // neighbouring letters never share a track.
    const int expected[5] = {0, 1, 2, 3, 5};
    for (int i = 0; i < 26; ++i) {
        std::string letter(1, static_cast<char>('A' + i));
        EXPECT_EQ(SoundLoader::GameScreenTrack(letter), expected[i % 5]) << letter;
        if (i > 0) {
            std::string before(1, static_cast<char>('A' + i - 1));
            EXPECT_NE(SoundLoader::GameScreenTrack(letter), SoundLoader::GameScreenTrack(before));
        }
    }
    // Anything but a single capital letter gives -1, including the lower-case "a".
    for (const char* other : {"", "a", "AB", "1", "["})
        EXPECT_EQ(SoundLoader::GameScreenTrack(other), -1) << other;
}

// ------------------------------------------------------------ music across screens

class MusicTest : public SoundLoaderTest {
protected:
    void SetUp() override {
        SoundLoaderTest::SetUp();
        // The services, among them the music player, are built by scene 0 alone and have to
        // survive the later switches.
        SceneManager::RegisterScene(0, "Scene0_Splash", [] { flow_test::BuildServices(); });
        SceneManager::RegisterScene(1, "Scene1_MainScreen", [] { GameObject::Create("Main"); });
        SceneManager::RegisterScene(2, "Scene2_SelectionScreen",
                                    [] { GameObject::Create("Selection"); });
        SceneManager::RegisterScene(3, "Scene3_GameScreen", [] { GameObject::Create("Game"); });
        SceneManager::RegisterScene(4, "Scene4_Other", [] { GameObject::Create("Other"); });
        SceneManager::LoadScene(0);
        RunFor(0.1f);
    }
    // Goes to the scene and returns the music playing there.
    std::string Enter(int scene, const std::string& letter = "") {
        // Stored before the switch, because the track is chosen when the scene changes. Without a
        // letter the earlier choice stays.
        if (!letter.empty()) CategoryManager::SelectedCategory = letter;
        SceneManager::LoadSceneAsync(scene);
        // Gives the asynchronous load the frames it needs to finish.
        RunFor(0.1f);
        auto music = flow_test::CurrentMusic();
        return music ? music->name() : "";
    }
    AudioSource* MusicPlayer() {
        // The music plays on the first audio source of the services object, so the order of its
        // components matters here.
        return PluginManager::Instance()->gameObject().GetComponents<AudioSource>().front();
    }
};

TEST_F(MusicTest, MainAndSelectionShareTheMenuTrackWhichPlaysOn) {
    EXPECT_EQ(Enter(1), "music_4");
    RunFor(0.5f);
    float playedFor = MusicPlayer()->time();
    EXPECT_EQ(Enter(2), "music_4");
    EXPECT_EQ(Enter(1), "music_4");
    // Starting the track again would have put the time back to 0, below the value noted earlier.
    EXPECT_GT(MusicPlayer()->time(), playedFor) << "the menu track was not started again";
}

TEST_F(MusicTest, GameScreenTracksFollowTheLetterAndTheMenuTrackStartsAnewAfter) {
    EXPECT_EQ(Enter(1), "music_4");
    // E has index 4 and so track 5, while F and G begin the next round with 0 and 1.
    EXPECT_EQ(Enter(3, "E"), "music_5");
    EXPECT_EQ(Enter(3, "F"), "music_0");
    EXPECT_EQ(Enter(3, "G"), "music_1");
    RunFor(0.5f);
    EXPECT_EQ(Enter(2), "music_4");
    // Enter runs 0.1 seconds, so a track started anew is still far below the half second that the
    // game's track had played.
    EXPECT_LT(MusicPlayer()->time(), 0.5f) << "the menu track started from its beginning";
}

TEST_F(MusicTest, OtherScenesAndUnusableLettersLeaveTheMusicAlone) {
    EXPECT_EQ(Enter(3, "C"), "music_2");
    // "c" and "CD" have no track of their own, and the one playing goes on without an error line.
    EXPECT_EQ(Enter(3, "c"), "music_2");
    EXPECT_EQ(Enter(3, "CD"), "music_2");
    EXPECT_EQ(Enter(4), "music_2");
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
