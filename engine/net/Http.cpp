/*
 * Passes the engine's per-frame call and the requests' start and cancel calls to one HttpClient,
 * which owns the transfers; the form encoder stands apart and uses no shared state.
 */
#include "engine/net/Http.h"

#include "engine/net/detail/HttpClient.h"

namespace engine {

Http::Http() : _client(std::make_unique<detail::HttpClient>()) {}

Http::~Http() = default;

std::string Http::UrlEncodeForm(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Bytes from 0x80 up may be negative as plain char, which would make the shift below index
        // outside Hex.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '*';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            // "+" is 0x2B: high half 2, low half 11, giving %2B, so it stays distinct from an
            // encoded space.
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 0x0f]);
        }
    }
    return out;
}

int Http::activeRequests() const {
    return _client->active();
}

void Http::BeginFrame() {
    _client->Poll();
}

void Http::Start(const std::shared_ptr<detail::HttpTransfer>& transfer) {
    _client->Start(transfer, this);
}

void Http::Cancel(detail::HttpTransfer& transfer, const std::string& error) {
    _client->Cancel(transfer, error);
}

}  // namespace engine
