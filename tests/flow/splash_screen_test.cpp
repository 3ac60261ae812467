// The splash screen: the video plays once and the splash switches to the
// main screen exactly once at its end; a video that cannot play moves on at
// once after one error line; where no video plays, the title animation is
// drawn live for its length instead; a start on a letter skips to the game
// screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FlowWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "flow/CategoryManager.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "flow/SplashScreenHandler.h"
#include "flow/SplashTitle.h"
#include "harness/Harness.h"
#include "services/PluginManager.h"

using namespace engine;

namespace {

// A 0.5 s video made once for the suite with the ffmpeg command.
const std::string& MadeVideo(std::string& whyNot) {
    // Statics keep the result for the whole process, so the returned reference stays valid. The
    // path is empty only when the ffmpeg command is absent; a failed encode sets both path and
    // problem, so a test must check whyNot before using the path.
    static std::string path, problem;
    static bool made = false;
    if (!made) {
        // Set before the attempt, so a failure is remembered too and later tests skip with the
        // same reason instead of running ffmpeg again.
        made = true;
        if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
            problem = "needs the ffmpeg command (Debian package ffmpeg) to make a test video";
        } else {
            path = (std::filesystem::temp_directory_path() /
                    ("alphabet-splash-" + std::to_string(::getpid()) + ".mp4"))
                       .string();
            // At 30 frames a second, 0.5 s makes 15 frames. The time limits in the tests below are
            // worked out from this length, so change them together.
            std::string cmd =
                "ffmpeg -hide_banner -loglevel error -y -f lavfi "
                "-i testsrc=size=64x36:rate=30 -t 0.5 -pix_fmt yuv420p '" +
                path + "'";
            if (std::system(cmd.c_str()) != 0) problem = "ffmpeg could not encode a test video";
        }
    }
    whyNot = problem;
    return path;
}

// SetUp registers scene builders under indices 0, 1 and 3, and a test starts the flow by loading
// scene 0. Changes of the active scene are noted in entered, from which the tests tell how often
// and when a screen was reached.
class SplashTest : public testing_harness::HarnessTest {
protected:
    static void TearDownTestSuite() {
        std::string whyNot;
        const std::string& video = MadeVideo(whyNot);
        std::error_code ec;
        // UnplayableSplashTest inherits this teardown, so it can run twice in one process; the
        // error_code overload does not throw when the file cannot be removed.
        if (!video.empty()) std::filesystem::remove(video, ec);
    }
    void SetUp() override {
        HarnessTest::SetUp();
        flow_test::ResetRunState();
        // copy_file and ofstream do not create folders, so without this a test could not place a
        // video at VideoPath.
        std::filesystem::create_directories(Application::streamingAssetsPath());
        SceneManager::RegisterScene(0, "Scene0_Splash", [] {
            flow_test::BuildServices();
            GameObject& camera = GameObject::Create("Main Camera");
            camera.AddComponent<VideoPlayer>();
            GameObject::Create("Splash").AddComponent<SplashScreenHandler>().mainCamera = &camera;
        });
        SceneManager::RegisterScene(1, "Scene1_MainScreen", [] { GameObject::Create("Main"); });
        SceneManager::RegisterScene(3, "Scene3_GameScreen", [] {
            GameObject::Create("GameScreen").AddComponent<GameScreenHandler>();
        });
        SceneManager::activeSceneChanged().Subscribe([this](Scene, Scene next) {
            entered.push_back({next.name, Time::time()});
        });
    }
    void TearDown() override {
        // Done while the engine still exists, since the base TearDown destroys it.
        flow_test::ResetRunState();
        HarnessTest::TearDown();
    }
    std::string VideoPath() const {
        return Application::streamingAssetsPath() + "/" +
               std::string(SplashScreenHandler::VideoFile);
    }
    int TimesEntered(const std::string& name) const {
        int n = 0;
        for (const auto& e : entered) n += e.first == name;
        return n;
    }
    // Scene name and game time of each switch, oldest first. Each test boots a fresh engine, so
    // the times can be compared with lengths counted from its start.
    std::vector<std::pair<std::string, float>> entered;
};

