/*
 * Keeps a cached cross-promotion list current and publishes it for the panel. Start launches the
 * version check, which either builds the list from a matching cache, falls back to ShowCache when
 * the request fails, or starts DownloadFiles. The routines share _icons: DecodeIcons refills it
 * and GenerateMoreApps reads it, so decoding comes before the list is built. GenerateMoreApps
 * takes its entries from the catalogue on disk, so a download has to be committed first. A failed
 * download runs FailDownload and then ShowCache, because the first clears CanShowMoreApps and the
 * second may set it again.
 */
#include "promo/MoreAppsHandler.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "common/StorageManager.h"
#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"
#include "engine/core/Preferences.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "services/Log.h"

namespace {

// A function-local static is built on first use, so the address can be read or replaced during
// start-up without depending on the order in which globals are initialised.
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

const std::vector<MoreApp>* MoreAppsHandler::GetMoreApps() const {
    // The pointer leads into the handler's own list. References to its elements end when
    // GenerateMoreApps assigns a new list.
    return _moreApps ? &*_moreApps : nullptr;
}

std::string MoreAppsHandler::GetFileName(std::string_view link) {
    const std::size_t slash = link.rfind('/');
    return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

std::string MoreAppsHandler::GetCurrentVersion() {
    return engine::Preferences::GetString(MoreAppVersionPref, "");
}

bool MoreAppsHandler::IsSafeIconName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would stop before it and cover only the two slashes.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::vector<MoreAppData::MoreApp> MoreAppsHandler::SafeEntries(const MoreAppData& data,
                                                               bool logRefusals) {
    std::vector<MoreAppData::MoreApp> safe;
    size_t looked = 0;
    for (const MoreAppData::MoreApp& app : data.moreApps) {
        // The limit counts accepted entries, so a refused one does not use up a place.
        if (safe.size() == MaxEntries) break;
        ++looked;
        if (IsSafeIconName(GetFileName(app.imageLink))) {
            safe.push_back(app);
        } else if (logRefusals) {
            engine::Debug::LogError("More apps: refused the entry with icon link \"" +
                                    app.imageLink +
                                    "\": its file name would leave the cache folder");
        }
    }
    // With 60 entries of which 2 among the first 52 are refused, the loop stops with looked at 52
    // and the line is logged. With exactly 50 good entries looked equals the size, and nothing is
    // logged.
    if (logRefusals && looked < data.moreApps.size())
        engine::Debug::LogError("More apps: the catalogue has " +
                                std::to_string(data.moreApps.size()) + " entries; the first " +
                                std::to_string(MaxEntries) + " are taken");
    return safe;
}

std::vector<std::string> MoreAppsHandler::IconNames(
    const std::vector<MoreAppData::MoreApp>& entries) {
    std::vector<std::string> names;
    for (const MoreAppData::MoreApp& app : entries) {
        std::string name = GetFileName(app.imageLink);
        // A linear search keeps the first-use order and is cheap, since SafeEntries returns at
        // most MaxEntries entries.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

// The output is cleared on entry and again on failure, so callers that ignore the result, such as
// GenerateMoreApps, see an empty catalogue and not a half-filled one. Absent or empty text takes
// the same path as a parse error.
bool MoreAppsHandler::TryParseMoreAppsJson(const std::optional<std::string>& jsonData,
                                           MoreAppData& moreAppData) {
    moreAppData = {};
    try {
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

// Tests only that the files exist; whether an icon still decodes shows up later in DecodeIcons.
// One missing icon rejects the whole cache, and so does a catalogue with no acceptable entry.
bool MoreAppsHandler::CheckLocalFiles() {
    try {
        if (!StorageManager::IsFileExist(_jsonLocalPath)) return false;
        MoreAppData data;
        if (!TryParseMoreAppsJson(StorageManager::ReadNow(_jsonLocalPath, std::nullopt), data))
            return false;
        const auto entries = SafeEntries(data, /*logRefusals=*/false);
        if (entries.empty()) return false;
        for (const MoreAppData::MoreApp& app : entries)
            if (!StorageManager::IsFileExist(std::string(LocalPath) + GetFileName(app.imageLink)))
                return false;
        return true;
    } catch (const std::exception& e) {
        Log::Print(std::string("Exception caught: ") + e.what());
        return false;
    }
}

void MoreAppsHandler::GenerateMoreApps() {
    std::vector<MoreApp> apps;
    MoreAppData data;
    TryParseMoreAppsJson(StorageManager::ReadNow(_jsonLocalPath, std::nullopt), data);
    for (const MoreAppData::MoreApp& app : SafeEntries(data, /*logRefusals=*/false)) {
        const std::string name = GetFileName(app.imageLink);
        // Entries naming one icon share its one decoded picture.
        auto it = _icons.find(name);
        // DecodeIcons has normally filled the map already, so LoadSprite runs only for a name it
        // did not cover. A null sprite stored for a missing file counts as found and is not tried
        // again.
        if (it == _icons.end()) it = _icons.emplace(name, LoadSprite(name)).first;
        apps.push_back({it->second, app.storeLink});
    }
    // The list is stored before the flag is raised, so code that sees CanShowMoreApps set by this
    // method also finds a list.
    _moreApps = std::move(apps);
    CanShowMoreApps = true;
}

std::shared_ptr<engine::Sprite> MoreAppsHandler::IconSprite(
    std::shared_ptr<engine::Texture2D> texture) {
    // The size has to be read before the texture is moved into the sprite on the next line.
    const engine::Rect rect{0, 0, static_cast<float>(texture->width()),
                            static_cast<float>(texture->height())};
    return engine::Sprite::Create(std::move(texture), rect, _center);
}

std::shared_ptr<engine::Sprite> MoreAppsHandler::EmptyIcon() {
    return IconSprite(engine::Texture2D::Create(Dimension, Dimension));
}

std::shared_ptr<engine::Sprite> MoreAppsHandler::LoadSprite(const std::string& spriteName) {
    // The doubled "/" names the same file as a single one.
    std::optional<std::string> path =
        StorageManager::GetFullPath(std::string(LocalPath) + "/" + spriteName);
    if (!path) return nullptr;
    engine::FileRead file = engine::ReadRegularFile(*path, MaxIconBytes);
    if (file.missing) return nullptr;
    auto texture = engine::Texture2D::Create(Dimension, Dimension);
    // A damaged or oversized file leaves the empty texture (and logs why).
    if (file.ok()) texture->LoadImage(file.bytes, {MaxIconSide, MaxIconSide});
    return IconSprite(std::move(texture));
}

// The folder and names are taken by value because the routine suspends during each decode, and
// references to a caller's temporaries could dangle by then. Results are keyed by file name
// without the folder, so icons decoded from staging still serve after they have moved into the
// cache.
engine::Routine MoreAppsHandler::DecodeIcons(std::string folder, std::vector<std::string> names,
                                             bool logFailures) {
    RunningRoutine running(_runningRoutines);
    // Starting from an empty map drops the pictures of an earlier pass, for example staged icons
    // when ShowCache goes back to the old ones.
    _icons.clear();
    _iconFailures = 0;
    const std::string root = StorageManager::ExternalLocation() + folder;
    for (const std::string& name : names) {
        engine::FileRead file = engine::ReadRegularFile(root + name, MaxIconBytes);
        // Holds the reading error for now; a decode that fails replaces it, so the log line names
        // the step that went wrong.
        std::string why = file.missing ? "the file is missing" : file.error;
        std::shared_ptr<engine::Sprite> sprite;
        if (file.ok()) {
            // One decode at a time on a worker thread: the screen keeps
            // drawing, and at most one icon's pixels are in the making.
            engine::ImageDecodeJob job =
                engine::ImageDecodeJob::Start(std::move(file.bytes), {MaxIconSide, MaxIconSide});
            co_await job;
            engine::DecodedImage image = job.Take();
            if (image.ok() && !image.warning.empty())
                engine::Debug::LogWarning("More apps: the icon " + name +
                                          " decoded with a warning: " + image.warning);
            if (image.ok()) {
                auto texture = engine::Texture2D::Create(1, 1);
                texture->TakeImage(std::move(image));
                texture->SetName(name);
                // IconSprite comes after TakeImage because it takes the sprite's rectangle from
                // the texture's size at that moment.
                sprite = IconSprite(std::move(texture));
            } else {
                why = image.error;
            }
        }
        if (!sprite) {
            // Missing files count as failures too, not only damaged ones. The version check and
            // the download both rely on this count being zero before they accept a set of icons.
            ++_iconFailures;
            if (logFailures)
                engine::Debug::LogError("More apps: the icon " + name + " cannot be shown: " + why);
            // A picture that cannot be shown keeps its empty, full-size texture.
            sprite = file.missing ? nullptr : EmptyIcon();
        }
        _icons[name] = std::move(sprite);
    }
}

// Unlike the version check, this ignores _iconFailures: a damaged icon appears as an empty picture
// and the other entries are still shown. An incomplete cache clears CanShowMoreApps.
engine::Routine MoreAppsHandler::ShowCache() {
    RunningRoutine running(_runningRoutines);
    if (!CheckLocalFiles()) {
        CanShowMoreApps = false;
        co_return;
    }
    MoreAppData data;
    TryParseMoreAppsJson(StorageManager::ReadNow(_jsonLocalPath, std::nullopt), data);
    co_await DecodeIcons(std::string(LocalPath), IconNames(SafeEntries(data, false)),
                         /*logFailures=*/true);
    GenerateMoreApps();
}

void MoreAppsHandler::RemoveStaging() {
    std::error_code ec;
    // The error_code overload reports file-system errors without throwing, and a folder that does
    // not exist is no error, so this can be called whether or not anything was staged.
    std::filesystem::remove_all(StorageManager::ExternalLocation() + std::string(StagingPath), ec);
}

void MoreAppsHandler::Start() {
    // The cached catalogue keeps the file name of its link, inside LocalPath. It must be set
    // before the check starts, since CheckLocalFiles, GenerateMoreApps and CommitDownload all use
    // it.
    _jsonLocalPath = std::string(LocalPath) + GetFileName(JsonLink());
    // What a download that died with the last run left behind.
    RemoveStaging();
    StartRoutine(CheckMoreAppsVersion());
}

engine::Routine MoreAppsHandler::CheckMoreAppsVersion() {
    RunningRoutine running(_runningRoutines);
    engine::HttpRequest request = engine::HttpRequest::Get(VersionLink(), Limit(MaxVersionBytes));
    co_await request;
    if (!request.succeeded()) {
        co_await ShowCache();
        co_return;
    }
    _latestVersion = request.text();
    Log::Print("Latest version: " + _latestVersion);
    // The texts are compared exactly as received. DownloadFiles stores the same untrimmed text, so
    // a trailing line break in the version file does not cause a difference.
    if (_latestVersion == GetCurrentVersion()) {
        if (CheckLocalFiles()) {
            MoreAppData data;
            TryParseMoreAppsJson(StorageManager::ReadNow(_jsonLocalPath, std::nullopt), data);
            co_await DecodeIcons(std::string(LocalPath), IconNames(SafeEntries(data, false)),
                                 /*logFailures=*/true);
            if (_iconFailures == 0) {
                GenerateMoreApps();
                co_return;
            }
            // A damaged cached icon is repaired by downloading again.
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
    // Reached when the version differs, or when it matches but the cache is incomplete or has an
    // icon that fails to decode.
    StartRoutine(DownloadFiles());
}

void MoreAppsHandler::FailDownload(const std::string& why) {
    CanShowMoreApps = false;
    if (!why.empty()) engine::Debug::LogError("More apps: " + why);
    RemoveStaging();
}

engine::Routine MoreAppsHandler::DownloadFiles() {
    RunningRoutine running(_runningRoutines);
    engine::HttpRequest catalogueRequest =
        engine::HttpRequest::Get(JsonLink(), Limit(MaxCatalogueBytes));
    co_await catalogueRequest;
    if (!catalogueRequest.succeeded()) {
        // The server answered the version, so this is worth a line: the
        // cache stays as it was and is shown.
        FailDownload("the download of the catalogue failed (" + catalogueRequest.error() +
                     "); the cache is kept");
        co_await ShowCache();
        co_return;
    }
    const std::string catalogue = catalogueRequest.text();
    MoreAppData data;
    if (!TryParseMoreAppsJson(catalogue, data)) {
        // The reason is empty because TryParseMoreAppsJson has already printed the exception or
        // the entry count of zero.
        FailDownload("");
        co_await ShowCache();
        co_return;
    }
    const std::vector<MoreAppData::MoreApp> entries = SafeEntries(data, /*logRefusals=*/true);
    if (entries.empty()) {
        FailDownload("the catalogue has no entry that can be shown");
        co_await ShowCache();
        co_return;
    }

    // Every icon goes to the staging folder first, one request at a time,
    // each distinct link once (a later link with the same file name wins).
    std::vector<std::string> fetched;
    // Links and file names are tracked apart. For "/a/x.png" and "/b/x.png" both links are
    // fetched, the second overwrites the first in staging, and names holds "x.png" once.
    std::vector<std::string> names;
    for (const MoreAppData::MoreApp& app : entries) {
        if (std::find(fetched.begin(), fetched.end(), app.imageLink) != fetched.end()) continue;
        fetched.push_back(app.imageLink);
        engine::HttpRequest iconRequest =
            engine::HttpRequest::Get(app.imageLink, Limit(MaxIconBytes));
        co_await iconRequest;
        const std::string name = GetFileName(app.imageLink);
        if (!iconRequest.succeeded()) {
            FailDownload("the download of the icon " + name + " failed (" + iconRequest.error() +
                         "); the cache is kept");
            co_await ShowCache();
            co_return;
        }
        // The error is carried out of the handler in a string because C++ does not allow co_await
        // inside a catch block, and ShowCache has to be awaited.
        std::string writeError;
        try {
            StorageManager::Write(std::string(StagingPath) + name, iconRequest.bytes());
        } catch (const std::exception& e) {
            writeError = e.what();
        }
        if (!writeError.empty()) {
            FailDownload("cannot cache the icon " + name + ": " + writeError);
            co_await ShowCache();
            co_return;
        }
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // The new catalogue is taken only when every icon decodes (one line per
    // icon that does not); the version is stored only then.
    co_await DecodeIcons(std::string(StagingPath), names, /*logFailures=*/true);
    if (_iconFailures > 0) {
        FailDownload("the catalogue's icons do not all decode; the cache is kept");
        co_await ShowCache();
        co_return;
    }
    // CommitDownload has already called FailDownload when it returns false, so only the cache
    // remains to be shown.
    if (!CommitDownload(names, catalogue)) {
        co_await ShowCache();
        co_return;
    }
    if (CheckLocalFiles()) {
        // The version is saved after the files are in place and checked. If the run ends earlier,
        // the old version stays stored, and the next start sees a difference and downloads again.
        engine::Preferences::SetString(MoreAppVersionPref, _latestVersion);
        GenerateMoreApps();  // with the icons decoded from the staging folder
    }
}
// Moves files by renaming them within the storage root, so no icon's bytes are written a second
// time. The names must come from a staging pass in which all icons decoded.
bool MoreAppsHandler::CommitDownload(const std::vector<std::string>& iconNames,
                                     const std::string& catalogue) {
    namespace fs = std::filesystem;
    const std::string root = StorageManager::ExternalLocation();
    try {
        fs::create_directories(root + std::string(LocalPath));
        for (const std::string& name : iconNames) {
            const fs::path staged = root + std::string(StagingPath) + name;
            if (!fs::exists(staged)) continue;  // a name listed twice moved already
            fs::rename(staged, root + std::string(LocalPath) + name);
        }
        // The catalogue last: until it is replaced, the old one still names
        // icons that are all in place.
        StorageManager::Write(_jsonLocalPath, catalogue);
        RemoveStaging();
        return true;
    } catch (const std::exception& e) {
        FailDownload(std::string("cannot move the download into the cache: ") + e.what());
        return false;
    }
}
