// Engine internals: the shared state of one HTTP request, written by the
// HTTP client and read through HttpRequest handles. Game code never includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {
class Http;
}

namespace engine::detail {

/// One GET request and its outcome.
struct HttpTransfer {
    std::string url;
    HttpOptions options;
    bool done = false;
    long status = 0;
    std::string error;
    std::vector<uint8_t> body;
    bool tooLarge = false;        ///< the body passed options.maxBytes
    void* easy = nullptr;         ///< the curl easy handle while in flight
    Http* owner = nullptr;        ///< the module running it while in flight
    std::vector<char> curlError;  ///< curl's error buffer (CURL_ERROR_SIZE)

    /// Marks the request done with an error and no body.
    void Fail(std::string why) {
        error = std::move(why);
        body.clear();
        done = true;
    }
};

}  // namespace engine::detail
