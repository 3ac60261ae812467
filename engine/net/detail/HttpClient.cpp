/*
 * Runs HTTP transfers side by side on one curl multi handle. Start sets up an easy handle for a
 * record and lists it; Poll lets curl work, matches its completion messages to the records, and
 * has Finish store the outcome before Remove frees the handle. Cancel ends a transfer early
 * through the same Remove. The list shares ownership of each record in flight, which keeps valid
 * the raw pointers that curl holds to the record and its error buffer.
 */
#include "engine/net/detail/HttpClient.h"

#include "engine/net/detail/CurlLibrary.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine::detail {
namespace {

void GlobalInit(const CurlApi& curl) {
    // Curl's global setup belongs to the process, not to a client, so a second client must not
    // repeat it.
    static std::once_flag once;
    std::call_once(once, [&curl] { curl.curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl's milliseconds; 0 (no limit of our own) for a time of 0 or less.
long Milliseconds(float seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    // At least 1, because a tiny time would round to 0 and lose its limit: 0.0004 s is 0.4 ms and
    // becomes 1, while 1.5 s becomes 1500.
    return std::max(1L, static_cast<long>(std::lround(static_cast<double>(seconds) * 1000.0)));
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: with a limit of 10 and 8
    // bytes held, a chunk of 3 is refused. The flag tells Finish the reason, which curl would
    // report as a plain write error.
    if (t->body.size() + n > t->options.maxBytes) {
        t->tooLarge = true;
        return 0;  // anything but n aborts the transfer
    }
    t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data),
                   reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

std::string TooLargeText(const HttpTransfer& t) {
    return "response larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
}

}  // namespace

// Curl (and the TLS library under it) starts with the first transfer: a run
// that downloads nothing, or not yet, does not wait for it.
HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // Cancel erases from `_transfers`, so the loop runs over a copy.
    auto transfers = _transfers;
    for (auto& t : transfers) Cancel(*t, "cancelled: the HTTP module was shut down");
    if (_multi) _curl->curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void HttpClient::Start(const std::shared_ptr<HttpTransfer>& transfer, Http* owner) {
    // Made by the first transfer and then kept. If the setup fails, `_multi` stays null and the
    // next Start tries again.
    if (!_multi) {
        _curl = Curl();
        if (!_curl) {
            transfer->Fail("libcurl is not available");
            return;
        }
        GlobalInit(*_curl);
        _multi = _curl->curl_multi_init();
    }
    CURL* easy = _multi ? _curl->curl_easy_init() : nullptr;
    if (!easy) {
        transfer->Fail("cannot start an HTTP transfer");
        return;
    }
    HttpTransfer& t = *transfer;
    // Curl writes into this buffer during the transfer, so it must not be resized until the handle
    // is gone. The zeros make it read as empty when curl writes nothing.
    t.curlError.assign(CURL_ERROR_SIZE, '\0');
    _curl->curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    _curl->curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    _curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    _curl->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    _curl->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    _curl->curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    _curl->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    _curl->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    _curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    _curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                            Milliseconds(t.options.connectTimeoutSeconds));
    _curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(t.options.timeoutSeconds));
    // Refuses a body whose announced size is too large before it is fetched; WriteBody covers
    // sizes not announced and bodies that grow when decompressed.
    _curl->curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<size_t>(t.options.maxBytes, INT64_MAX)));
    _curl->curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    _curl->curl_easy_setopt(easy, CURLOPT_USERAGENT, "alphabet-game");
    _curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    _curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    _curl->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.curlError.data());
    // Lets Poll find the record again from the easy handle in curl's message.
    _curl->curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    if (_curl->curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        _curl->curl_easy_cleanup(easy);
        transfer->Fail("cannot start an HTTP transfer");
        return;
    }
    // Set only once curl has accepted the handle; an owner marks the transfer as in flight for
    // HttpRequest::Abort.
    t.easy = easy;
    t.owner = owner;
    _transfers.push_back(transfer);
}

// The easy handle leaves the multi handle before it is freed. Erasing the list entry may drop the
// last reference to the record, so a caller that still needs it must hold one.
void HttpClient::Remove(HttpTransfer& t) {
    if (t.easy) {
        _curl->curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(t.easy));
        _curl->curl_easy_cleanup(static_cast<CURL*>(t.easy));
        t.easy = nullptr;
    }
    t.owner = nullptr;
    std::erase_if(_transfers, [&t](const auto& p) { return p.get() == &t; });
}

void HttpClient::Cancel(HttpTransfer& t, const std::string& error) {
    auto keep = std::find_if(_transfers.begin(), _transfers.end(),
                             [&t](const auto& p) { return p.get() == &t; });
    // Keeps the record alive past Remove, since its fields are used below.
    std::shared_ptr<HttpTransfer> hold = keep != _transfers.end() ? *keep : nullptr;
    Remove(t);
    if (!t.done) t.Fail(error);
}

// Must run before Remove, because the status is read from the easy handle. The size limit is
// tested first, so that its message wins over curl's own error.
void HttpClient::Finish(HttpTransfer& t, int curlCode) {
    long status = 0;
    _curl->curl_easy_getinfo(static_cast<CURL*>(t.easy), CURLINFO_RESPONSE_CODE, &status);
    t.status = status;
    const auto code = static_cast<CURLcode>(curlCode);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.Fail(TooLargeText(t));
    } else if (code != CURLE_OK) {
        std::string text = _curl->curl_easy_strerror(code);
        std::string detail(t.curlError.data());
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r'))
            detail.pop_back();
        if (!detail.empty()) text += ": " + detail;
        t.Fail(text);
    } else if (status >= 400) {
        // Sets the fields directly instead of calling Fail, so the body of an error page stays
        // readable.
        t.error = "HTTP " + std::to_string(status);
        t.done = true;
    } else {
        t.done = true;
    }
}

void HttpClient::Poll() {
    if (!_multi || _transfers.empty()) return;
    // Requests that no handle refers to any more are dropped.
    auto transfers = _transfers;
    // A count of 2 is this copy and the list's; one live handle makes it 3.
    for (auto& t : transfers)
        if (t.use_count() <= 2) Cancel(*t, "aborted");  // this copy and the list's
    if (_transfers.empty()) return;

    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    _curl->curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = _curl->curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpTransfer* t = nullptr;
        _curl->curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        // Read now, because the message does not outlive the removal of its handle.
        const int code = msg->data.result;
        auto hold = std::find_if(_transfers.begin(), _transfers.end(),
                                 [t](const auto& p) { return p.get() == t; });
        if (hold == _transfers.end()) continue;
        std::shared_ptr<HttpTransfer> keep = *hold;
        Finish(*t, code);
        Remove(*t);
    }
}

}  // namespace engine::detail
