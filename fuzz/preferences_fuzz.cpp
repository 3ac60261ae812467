// Fuzz target: the preferences file. Whatever the file holds, loading it
// never crashes, and whatever the game then saves always loads back without
// being called damaged (a value the game wrote must read back).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Preferences.h"
#include "engine/platform/Application.h"

namespace {

bool Setup() {
    static const std::string dir = [] {
        std::string d =
            std::filesystem::temp_directory_path() / ("prefs-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        engine::Application::SetPersistentDataPath(d);
        return d;
    }();
    return !dir.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const std::string path = engine::Preferences::FilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::LogCapture log;
    engine::Preferences::Reload();
    // Touch the values through the public API, as the game does.
    engine::Preferences::GetInt("music", 1);
    engine::Preferences::GetFloat("volume", 1);
    engine::Preferences::GetString("MoreAppsVersion");
    engine::Preferences::SetInt("sounds", engine::Preferences::GetInt("sounds", 1));
    if (!engine::Preferences::Save()) return 0;  // a full disk is not the reader's fault
    log.Clear();
    engine::Preferences::Reload();
    engine::Preferences::HasKey("sounds");
    if (log.Contains("damaged")) std::abort();  // we wrote a file we cannot read
    return 0;
}
