// The web build's HTTP client: each GET goes through the browser's fetch
// (Emscripten's fetch API) with the desktop client's limits: the same time
// limit, the same largest body (a larger announced or received body fails
// the transfer with the desktop's text and stops its download), only http
// and https (checked before a transfer starts; the browser follows
// redirects only to those). Completions arrive between frames on the main
// thread; Poll drops the transfers nobody holds any more.
//
// A transfer let go of in flight (cancelled, too large, no longer held) is
// aborted in the browser: this Emscripten's emscripten_fetch_close frees the
// fetch but leaves its request running, whose handlers would then write into
// the freed fetch. So the request's handlers are taken off and the request
// aborted first, and the fetch is closed after the callback in progress has
// returned.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/net/detail/HttpClient.h"

namespace engine::detail {
namespace {

// What a fetch's callbacks reach: the client and the transfer, or null once
// the client has let the transfer go (cancelled or shut down).
struct FetchSlot {
    HttpClient* client = nullptr;
    HttpTransfer* transfer = nullptr;
};

std::string TooLargeText(const HttpTransfer& t) {
    return "response larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
}

FetchSlot* SlotOf(emscripten_fetch_t* fetch) {
    return static_cast<FetchSlot*>(fetch->userData);
}

// Closes a fetch whose request was aborted (AbortInBrowser), outside the
// callbacks: its error handler is not called for the abort.
void CloseAborted(void* p) {
    auto* fetch = static_cast<emscripten_fetch_t*>(p);
    delete SlotOf(fetch);
    fetch->__attributes.onsuccess = nullptr;
    fetch->__attributes.onerror = nullptr;
    fetch->__attributes.onprogress = nullptr;
    fetch->__attributes.onreadystatechange = nullptr;
    emscripten_fetch_close(fetch);
}

// Takes the handlers off a fetch's request in the browser and aborts it.
// clang-format off
EM_JS(void, AbortRequest, (unsigned int id), {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr) return;
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    xhr.abort();
});
// clang-format on

// Stops a fetch's download in the browser; its callbacks are not called again.
void AbortInBrowser(emscripten_fetch_t* fetch) {
    AbortRequest(fetch->id);
    emscripten_async_call(&CloseAborted, fetch, 0);
}

}  // namespace

// The fetch callbacks need the client's private members.
struct HttpClientFetch {
    static void Succeeded(emscripten_fetch_t* fetch) { Done(fetch, true); }
    static void Failed(emscripten_fetch_t* fetch) { Done(fetch, false); }

    static void Progress(emscripten_fetch_t* fetch) {
        FetchSlot* slot = SlotOf(fetch);
        if (!slot->transfer) return;
        const size_t limit = slot->transfer->options.maxBytes;
        const uint64_t seen =
            std::max<uint64_t>(fetch->totalBytes, fetch->dataOffset + fetch->numBytes);
        if (seen > limit) {
            slot->transfer->tooLarge = true;
            HttpClient* client = slot->client;
            HttpTransfer* transfer = slot->transfer;
            client->Cancel(*transfer, TooLargeText(*transfer));
        }
    }

    static void Done(emscripten_fetch_t* fetch, bool ok) {
        FetchSlot* slot = SlotOf(fetch);
        if (!slot->transfer) return;  // let go of: aborted, and closed by CloseAborted
        HttpTransfer& t = *slot->transfer;
        HttpClient& client = *slot->client;
        t.status = fetch->status;
        if (t.tooLarge || fetch->numBytes > t.options.maxBytes) {
            t.Fail(TooLargeText(t));
        } else if (!ok && fetch->status == 0) {
            t.Fail(fetch->statusText[0] ? std::string("network error: ") + fetch->statusText
                                        : std::string("network error or timeout"));
        } else {
            const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
            t.body.assign(data, data + fetch->numBytes);
            if (fetch->status >= 400) t.error = "HTTP " + std::to_string(fetch->status);
            t.done = true;
        }
        t.easy = nullptr;
        delete slot;
        emscripten_fetch_close(fetch);
        client.Remove(t);
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    auto transfers = _transfers;
    for (auto& t : transfers) Cancel(*t, "cancelled: the HTTP module was shut down");
}

void HttpClient::Start(const std::shared_ptr<HttpTransfer>& transfer, Http* owner) {
    HttpTransfer& t = *transfer;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const float seconds = t.options.timeoutSeconds;
    attr.timeoutMSecs = seconds > 0 ? static_cast<unsigned long>(std::lround(seconds * 1000.0)) : 0;
    auto* slot = new FetchSlot{this, &t};
    attr.userData = slot;
    attr.onsuccess = &HttpClientFetch::Succeeded;
    attr.onerror = &HttpClientFetch::Failed;
    attr.onprogress = &HttpClientFetch::Progress;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, t.url.c_str());
    if (!fetch) {
        delete slot;
        transfer->Fail("cannot start an HTTP transfer");
        return;
    }
    t.easy = fetch;
    t.owner = owner;
    _transfers.push_back(transfer);
}

void HttpClient::Remove(HttpTransfer& t) {
    if (t.easy) {
        // The fetch still runs in the browser: it is stopped there.
        auto* fetch = static_cast<emscripten_fetch_t*>(t.easy);
        SlotOf(fetch)->transfer = nullptr;
        t.easy = nullptr;
        AbortInBrowser(fetch);
    }
    t.owner = nullptr;
    std::erase_if(_transfers, [&t](const auto& p) { return p.get() == &t; });
}

void HttpClient::Cancel(HttpTransfer& t, const std::string& error) {
    auto keep = std::find_if(_transfers.begin(), _transfers.end(),
                             [&t](const auto& p) { return p.get() == &t; });
    std::shared_ptr<HttpTransfer> hold = keep != _transfers.end() ? *keep : nullptr;
    Remove(t);
    if (!t.done) t.Fail(error);
}

void HttpClient::Finish(HttpTransfer&, int) {}

void HttpClient::Poll() {
    // Requests that no handle refers to any more are dropped.
    auto transfers = _transfers;
    for (auto& t : transfers)
        if (t.use_count() <= 2) Cancel(*t, "aborted");  // this copy and the list's
}

}  // namespace engine::detail
#endif  // __EMSCRIPTEN__
