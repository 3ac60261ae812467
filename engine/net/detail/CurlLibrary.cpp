/*
 * Keeps the process's single libcurl function table and passes the start, get and reload calls on
 * to it.
 */
#include "engine/net/detail/CurlLibrary.h"

#include "engine/platform/detail/LibraryTable.h"

namespace engine::detail {
namespace {

ENGINE_LIBRARY_FILL(CurlApi, ENGINE_CURL_FUNCTIONS)

LibraryTable<CurlApi>& Table() {
    // Built on the first call to Table(), and only once even when several threads make that call
    // together.
    static LibraryTable<CurlApi> table("libcurl", "no downloads", CurlLibraryFiles(), Fill);
    return table;
}

}  // namespace

std::vector<std::string> CurlLibraryFiles() {
#ifdef ENGINE_LINKED_MEDIA
    return {};
#else
    // libcurl's SONAME has stayed at 4 through every version of its interface.
    return {"libcurl.so.4"};
#endif
}

void StartLoadingCurl() {
    Table().Start();
}

const CurlApi* Curl() {
    return Table().Get();
}

void ReloadCurlForTesting(std::vector<std::string> files) {
    Table().Reload(std::move(files));
}

}  // namespace engine::detail
