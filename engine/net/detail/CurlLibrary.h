// Engine internals: the libcurl functions the HTTP client calls, as a table
// of pointers filled at run time, the same way as FFmpeg's
// (engine/media/detail/FFmpegLibrary.h): opened by its SONAME on a
// background thread started after the run loop's first frame, or taken from
// the linked library (ENGINE_LINKED_MEDIA). The web build goes through the
// browser's own fetch instead: there only the loading calls exist, and they
// do nothing. Game code never includes this.
#pragma once

#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
// The table calls curl_easy_setopt and curl_easy_getinfo through pointers,
// which curl's type-checking macros of the same names would replace.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#endif

namespace engine::detail {

#ifndef __EMSCRIPTEN__
// Every libcurl function the engine calls, one X(name) each.
#define ENGINE_CURL_FUNCTIONS(X) \
    X(curl_easy_cleanup)         \
    X(curl_easy_getinfo)         \
    X(curl_easy_init)            \
    X(curl_easy_setopt)          \
    X(curl_easy_strerror)        \
    X(curl_free)                 \
    X(curl_global_init)          \
    X(curl_multi_add_handle)     \
    X(curl_multi_cleanup)        \
    X(curl_multi_info_read)      \
    X(curl_multi_init)           \
    X(curl_multi_perform)        \
    X(curl_multi_remove_handle)  \
    X(curl_url)                  \
    X(curl_url_cleanup)          \
    X(curl_url_get)              \
    X(curl_url_set)              \
    X(curl_url_strerror)

/// The libcurl functions, each a pointer of the function's own type.
struct CurlApi {
#define ENGINE_CURL_SLOT(name) decltype(&::name) name = nullptr;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_SLOT)
#undef ENGINE_CURL_SLOT
};

#endif  // __EMSCRIPTEN__

/// The library file opened (empty when libcurl is linked).
std::vector<std::string> CurlLibraryFiles();
/// Starts loading libcurl on a background thread (nothing once started).
void StartLoadingCurl();
#ifndef __EMSCRIPTEN__
/// The table, waiting for the load (loading on this thread when nobody
/// started it). Null when libcurl cannot be loaded: the first such answer
/// writes one error line, and every request then fails.
const CurlApi* Curl();
#endif
/// Tests: loads libcurl from these files from now on (the default when empty).
void ReloadCurlForTesting(std::vector<std::string> files);

}  // namespace engine::detail
