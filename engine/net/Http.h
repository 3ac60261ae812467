// The HTTP module: runs the engine's HTTP requests (see HttpRequest.h) on
// libcurl's multi interface, moving every transfer on once per frame at the
// start of the frame without waiting, so a slow network never stalls a frame.
// It needs no window; add it wherever the engine boots:
//
//     Engine::AddModule(std::make_unique<Http>());
//
// Also holds the form-style URL encoding that mail and web links use.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
struct HttpTransfer;
class HttpClient;
}  // namespace detail

/// Runs HTTP transfers. One per engine.
class Http final : public EngineModule {
public:
    Http();
    /// Cancels every request still in flight (each is done with an error).
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Encodes text for a form field or a mail link's query
    /// (application/x-www-form-urlencoded): the UTF-8 bytes A-Z a-z 0-9 and
    /// "-_.*" stay, a space becomes "+", every other byte becomes %XX with
    /// upper-case hex digits.
    static std::string UrlEncodeForm(std::string_view text);

    /// Number of requests in flight.
    int activeRequests() const;

    /// Moves the transfers on and completes the finished ones.
    void BeginFrame() override;
    int Order() const override { return -50; }

private:
    friend class HttpRequest;
    /// Adds a transfer (failing it at once when curl refuses it).
    void Start(const std::shared_ptr<detail::HttpTransfer>& transfer);
    /// Removes a transfer in flight (Abort).
    void Cancel(detail::HttpTransfer& transfer, const std::string& error);

    std::unique_ptr<detail::HttpClient> _client;
};

}  // namespace engine
