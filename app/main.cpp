// Entry point: parses the command line, boots the engine, registers the
// game's content and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/Content.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/alphabet-game";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/alphabet-game";
    return "./alphabet-game-data";
}

std::string ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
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

    using namespace engine;
    std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "alphabet-game: cannot create data folder %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::string exeDir = ExecutableDir(argv[0]);
    Application::SetPersistentDataPath(dataDir);
    Application::SetAssetsPath(exeDir + "/assets");
    Application::SetStreamingAssetsPath(exeDir + "/assets/StreamingAssets");
    if (opt.seed) Random::InitState(*opt.seed);

    Engine::Boot();
    content::RegisterAll();
    SceneManager::LoadScene(0);

    const float frame = 1.0f / 60.0f;
    long frames = opt.seconds ? static_cast<long>(*opt.seconds / frame + 0.5) : -1;
    for (long i = 0; frames < 0 || i < frames; ++i) {
        Engine::Tick(frame);
        if (Application::quitRequested()) break;
    }
    Engine::Shutdown();
    return 0;
}