TEST_F(SplashTest, ThePlayedVideoLeadsToTheMainScreenOnceAtItsEnd) {
    std::string whyNot;
    const std::string& video = MadeVideo(whyNot);
    if (!whyNot.empty()) GTEST_SKIP() << whyNot;
    std::filesystem::copy_file(video, VideoPath());

    SceneManager::LoadScene(0);
    RunFor(0.3f);
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 0) << "not before the video's end";
    auto* player = GameObject::Find("Main Camera")->GetComponent<VideoPlayer>();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isLooping);

    // Stops at the first entry; the 3 s after it leave time for a second switch to show up in the
    // count.
    ASSERT_TRUE(RunUntil([&] { return TimesEntered("Scene1_MainScreen") == 1; }, 3.0f));
    RunFor(3.0f);
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 1);
    // 0.5 s of video from the first frame on (the open in the background
    // takes none of it), then the 0.5 s of the closing transition.
    EXPECT_GE(entered.back().second, 0.5f + 0.5f);
    // Three frames of slack are 3/60 = 0.05 s, so the switch must fall between 1.0 s and 1.05 s.
    EXPECT_LE(entered.back().second, 0.5f + 0.5f + 3 * testing_harness::Harness::FrameSeconds);
    EXPECT_FALSE(PluginManager::Instance()->IsTouchEnabled()) << "the switch revealed the screen";
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SplashTest, TheBackdropStandsInUntilTheVideoShowsItsFirstFrame) {
    std::string whyNot;
    const std::string& video = MadeVideo(whyNot);
    if (!whyNot.empty()) GTEST_SKIP() << whyNot;
    std::filesystem::copy_file(video, VideoPath());
    Ref<GameObject> backdrop;
    // Registers index 0 again before it is loaded, because the fixture's splash has no backdrop.
    // The Ref is captured by reference and filled when the builder runs, so it is empty until
    // then.
    SceneManager::RegisterScene(0, "Scene0_Splash", [&backdrop] {
        flow_test::BuildServices();
        GameObject& camera = GameObject::Create("Main Camera");
        camera.AddComponent<VideoPlayer>();
        auto& handler = GameObject::Create("Splash").AddComponent<SplashScreenHandler>();
        handler.mainCamera = &camera;
        backdrop = &GameObject::Create("Backdrop");
        handler.backdrop = backdrop;
    });

    SceneManager::LoadScene(0);
    Step();
    VideoPlayer* player = GameObject::Find("Main Camera")->GetComponent<VideoPlayer>();
    ASSERT_TRUE(player->openInBackground) << "the first frames do not wait for the video";
    ASSERT_TRUE(backdrop);
    bool hidden = false;
    // Twenty frames are about 0.33 s, shorter than the 0.5 s video, so it must still be playing on
    // each pass and the main screen not yet reached afterwards.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(player->isPlaying());
        // Latches on the first frame that finds the backdrop inactive. From then on the next check
        // expects inactive, so a backdrop that came back would compare true with false and fail.
        if (!backdrop->activeSelf()) hidden = true;
        EXPECT_EQ(backdrop->activeSelf(), !hidden) << "shown again";
        if (hidden) {
            EXPECT_GT(player->framesShown(), 0) << "hidden before the video showed";
        }
        Step();
    }
    EXPECT_TRUE(hidden) << "still shown once the video plays";
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 0);
}

// The parameter tells whether a file exists at VideoPath: true writes one that is not a video,
// false leaves none.
class UnplayableSplashTest : public SplashTest, public testing::WithParamInterface<bool> {};

