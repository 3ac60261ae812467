// HTTP GET requests that never block a frame.
//
// HttpRequest::Get hands the request to the Http module, which moves every
// transfer on once per frame (at the start of the frame) without waiting;
// the handle reports done on a later frame. A routine simply awaits it:
//
//     HttpRequest request = HttpRequest::Get(url);
//     co_await request;
//     if (request.succeeded()) Use(request.text());
//     else Debug::Log("download failed: " + request.error());
//
// Only http and https URLs are fetched (redirects included); any other
// scheme fails at once. TLS peers and host names are verified. A response
// with status 400 or above counts as failed ("HTTP 404"); a body larger than
// the size limit fails with no body at all. Copies of a handle share the
// request; once no handle is left, a request still in flight is cancelled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct HttpTransfer;
}

/// Limits of one request.
struct HttpOptions {
    /// Longest wait for the connection (name lookup included), seconds
    /// (0: curl's own limit of 300 s).
    float connectTimeoutSeconds = 10;
    /// Longest time for the whole request, seconds (0: no limit).
    float timeoutSeconds = 30;
    /// Largest body accepted, bytes; a bigger one fails the request.
    size_t maxBytes = 16 * 1024 * 1024;
};

/// A handle to one GET request. Main thread only. Copies share the request.
class HttpRequest {
public:
    /// The empty handle: done at once, failed with the error "no request".
    HttpRequest();

    /// Starts a GET of the URL. Fails at once (done, with an error) for a
    /// malformed URL, a scheme other than http or https, or an engine without
    /// the Http module.
    static HttpRequest Get(const std::string& url, HttpOptions options = {});

    /// True once the request has finished, successfully or not.
    bool IsDone() const;
    /// True when done with no error (a status below 400 and a whole body).
    bool succeeded() const { return IsDone() && error().empty(); }
    /// The HTTP status code (0 until a response arrived, or when none did).
    long status() const;
    /// Why the request failed ("" while running and on success): the
    /// transfer's error ("Timeout was reached: ..."), "HTTP 404" for an error
    /// status, or the reason it was refused.
    const std::string& error() const;
    /// The body as text (empty until done; empty when the transfer failed).
    std::string text() const;
    /// The body's bytes (same rules as text()).
    const std::vector<uint8_t>& bytes() const;
    /// The URL asked for.
    const std::string& url() const;
    /// Cancels a request in flight: it is done at once with the error "aborted".
    void Abort();

private:
    explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer);
    std::shared_ptr<detail::HttpTransfer> _transfer;
};

}  // namespace engine
