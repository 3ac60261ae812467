/*
 * Keeps a local copy of a remote catalogue of apps and turns it into a list of sprites with store
 * links. Start sets the cache path and runs CheckMoreAppsVersion, which builds the list from the
 * cache, lowers CanShowMoreApps or hands over to DownloadFiles. A download passes through the
 * staging folder and CommitDownload, and CheckLocalFiles inspects the result before
 * GenerateMoreApps reads it back. The list is thus built from cached files on both paths, and
 * _jsonLocalPath must be set before either routine runs.
 */
#include "promo/MoreAppsHandler.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/StorageManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Preferences.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "services/Log.h"

namespace {

// The string is built on first use, so it is ready even for a caller that runs during static
// initialization. The getter and the setter share this one object.
std::string& ServerAddressSetting() {
    static std::string address(MoreAppsHandler::DefaultServerAddress);
    return address;
}

engine::HttpOptions Limit(std::size_t maxBytes) {
    engine::HttpOptions options;
    options.maxBytes = maxBytes;
    return options;
}

}  // namespace

const std::string& MoreAppsHandler::ServerAddress() {
    return ServerAddressSetting();
}

// The paths appended later begin with "/", so the loop strips each trailing slash: "host//"
// becomes "host". The empty test comes first because back() on an empty string is undefined.
void MoreAppsHandler::SetServerAddress(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    ServerAddressSetting() = std::move(address);
}

std::string MoreAppsHandler::VersionLink() {
    return ServerAddress() + std::string(VersionPath);
}

std::string MoreAppsHandler::JsonLink() {
    return ServerAddress() + std::string(JsonPath);
}

// The pointer refers to the handler's own vector: it must not outlive the handler, and references
// to its elements go stale when GenerateMoreApps assigns a new list.
const std::vector<MoreApp>* MoreAppsHandler::GetMoreApps() const {
    return _moreApps ? &*_moreApps : nullptr;
}

