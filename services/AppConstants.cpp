/*
 * Resolves the two page links, the support address and the store link on demand. Each lookup of a
 * setting reads and parses the settings file afresh, so nothing is cached and an edit to the file
 * shows on the next call. A value has to pass a shape check before it is returned. A missing or
 * refused one falls back to the shipped page or the built-in address, so callers get a string
 * either way and handle no errors.
 */
#include "services/AppConstants.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"

namespace {

// One value of the links settings file, or nothing (missing, refused or a
// damaged file: each problem logged once per read).
std::optional<std::string> Setting(const char* key) {
    const std::string path = AppConstants::LinksFilePath();
    std::error_code ec;
    // The error_code overload does not throw. A failed lookup reads as a missing file and gives
    // the defaults without a log line.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad or empty text gives a discarded value, which is not an object, so
    // the test below catches it together with a file that exists but cannot be opened.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || !j.is_object()) {
        engine::Debug::LogError("Links settings " + path +
                                " are damaged (not a JSON object); using the defaults");
        return std::nullopt;
    }
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (!it->is_string()) {
        engine::Debug::LogError(std::string("Links settings: '") + key +
                                "' is not a text; using the default");
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool IsPageLink(const std::string& link) {
    for (std::string_view scheme : {"https://", "http://", "file://"})
        if (link.size() > scheme.size() && link.compare(0, scheme.size(), scheme) == 0) return true;
    return false;
}

// A plain address (local part @ domain) with nothing that could add a field
// or a recipient to the mail link it goes into.
bool IsPlainMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (size_t i = 0; i < address.size(); ++i) {
        // std::isalnum is undefined for negative values, which a plain char can give for bytes
        // above 127.
        const unsigned char c = static_cast<unsigned char>(address[i]);
        const bool common = std::isalnum(c) || c == '.' || c == '-';
        const bool localOnly = c == '_' || c == '+';
        if (i == at) continue;
        if (!common && !(localOnly && i < at)) return false;
    }
    // The domain needs a dot, so "help@localhost" is refused.
    return address.find('.', at) != std::string::npos;
}

std::string Page(const char* key, const char* shippedFile) {
    if (std::optional<std::string> link = Setting(key)) {
        if (IsPageLink(*link)) return *link;
        engine::Debug::LogError(std::string("Links settings: '") + key +
                                "' is not an http, https or file link; using the page shipped "
                                "with the game");
    }
    return engine::Application::FileUrl(engine::Application::pagesPath() + "/" + shippedFile);
}

}  // namespace

std::string AppConstants::LinksFilePath() {
    std::string dir = engine::Application::persistentDataPath();
    // Without a persistent-data folder the path becomes "./links.json", relative to the working
    // directory.
    return (dir.empty() ? std::string(".") : dir) + "/" + std::string(LinksFile);
}

std::string AppConstants::PrivacyPolicy() {
    return Page("privacyPolicy", "privacy.html");
}

std::string AppConstants::TermsOfService() {
    return Page("termsOfService", "terms.html");
}

std::string AppConstants::SupportEmail() {
    if (std::optional<std::string> address = Setting("supportEmail")) {
        if (IsPlainMailAddress(*address)) return *address;
        engine::Debug::LogError(
            "Links settings: 'supportEmail' is not a plain mail address; using the default");
    }
    return std::string(DefaultSupportEmail);
}

std::string AppConstants::PackageIdentifier() {
    return engine::Application::identifier();
}

std::string AppConstants::StorePageLink() {
    return std::string(PlayStoreLinkPrefix) + PackageIdentifier();
}
