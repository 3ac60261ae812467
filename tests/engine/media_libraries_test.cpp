// The media libraries opened at run time: FFmpeg is opened by the versions
// of the headers built against and fills its whole table; a library that
// cannot be opened is reported once and sound and video go without it; users
// on other threads wait for a load held back until it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/TestHooks.h"
#include "engine/media/VideoPlayer.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

class MediaLibrariesTest : public HarnessTest {
protected:
    void TearDown() override {
        hooks::ReloadFFmpeg({});  // the next test loads the real libraries again
        HarnessTest::TearDown();
    }
};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += n + " ";
    return out;
}

TEST_F(MediaLibrariesTest, FFmpegIsOpenedByItsMajorVersionsAndFillsTheWholeTable) {
    const std::vector<std::string> files = hooks::FFmpegLibraryFiles();
    ASSERT_EQ(files.size(), 4u) << Joined(files);
    const std::regex soname(R"(lib(avutil|swscale|avcodec|avformat)\.so\.[0-9]+)");
    for (const std::string& f : files) EXPECT_TRUE(std::regex_match(f, soname)) << f;
    EXPECT_EQ(files.front().rfind("libavutil.so.", 0), 0u) << "what the others need opens first";

    const std::vector<std::string> missing = hooks::MissingFFmpegFunctions();
    EXPECT_TRUE(missing.empty()) << "unresolved: " << Joined(missing);
    EXPECT_TRUE(hooks::FFmpegLoaded());
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(MediaLibrariesTest, AMissingLibraryIsReportedOnceAndSoundAndVideoGoWithout) {
    hooks::ReloadFFmpeg({"libavutil.so.0.not-there"});
    const std::string wav = harness().dataDir() + "/tone.wav";
    testing_harness::WriteWav(wav, testing_harness::Tone(800, 1, 8000), 1, 8000);

    EXPECT_EQ(AudioClip::LoadFromFile(wav), nullptr);
    EXPECT_EQ(AudioClip::LoadFromFile(wav), nullptr);
    int ends = 0;
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened in the background" : "opened at Play");
        auto& player = GameObject::Create("Screen").AddComponent<VideoPlayer>();
        player.playOnAwake = false;
        player.openInBackground = background;
        player.SetUrl(wav);
        player.loopPointReached.Subscribe([&ends](VideoPlayer&) { ++ends; });
        const int before = ends;
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return ends == before + 1; }, 1.0f)) << "the end still comes";
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.texture(), nullptr);
    }
    EXPECT_EQ(log().Count(LogLevel::Error, "FFmpeg could not be loaded"), 1) << "said once";
    EXPECT_EQ(log().Count(LogLevel::Error, "libavutil.so.0.not-there"), 1) << "names the file";
    EXPECT_EQ(log().Count(LogLevel::Error, "FFmpeg is not available"), 4)
        << "each clip and each player says why it cannot";
    EXPECT_EQ(hooks::WaitForFFmpeg(), nullptr);
    EXPECT_FALSE(hooks::MissingFFmpegFunctions().empty());
    EXPECT_FALSE(hooks::FFmpegLoaded());
}

TEST_F(MediaLibrariesTest, UsersOnOtherThreadsWaitForAHeldLoadAndGetItsTable) {
    hooks::ReloadFFmpeg({});
    hooks::HoldFFmpegLoad();
    std::vector<const void*> tables(4, nullptr);
    std::vector<std::thread> users;
    for (size_t i = 0; i < tables.size(); ++i)
        users.emplace_back([&tables, i] { tables[i] = hooks::WaitForFFmpeg(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(hooks::FFmpegLoaded()) << "a held user loaded FFmpeg itself";
    hooks::StartFFmpegLoad();
    for (std::thread& t : users) t.join();
    for (const void* table : tables) {
        EXPECT_NE(table, nullptr);
        EXPECT_EQ(table, tables.front()) << "one table for every user";
    }
    EXPECT_TRUE(hooks::FFmpegLoaded());
}

TEST_F(MediaLibrariesTest, TheThreadHoldingTheLoadBackLoadsWhenItNeedsItFirst) {
    // The run loop's own thread, needing a clip during its first frame,
    // must not wait for a start that only it would make.
    hooks::ReloadFFmpeg({});
    hooks::HoldFFmpegLoad();
    EXPECT_NE(hooks::WaitForFFmpeg(), nullptr);
    EXPECT_TRUE(hooks::MissingFFmpegFunctions().empty());
}

}  // namespace
