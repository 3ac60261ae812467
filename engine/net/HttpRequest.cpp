/*
 * Turns a URL into a shared transfer record and reads the outcome back from it. Get checks the
 * scheme, then hands the record to the Http module or fails it on the spot, so the caller gets a
 * usable handle either way. Until the record is done, the accessors for error and body answer with
 * empty values. Copies of a handle point to the same record, so an Abort through one shows in them
 * all.
 */
#include "engine/net/HttpRequest.h"

#include <cctype>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/net/Http.h"
#include "engine/net/detail/CurlLibrary.h"
#include "engine/net/detail/HttpTransfer.h"

namespace engine {
namespace {

// Returned by reference while a request is still running, so they must outlive the call.
const std::vector<uint8_t> NoBytes;
const std::string NoText;

#ifdef __EMSCRIPTEN__
// The URL's scheme in lower case, or "" with `error` set when it is not a
// URL: the letters, digits, "+", "-" and "." before the first ":", starting
// with a letter, and something after it (the browser parses the rest).
std::string SchemeOf(const std::string& url, std::string& error) {
    const size_t colon = url.find(':');
    bool ok = colon != std::string::npos && colon > 0 && colon + 1 < url.size() &&
              std::isalpha(static_cast<unsigned char>(url[0]));
    for (size_t i = 0; ok && i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        ok = std::isalnum(c) || c == '+' || c == '-' || c == '.';
    }
    // Refuses spaces and control characters anywhere in the URL. Bytes of 0x80 and above pass, as
    // they are compared unsigned.
    for (size_t i = 0; ok && i < url.size(); ++i) ok = static_cast<unsigned char>(url[i]) > ' ';
    if (!ok) {
        error =
            url.find(':') == std::string::npos ? "not a valid URL (no scheme)" : "not a valid URL";
        return {};
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}
#else
// The URL's scheme in lower case, or "" with `error` set when it is not a URL.
std::string SchemeOf(const std::string& url, std::string& error) {
    const detail::CurlApi* c = detail::Curl();
    if (!c) {
        error = "libcurl is not available";
        return {};
    }
    CURLU* parsed = c->curl_url();
    if (!parsed) {
        error = "out of memory";
        return {};
    }
    std::string scheme;
    // Accept any scheme here so that the refusal below names it.
    CURLUcode rc = c->curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc != CURLUE_OK) {
        error = std::string("not a valid URL (") + c->curl_url_strerror(rc) + ")";
    } else {
        char* part = nullptr;
        if (c->curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
            // Curl allocated the part, so it is copied and then given back with curl_free.
            scheme = part;
            c->curl_free(part);
        } else {
            error = "not a valid URL (no scheme)";
        }
    }
    c->curl_url_cleanup(parsed);
    // The loop's `c` hides the function table of the same name, which is not used after the
    // cleanup above.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

#endif

}  // namespace

// An already failed record lets the other methods work on an empty handle without a null check.
HttpRequest::HttpRequest() : _transfer(std::make_shared<detail::HttpTransfer>()) {
    _transfer->Fail("no request");
}

HttpRequest::HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer)
    : _transfer(std::move(transfer)) {}

HttpRequest HttpRequest::Get(const std::string& url, HttpOptions options) {
    auto t = std::make_shared<detail::HttpTransfer>();
    t->url = url;
    t->options = options;
    std::string error;
    const std::string scheme = SchemeOf(url, error);
    if (!error.empty()) {
        t->Fail(error);
    } else if (scheme != "http" && scheme != "https") {
        t->Fail("refused URL scheme '" + scheme + "': only http and https are fetched");
    } else if (Http* http = Engine::GetModule<Http>()) {
        // Start may fail the transfer at once, so the handle returned below can already be done.
        http->Start(t);
    } else {
        t->Fail("no Http module was added to the engine");
        Debug::LogError("HTTP GET of " + url + " failed: no Http module was added to the engine");
    }
    return HttpRequest(std::move(t));
}

bool HttpRequest::IsDone() const {
    return _transfer->done;
}

long HttpRequest::status() const {
    return _transfer->status;
}

const std::string& HttpRequest::error() const {
    return _transfer->done ? _transfer->error : NoText;
}

std::string HttpRequest::text() const {
    if (!_transfer->done) return {};
    // The bytes are copied as they came, with no character set conversion.
    return std::string(_transfer->body.begin(), _transfer->body.end());
}

const std::vector<uint8_t>& HttpRequest::bytes() const {
    return _transfer->done ? _transfer->body : NoBytes;
}

const std::string& HttpRequest::url() const {
    return _transfer->url;
}

void HttpRequest::Abort() {
    // A finished request keeps its result. One in flight has an owner and must go through it, so
    // that its curl handle is removed as well.
    if (_transfer->done) return;
    if (_transfer->owner)
        _transfer->owner->Cancel(*_transfer, "aborted");
    else
        _transfer->Fail("aborted");
}

}  // namespace engine
