/*
 * Boots an engine in the constructor and takes it down in the destructor, giving each run its own
 * data folder, a fixed random seed and a fresh log. Paths, platform and link opener are set before
 * Boot(), and the modules are added after it. The run methods all go through Step(), which ticks
 * one fixed frame, so game time depends on the frames run and not on the wall clock. The settings
 * are shared by the whole process, so only one Harness should live at a time.
 */
#include "harness/Harness.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputModule.h"
#include "engine/media/AudioModule.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace testing_harness {

Harness::Harness() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "alphabet-test-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    _dataDir = made ? made : pattern;
    engine::Application::SetPersistentDataPath(_dataDir);
    engine::Application::SetStreamingAssetsPath(_dataDir + "/StreamingAssets");
    engine::Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    engine::Application::SetUrlOpener([this](const std::string& url) {
        _urls.push_back(url);
        return true;
    });
    engine::Application::ResetQuit();
    engine::Preferences::Reload();
    engine::Random::InitState(1234);
    engine::Screen::Reset();
    engine::Debug::SetEchoToStderr(std::getenv("HARNESS_LOG") != nullptr);
    _log = std::make_unique<engine::LogCapture>();
    engine::Engine::Boot();
    // Simulated input, the event system and physics, as in the game.
    engine::Engine::AddModule(std::make_unique<engine::InputModule>());
    engine::Engine::AddModule(std::make_unique<engine::EventSystem>());
    engine::Engine::AddModule(std::make_unique<engine::Physics2D>());
    // Audio follows game time with no device; HTTP talks to local test servers.
    engine::Engine::AddModule(std::make_unique<engine::AudioModule>(/*openDevice=*/false));
    engine::Engine::AddModule(std::make_unique<engine::Http>());
}

Harness::~Harness() {
    // The engine stops first, while the log capture and the link opener still exist. The opener
    // holds a pointer to this object and must be cleared before the object goes.
    engine::Engine::Shutdown();
    engine::SceneManager::ClearRegistrations();
    engine::Application::SetUrlOpener(nullptr);
    engine::Time::SetTimeScale(1);
    engine::Screen::Reset();
    _log.reset();
    engine::Debug::SetEchoToStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
    engine::Preferences::Reload();
}

void Harness::Step() {
    engine::Engine::Tick(FrameSeconds);
}

void Harness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Harness::RunFor(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6 frames even if the division lands
    // just below 6.
    int frames = static_cast<int>(seconds / FrameSeconds + 0.5f);
    RunFrames(frames);
}

bool Harness::RunUntil(const std::function<bool()>& predicate, float timeoutSeconds) {
    int frames = static_cast<int>(timeoutSeconds / FrameSeconds + 0.5f);
    // The predicate is checked before each frame and once after the last, so a zero timeout still
    // checks it once without running a frame.
    for (int i = 0; i < frames; ++i) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}

}  // namespace testing_harness
