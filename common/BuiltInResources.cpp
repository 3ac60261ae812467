/*
 * Finds text resources by name, first in a process-wide map and then among the asset files, so a
 * registered text hides a file of the same name. Texts read from files are not added to the map;
 * each lookup reads them again.
 */
#include "common/BuiltInResources.h"

#include <filesystem>
#include <map>

#include "common/StorageManager.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"

namespace {

// Built on first use, so static initialisers elsewhere can register texts in any order. The
// transparent comparator allows lookups by string_view without building a string.
std::map<std::string, std::string, std::less<>>& Registry() {
    static std::map<std::string, std::string, std::less<>> registry;
    return registry;
}

}  // namespace

void BuiltInResources::Register(std::string name, std::string text) {
    Registry().insert_or_assign(std::move(name), std::move(text));
}

bool BuiltInResources::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return false;
    Registry().erase(it);
    return true;
}

void BuiltInResources::Clear() {
    Registry().clear();
}

std::optional<std::string> BuiltInResources::Find(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) return it->second;
    // Only names about to become file paths are restricted; a registered name may have any form.
    if (!StorageManager::IsSafeRelativeName(name)) return std::nullopt;
    const std::string base = engine::Application::assetsPath() + "/Resources/" + std::string(name);
    for (const char* extension : {".txt", ".json"}) {
        const std::string path = base + extension;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        try {
            return StorageManager::ReadTextFile(path);
        } catch (const std::exception& e) {
            // A .txt file that exists but cannot be read ends the search; the .json file is not
            // tried.
            engine::Debug::LogError(e.what());
            return std::nullopt;
        }
    }
    return std::nullopt;
}
