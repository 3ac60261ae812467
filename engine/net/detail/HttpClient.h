// Engine internals: libcurl's multi interface behind the Http module.
// Game code never includes this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/detail/HttpTransfer.h"

namespace engine::detail {

struct CurlApi;

/// The transfers in flight on one curl multi handle.
class HttpClient {
public:
    HttpClient();
    /// Fails and removes every transfer still in flight.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Adds a transfer (its URL already checked); fails it at once when curl refuses.
    void Start(const std::shared_ptr<HttpTransfer>& transfer, Http* owner);
    /// Moves every transfer on without waiting; completes the finished ones
    /// and cancels those no handle refers to any more.
    void Poll();
    /// Removes a transfer in flight and fails it with `error`.
    void Cancel(HttpTransfer& transfer, const std::string& error);
    /// Transfers in flight.
    int active() const { return static_cast<int>(_transfers.size()); }

private:
    friend struct HttpClientFetch;  // the web build's fetch callbacks
    void Finish(HttpTransfer& transfer, int curlCode);
    void Remove(HttpTransfer& transfer);

    const CurlApi* _curl = nullptr;  // set with the multi handle
    void* _multi = nullptr;
    std::vector<std::shared_ptr<HttpTransfer>> _transfers;
};

}  // namespace engine::detail
