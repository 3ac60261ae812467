#include "services/AppConstants.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"
#include "engine/platform/Application.h"

namespace {

// Largest links settings file read: three short addresses fit many times over.
constexpr size_t MaxLinksFileBytes = 64 * 1024;

// One value of the links settings file, or nothing (missing, refused or a
// damaged file: each problem logged once per read).
std::optional<std::string> Setting(const char* key) {
    const std::string path = AppConstants::LinksFilePath();
    // Only a small regular file is read (a FIFO in its place cannot hang the
    // game, a huge file is not read at all).
    const engine::FileRead file = engine::ReadRegularFile(path, MaxLinksFileBytes);
    if (file.missing) return std::nullopt;
    if (!file.ok()) {
        engine::Debug::LogError("Links settings " + path + " cannot be read (" + file.error +
                                "); using the defaults");
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr,
                                             /*allow_exceptions=*/false);
    if (!j.is_object()) {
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
    if (address.size() > 254) return false;  // the longest address mail allows
    const size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        const bool common = std::isalnum(c) || c == '.' || c == '-';
        const bool localOnly = c == '_' || c == '+';
        if (i == at) continue;
        if (!common && !(localOnly && i < at)) return false;
    }
    return address.find('.', at) != std::string::npos;
}

std::string Page(const char* key, const char* shippedFile) {
    if (std::optional<std::string> link = Setting(key)) {
        // Checked in full here, as the parental gate's granted action would:
        // a file outside the pages folder, a control character or a huge
        // value never gets as far as the gate.
        if (IsPageLink(*link) && engine::Application::CanOpenURL(*link)) return *link;
        engine::Debug::LogError(std::string("Links settings: '") + key +
                                "' is not an http, https or file link the game may open (file "
                                "links only to its own pages); using the page shipped with the "
                                "game");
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