// "a/b/icon.png" gives "icon.png", while "a/b/" gives an empty name, which IsSafeIconName refuses.
// A query after the name is kept as part of it.
std::string MoreAppsHandler::GetFileName(std::string_view link) {
    const std::size_t slash = link.rfind('/');
    return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

std::string MoreAppsHandler::GetCurrentVersion() {
    return engine::Preferences::GetString(MoreAppVersionPref, "");
}

bool MoreAppsHandler::IsSafeIconName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given explicitly because a view built from the bare literal would stop at
    // the NUL and leave that byte out of the search.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Copies the accepted entries in catalogue order. Only DownloadFiles asks for logging, so the
// later passes over the cached catalogue do not report the same refusals again.
std::vector<MoreAppData::MoreApp> MoreAppsHandler::SafeEntries(const MoreAppData& data,
                                                               bool logRefusals) {
    std::vector<MoreAppData::MoreApp> safe;
    for (const MoreAppData::MoreApp& app : data.moreApps) {
        if (IsSafeIconName(GetFileName(app.imageLink))) {
            safe.push_back(app);
        } else if (logRefusals) {
            engine::Debug::LogError("More apps: refused the entry with icon link \"" +
                                    app.imageLink +
                                    "\": its file name would leave the cache folder");
        }
    }
    return safe;
}

bool MoreAppsHandler::TryParseMoreAppsJson(const std::optional<std::string>& jsonData,
                                           MoreAppData& moreAppData) {
    moreAppData = {};
    try {
        // Throwing here sends absent text through the same catch as malformed text, so both are
        // logged and leave moreAppData empty.
        if (!jsonData || jsonData->empty()) throw std::runtime_error("the catalogue text is empty");
        moreAppData = MoreAppData::Parse(*jsonData);
        Log::Print(std::to_string(moreAppData.moreApps.size()));
        return !moreAppData.moreApps.empty();
    } catch (const std::exception& e) {
        Log::Print(std::string("Exception caught: ") + e.what());
        moreAppData = {};
        return false;
    }
}

bool MoreAppsHandler::CheckLocalFiles() {
    try {
        if (!StorageManager::IsFileExist(_jsonLocalPath)) return false;
        MoreAppData data;
        if (!TryParseMoreAppsJson(StorageManager::ReadNow(_jsonLocalPath, std::nullopt), data))
            return false;
        const auto entries = SafeEntries(data, /*logRefusals=*/false);
        // A catalogue whose entries were all refused counts as no cache, so GenerateMoreApps is
        // not run for an empty list.
        if (entries.empty()) return false;
        // Only the presence of the icons is tested, not their content; LoadSprite deals with a
        // file that does not decode.
        for (const MoreAppData::MoreApp& app : entries)
            if (!StorageManager::IsFileExist(std::string(LocalPath) + GetFileName(app.imageLink)))
                return false;
        return true;
    } catch (const std::exception& e) {
        Log::Print(std::string("Exception caught: ") + e.what());
        return false;
    }
}

// The parse result is not looked at here, so an unreadable catalogue would give an empty list with
// the flag still set. That is why callers run CheckLocalFiles first.
void MoreAppsHandler::GenerateMoreApps() {
    std::vector<MoreApp> apps;
    MoreAppData data;
    TryParseMoreAppsJson(StorageManager::ReadNow(_jsonLocalPath, std::nullopt), data);
    for (const MoreAppData::MoreApp& app : SafeEntries(data, /*logRefusals=*/false))
        apps.push_back({LoadSprite(GetFileName(app.imageLink)), app.storeLink});
    // The list is stored before the flag is raised, so code that waits for the flag finds
    // GetMoreApps non-null.
    _moreApps = std::move(apps);
    CanShowMoreApps = true;
}

std::shared_ptr<engine::Sprite> MoreAppsHandler::LoadSprite(const std::string& spriteName) {
    // The doubled "/" names the same file as a single one.
    std::optional<std::string> path =
        StorageManager::GetFullPath(std::string(LocalPath) + "/" + spriteName);
    // With an error code the file test reports trouble as false instead of throwing, so a missing
    // file or a folder of that name ends in a null sprite.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return nullptr;
    std::ifstream in(*path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto texture = engine::Texture2D::Create(Dimension, Dimension);
    texture->LoadImage(bytes);  // a damaged file leaves the empty texture (and logs why)
    // The rectangle is measured after LoadImage, so it follows the size the texture has by then
    // rather than assuming Dimension.
    return engine::Sprite::Create(texture,
                                  engine::Rect{0, 0, static_cast<float>(texture->width()),
                                               static_cast<float>(texture->height())},
                                  _center);
}

void MoreAppsHandler::Start() {
    // The cached catalogue takes the last part of the server path as its file name. This must come
    // before the routine starts, since the cache check, the list building and the commit all use
    // the path.
    _jsonLocalPath = std::string(LocalPath) + GetFileName(JsonLink());
    StartRoutine(CheckMoreAppsVersion());
}

engine::Routine MoreAppsHandler::CheckMoreAppsVersion() {
    // The guard lives in the coroutine frame, so the count drops on every co_return and also when
    // the routine is destroyed while suspended.
    RunningRoutine running(_runningRoutines);
    engine::HttpRequest request = engine::HttpRequest::Get(VersionLink(), Limit(MaxVersionBytes));
    co_await request;
    // Without an answer there is no version to compare, so a complete cache is shown whichever
    // version it holds, and no download is tried.
    if (!request.succeeded()) {
        if (CheckLocalFiles())
            GenerateMoreApps();
        else
            CanShowMoreApps = false;
        co_return;
    }
    _latestVersion = request.text();
    Log::Print("Latest version: " + _latestVersion);
    if (_latestVersion == GetCurrentVersion()) {
        // A matching version is not enough: if the catalogue or an icon is missing, control falls
        // through to the download, just as for a changed version.
        if (CheckLocalFiles()) {
            GenerateMoreApps();
            co_return;
        }
        // Removes only the files lying directly in the storage root; the
        // download overwrites the cache folder's own files.
        try {
            StorageManager::EraseEverything();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("More apps: cannot clear the storage: ") +
                                    e.what());
        }
    }
    StartRoutine(DownloadFiles());
}

// Lowers the flag but leaves _moreApps and the cached files alone; an empty reason skips the log
// line.
void MoreAppsHandler::FailDownload(const std::string& why) {
    CanShowMoreApps = false;
    if (!why.empty()) engine::Debug::LogError("More apps: " + why);
}

engine::Routine MoreAppsHandler::DownloadFiles() {
    RunningRoutine running(_runningRoutines);
    engine::HttpRequest catalogueRequest =
        engine::HttpRequest::Get(JsonLink(), Limit(MaxCatalogueBytes));
    co_await catalogueRequest;
    if (!catalogueRequest.succeeded()) {
        // The server answered the version, so this is worth a line: the
        // cache stays as it was and nothing new is shown.
        FailDownload("the download of the catalogue failed (" + catalogueRequest.error() +
                     "); the cache is kept");
        co_return;
    }
    // The text is kept as received because CommitDownload writes this same text into the cache
    // after the icons have moved.
    const std::string catalogue = catalogueRequest.text();
    MoreAppData data;
    // The parser has already logged the exception or the entry count, so only the flag is lowered
    // here.
    if (!TryParseMoreAppsJson(catalogue, data)) {
        CanShowMoreApps = false;
        co_return;
    }
    const std::vector<MoreAppData::MoreApp> entries = SafeEntries(data, /*logRefusals=*/true);
    if (entries.empty()) {
        FailDownload("the catalogue has no entry that can be shown");
        co_return;
    }

    // Every icon goes to the staging folder first, one request at a time.
    std::vector<std::string> names;
    for (const MoreAppData::MoreApp& app : entries) {
        engine::HttpRequest iconRequest =
            engine::HttpRequest::Get(app.imageLink, Limit(MaxIconBytes));
        co_await iconRequest;
        // One failed icon ends the whole download before anything reaches the cache. Icons staged
        // earlier stay in the staging folder until a later commit removes it.
        if (!iconRequest.succeeded()) {
            FailDownload("the download of the icon " + GetFileName(app.imageLink) + " failed (" +
                         iconRequest.error() + "); the cache is kept");
            co_return;
        }
        const std::string name = GetFileName(app.imageLink);
        try {
            StorageManager::Write(std::string(StagingPath) + name, iconRequest.bytes());
        } catch (const std::exception& e) {
            FailDownload("cannot cache the icon " + name + ": " + e.what());
            co_return;
        }
        names.push_back(name);
    }
    if (!CommitDownload(names, catalogue)) {
        CanShowMoreApps = false;
        co_return;
    }
    // The version is stored only after the new cache passes the check. If it were stored earlier,
    // an incomplete cache would be recorded as the latest version.
    if (CheckLocalFiles()) {
        engine::Preferences::SetString(MoreAppVersionPref, _latestVersion);
        GenerateMoreApps();
    }
}

bool MoreAppsHandler::CommitDownload(const std::vector<std::string>& iconNames,
                                     const std::string& catalogue) {
    namespace fs = std::filesystem;
    const std::string root = StorageManager::ExternalLocation();
    try {
        fs::create_directories(root + std::string(LocalPath));
        for (const std::string& name : iconNames) {
            // Both folders lie under the same storage root, so a rename can move the file without
            // copying it. It replaces an icon of the same name from the previous catalogue.
            const fs::path staged = root + std::string(StagingPath) + name;
            if (!fs::exists(staged)) continue;  // a name listed twice moved already
            fs::rename(staged, root + std::string(LocalPath) + name);
        }
        // The catalogue last: until it is replaced, the old one still names
        // icons that are all in place.
        StorageManager::Write(_jsonLocalPath, catalogue);
        // The cache is already complete here, so the error code keeps a failed cleanup of the
        // staging folder from turning the commit into a failure.
        std::error_code ec;
        fs::remove_all(root + std::string(StagingPath), ec);
        return true;
    } catch (const std::exception& e) {
        FailDownload(std::string("cannot move the download into the cache: ") + e.what());
        return false;
    }
}
