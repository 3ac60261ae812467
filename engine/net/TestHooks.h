// Hooks into the loading of libcurl for tests: which file is opened, whether
// the table of functions is complete, and a fresh load from another file.
// Game code has no use for them. They forward to engine internals, so tests
// never include a detail/ header.
#pragma once

#include <string>
#include <vector>

namespace engine::hooks {

/// The files libcurl is opened from (empty where it is linked).
std::vector<std::string> CurlLibraryFiles();
/// Waits for libcurl; the names of its table's functions still unset (all
/// of them when it could not be loaded).
std::vector<std::string> MissingCurlFunctions();
/// Loads libcurl from these files from now on (the default when empty).
void ReloadCurl(std::vector<std::string> files);

}  // namespace engine::hooks
