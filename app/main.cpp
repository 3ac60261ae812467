// Entry point: parses the command line, boots the engine, registers the
// game's content and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptedDrags.h"
#include "app/ScriptedTaps.h"
#include "autoplay/AutoplayDriver.h"
#include "content/Content.h"
#include "content/colouring/ColouringScene.h"
#include "content/demo/DemoScene.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FreeMemory.h"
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
#include "engine/platform/Runner.h"
#include "engine/platform/Window.h"
#include "flow/FlowStartOptions.h"
#include "promo/MoreAppsHandler.h"
#include "services/PlayTimeKeeper.h"
#include "services/ProgressStore.h"

namespace {

// Tries XDG_DATA_HOME, then HOME, then a folder under the current directory. A variable that is
// set but empty counts as unset, otherwise the path would start at the root.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/alphabet-game";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/alphabet-game";
    return "./alphabet-game-data";
}

// Asks Linux for the running binary itself, since argv[0] may be a bare name found through PATH.
// Only when the link cannot be read is argv[0] resolved against the current directory.
std::string ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path().string();
}

// The folder of the game's data: beside the binary in a build folder, else
// where the install rules put it relative to the binary's folder.
std::string AssetsDir(const std::string& exeDir) {
    namespace fs = std::filesystem;
    // With an error code is_directory reports a failed lookup as false instead of throwing, so the
    // installed path is used then.
    std::error_code ec;
    if (fs::is_directory(exeDir + "/assets", ec)) return exeDir + "/assets";
    fs::path installed = fs::path(exeDir) / ALPHABET_DATA_FROM_BINDIR / "assets";
    // Removes .. steps by text alone: /usr/bin/../share/x/assets becomes /usr/share/x/assets.
    return installed.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    engine::ConfigureAllocator();
    std::vector<std::string> args(argv, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "alphabet-game: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const CommandLine& opt = parsed.options;
    if (opt.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("alphabet-game %s\n", ALPHABET_VERSION);
        return 0;
    }

    using namespace engine;
    std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::unique_ptr<DataFolderLock> dataLock;
    if (ec) {
        // As with a read-only folder, the child plays on; nothing is kept.
        Debug::LogError("Cannot create the data folder " + dataDir + ": " + ec.message() +
                        " (the settings of this run are kept in memory only)");
        Preferences::KeepInMemoryOnly();
        ProgressStore::KeepInMemoryOnly();
    } else {
        // One copy of the game per data folder: two would overwrite each
        // other's settings and cache.
        std::string why;
        bool heldElsewhere = false;
        dataLock = DataFolderLock::Acquire(dataDir, why, &heldElsewhere);
        if (heldElsewhere) {
            std::fprintf(stderr,
                         "alphabet-game: %s; close it first, or give this copy its own "
                         "folder with --data-dir\n",
                         why.c_str());
            return 1;
        }
        // Without a lock file (a read-only folder) the game plays on: it
        // cannot write there anyway, and its saves say so.
    }
    std::string assets = AssetsDir(ExecutableDir(argv[0]));
    Application::SetVersion(ALPHABET_VERSION);
    Application::SetPersistentDataPath(dataDir);
    Application::SetAssetsPath(assets);
    Application::SetStreamingAssetsPath(assets + "/StreamingAssets");
    if (opt.seed) Random::InitState(*opt.seed);
    if (!opt.promoServer.empty()) MoreAppsHandler::SetServerAddress(opt.promoServer);
    if (opt.playLimit) PlayTimeKeeper::SetRunLimit(*opt.playLimit);

    if (opt.headless) {
        // No window and no sound card: the same rendering path offscreen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Links are recorded and logged ("Opening link: ..."), never handed
        // to a browser or mail program.
        Application::SetUrlOpener([](const std::string&) { return true; });
    }

    Engine::Boot();
    if (opt.buildBudget) Assets::SetBuildBudget(*opt.buildBudget * 1e-3);
    Engine::AddModule(std::make_unique<InputModule>());
    Engine::AddModule(std::make_unique<EventSystem>());
    Engine::AddModule(std::make_unique<Physics2D>());
    Engine::AddModule(std::make_unique<AudioModule>(/*openDevice=*/!opt.headless));
    Engine::AddModule(std::make_unique<Http>());
    if (!opt.taps.empty()) Engine::AddModule(std::make_unique<ScriptedTaps>(opt.taps));
    if (!opt.drags.empty()) Engine::AddModule(std::make_unique<ScriptedDrags>(opt.drags));
    content::RegisterAll();
    FlowStartOptions::startLetter = opt.startLetter;
    autoplay::AutoplayDriver* driver = nullptr;
    if (!opt.autoplay.empty()) {
        autoplay::AutoplayOptions play;
        autoplay::ParseLetterRange(opt.autoplay, play.letters);
        // From the main screen as a child would, unless the run is asked to
        // open the game screen (a letter or a mini-game named).
        if (!opt.startLetter.empty() || !opt.game.empty())
            FlowStartOptions::startLetter = std::string(1, play.letters.first);
        if (opt.monkey) {
            play.monkeyStart = static_cast<float>(opt.monkey->at);
            play.monkeySeconds = static_cast<float>(opt.monkey->seconds);
            play.monkeySeed = opt.seed.value_or(1);
        }
        auto module = std::make_unique<autoplay::AutoplayDriver>(play);
        driver = module.get();
        Engine::AddModule(std::move(module));
    }
    FlowStartOptions::game = opt.game;
    FlowStartOptions::debugGrid = opt.debugGrid;
    SceneManager::LoadScene(opt.colouring         ? content::ColouringSceneNumber
                            : opt.scene == "demo" ? content::DemoSceneNumber
                                                  : 0);

    RunOptions run;
    run.headless = opt.headless;
    run.seconds = opt.seconds.value_or(-1);
    run.fullscreen = opt.fullscreen;
    if (opt.size) {
        run.width = opt.size->first;
        run.height = opt.size->second;
    }
    run.screenshots = opt.screenshots;
    // Unless asked, the machine's own choice (the colouring scene paints on
    // the CPU and draws the same with either).
    run.renderer = opt.renderer == "software" ? RendererKind::Software
                   : opt.renderer == "opengl" ? RendererKind::OpenGL
                                              : Window::PreferredRenderer();
    run.printStats = opt.stats;
    run.fullRedraw = opt.fullRedraw;
    const bool timed = opt.seconds.has_value();
    run.afterRun = [driver, timed](int code) {
        if (driver) {
            if (driver->failed()) {
                std::fprintf(stderr, "%s\n", driver->failure().c_str());
                code = 1;
            } else if (!driver->finished() && !timed && code == 0) {
                std::fprintf(stderr, "Autoplay: stopped before the last letter was played\n");
                code = 1;
            }
            std::printf("%s\n", driver->Summary().c_str());
            std::fflush(stdout);
        }
        Preferences::Save();
        if (PlayTimeKeeper* keeper = PlayTimeKeeper::Instance()) keeper->SaveNow();
        return code;
    };
    // In a page the browser runs the frames from here on (RunGame does not
    // return there unless no window could be made).
    int code = RunGame(run);
    Engine::Shutdown();
    return code;
}
