// Fuzz target: the cross-promotion catalogue is outside input. Any text must
// parse or be refused without a crash, and whatever icon names it yields,
// caching them the way a download does writes nothing outside the cache
// folder: every file that exists afterwards lies directly inside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/StorageManager.h"
#include "engine/platform/Application.h"
#include "promo/MoreAppData.h"
#include "promo/MoreAppsHandler.h"

namespace {

namespace fs = std::filesystem;

// A data folder of this process's own, made once; the storage root lies in it.
const fs::path& DataFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("promo-fuzz-" + std::to_string(getpid()));
        fs::create_directories(p);
        engine::Application::SetPersistentDataPath(p.string());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(DataFolder(), ec);
        });
        return p;
    }();
    return folder;
}

// Every regular file or link under the data folder must lie directly in the
// cache folder; anything else is a write that left it.
void CheckNothingOutsideTheCache() {
    std::string folder =
        StorageManager::ExternalLocation() + std::string(MoreAppsHandler::LocalPath);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const fs::path cache = fs::path(folder).lexically_normal();
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        if (entry.is_directory() && !entry.is_symlink()) continue;
        if (entry.path().parent_path().lexically_normal() != cache) std::abort();
    }
    std::error_code ec;
    fs::remove_all(cache, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataFolder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const MoreAppData parsed = MoreAppData::Parse(text);
        for (const MoreAppData::MoreApp& app : parsed.moreApps) {
            const std::string name = MoreAppsHandler::GetFileName(app.imageLink);
            if (!MoreAppsHandler::IsSafeIconName(name)) continue;
            try {
                StorageManager::Write(std::string(MoreAppsHandler::LocalPath) + name,
                                      std::string_view("icon"));
            } catch (const std::exception&) {
                // A name the file system refuses (too long): nothing written.
            }
        }
    } catch (const std::runtime_error&) {
        // Refused as not JSON or not an object: the expected failure.
    }
    CheckNothingOutsideTheCache();
    return 0;
}
