/*
 * Passes each call straight to the libcurl loader and keeps no state itself, so a reload acts on
 * the one table behind detail::Curl().
 */
#include "engine/net/TestHooks.h"

#include "engine/net/detail/CurlLibrary.h"
#include "engine/platform/detail/LibraryTable.h"

namespace engine::hooks {

std::vector<std::string> CurlLibraryFiles() {
    return detail::CurlLibraryFiles();
}

std::vector<std::string> MissingCurlFunctions() {
    return ENGINE_LIBRARY_UNSET(detail::CurlApi, detail::Curl(), ENGINE_CURL_FUNCTIONS);
}

void ReloadCurl(std::vector<std::string> files) {
    detail::ReloadCurlForTesting(std::move(files));
}

}  // namespace engine::hooks
