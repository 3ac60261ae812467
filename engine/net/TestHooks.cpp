#include "engine/net/TestHooks.h"

#include "engine/net/detail/CurlLibrary.h"

namespace engine::hooks {

std::vector<std::string> CurlLibraryFiles() {
    return detail::CurlLibraryFiles();
}

std::vector<std::string> MissingCurlFunctions() {
    const detail::CurlApi* api = detail::Curl();
    const detail::CurlApi none;
    const detail::CurlApi& table = api ? *api : none;
    std::vector<std::string> missing;
#define ENGINE_CURL_CHECK(name) \
    if (!table.name) missing.push_back(#name);
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_CHECK)
#undef ENGINE_CURL_CHECK
    return missing;
}

void ReloadCurl(std::vector<std::string> files) {
    detail::ReloadCurlForTesting(std::move(files));
}

}  // namespace engine::hooks
