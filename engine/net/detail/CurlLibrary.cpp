#include "engine/net/detail/CurlLibrary.h"

#include "engine/platform/detail/LibraryTable.h"

namespace engine::detail {
namespace {

bool Fill(CurlApi& api, [[maybe_unused]] const LibraryLoader::Lookup& lookup,
          [[maybe_unused]] std::string& error) {
#ifdef ENGINE_LINKED_MEDIA
#define ENGINE_CURL_TAKE(name) api.name = &::name;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_TAKE)
#undef ENGINE_CURL_TAKE
    return true;
#else
#define ENGINE_CURL_FIND(name) \
    if (!FindFunction(api.name, #name, lookup, error)) return false;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_FIND)
#undef ENGINE_CURL_FIND
    return true;
#endif
}

LibraryTable<CurlApi>& Table() {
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