TEST_P(UnplayableSplashTest, MovesOnAtOnceAfterOneErrorLine) {
    const bool fileExists = GetParam();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the scene loads.
    if (fileExists) std::ofstream(VideoPath()) << "these bytes are no video";

    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return TimesEntered("Scene1_MainScreen") == 1; }, 2.0f));
    RunFor(3.0f);
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 1);
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    // Read with the total above: one error in all and one naming the video file, so they are the
    // same line.
    EXPECT_EQ(log().Count(LogLevel::Error, "SplashScreenVideo.mp4"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableSplashTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Damaged" : "Missing"; });

TEST_F(SplashTest, WithoutVideoTheTitleIsDrawnLiveForItsLengthOverTheBackdrop) {
    Ref<GameObject> backdrop;
    SceneManager::RegisterScene(0, "Scene0_Splash", [&backdrop] {
        flow_test::BuildServices();
        GameObject& camera = GameObject::Create("Main Camera");
        camera.AddComponent<Camera>();
        camera.AddComponent<VideoPlayer>();
        auto& handler = GameObject::Create("Splash").AddComponent<SplashScreenHandler>();
        handler.mainCamera = &camera;
        backdrop = &GameObject::Create("Backdrop");
        handler.backdrop = backdrop;
        handler.drawsTitleLive = true;
    });

    SceneManager::LoadScene(0);
    Step();
    GameObject* title = GameObject::Find("Splash Title");
    ASSERT_TRUE(title) << "the title animation was not built";
    GameObject* letter = GameObject::Find("LetterA");
    ASSERT_TRUE(letter);
    EXPECT_GT(letter->transform().position().y, 7.2f) << "the letter starts above the view";
    EXPECT_FLOAT_EQ(GameObject::Find("Main Camera")->GetComponent<Camera>()->aspect(),
                    SplashTitle::Aspect)
        << "framed as the video is shown, whatever the screen's shape";

    RunFor(1.0f);
    // The first letter has dropped and bounced to its place by 0.75 s.
    EXPECT_NEAR(letter->transform().position().y, 1.2f, 1e-3f);
    EXPECT_TRUE(backdrop->activeSelf()) << "the live title is drawn over the backdrop";
    EXPECT_FALSE(GameObject::Find("Main Camera")->GetComponent<VideoPlayer>()->isPlaying());

    // With the single Step and the 1.0 s already run, this brings the clock to about two frames
    // before SplashTitle::Seconds, the latest point at which the main screen must still be
    // unreached.
    RunFor(SplashTitle::Seconds - 1.0f - 3 * testing_harness::Harness::FrameSeconds);
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 0) << "not before the title has played out";
    ASSERT_TRUE(RunUntil([&] { return TimesEntered("Scene1_MainScreen") == 1; }, 3.0f));
    RunFor(3.0f);
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 1);
    // The title's length, then the 0.5 s of the closing transition.
    EXPECT_GE(entered.back().second, SplashTitle::Seconds + 0.5f);
    EXPECT_LE(entered.back().second,
              SplashTitle::Seconds + 0.5f + 3 * testing_harness::Harness::FrameSeconds);
    // No file is placed at VideoPath here, and the Missing case expects an error for that, so a
    // count of zero shows that playing was not tried.
    EXPECT_EQ(log().Count(LogLevel::Error), 0) << "no video was opened";
}

TEST_F(SplashTest, AStartLetterSkipsStraightToTheGameScreen) {
    flow_test::RegisterSequenceTemplates();
    flow_test::fixture().completeAfter = -1.0f;
    // Given in lower case on purpose: the checks below expect the capital "Q" both as the category
    // and in the played record.
    FlowStartOptions::startLetter = "q";
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return !flow_test::record().played.empty(); }, 5.0f));
    EXPECT_EQ(CategoryManager::SelectedCategory, "Q");
    EXPECT_EQ(flow_test::record().played.front().letter, "Q");
    EXPECT_EQ(TimesEntered("Scene1_MainScreen"), 0);
    EXPECT_EQ(TimesEntered("Scene3_GameScreen"), 1);
    EXPECT_FALSE(GameObject::Find("Main Camera")) << "the splash scene is gone";
    EXPECT_EQ(log().Count(LogLevel::Error), 0) << "no video was opened";
}

}  // namespace
