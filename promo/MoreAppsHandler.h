// The cross-promotion catalogue: once per run the handler asks the promotion
// server for the catalogue's version; when it changed (or the cache is
// incomplete) it downloads the catalogue and every icon it names, one request
// at a time, caches them under "MoreApps/" in file storage, and builds the
// list of entries the panel shows. CanShowMoreApps says when that list is ready.
//
//     if (MoreAppsHandler* h = MoreAppsHandler::Instance(); h->CanShowMoreApps)
//         for (const MoreApp& app : *h->GetMoreApps()) ...
//
// A catalogue is outside input: an icon name that is empty, "." or "..", or
// that would leave the cache folder is refused for its entry (one error
// line); only the first MaxEntries entries are taken (one line says so);
// responses are size-limited; each distinct icon is fetched and decoded
// once, off the main thread, and refused (one line) when its header
// announces more than MaxIconSide pixels a side. A download is staged in its
// own folder and moved into the cache only once every icon has arrived and
// decoded; a failure midway removes the staging folder (so does the next
// start), keeps the version, and shows the previous complete cache. A cached
// icon that no longer decodes makes the same version download again.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "promo/MoreApp.h"
#include "promo/MoreAppData.h"
#include "services/SingletonComponent.h"

namespace engine {
class Texture2D;
}

/// Downloads, caches and lists the maker's other apps. One live instance
/// (on the long-lived services object); Instance() makes one when none exists.
class MoreAppsHandler final : public SingletonComponent<MoreAppsHandler> {
public:
    /// Path of the version file on the promotion server.
    static constexpr std::string_view VersionPath = "/versionInfo/Kordelo_Android.txt";
    /// Path of the catalogue on the promotion server.
    static constexpr std::string_view JsonPath = "/Json/Kordelo_Android.json";
    /// Folder of the cache inside file storage.
    static constexpr std::string_view LocalPath = "MoreApps/";
    /// Folder a download is staged in until every file has arrived.
    static constexpr std::string_view StagingPath = "MoreAppsDownload/";
    /// Preference holding the version of the cached catalogue.
    static constexpr std::string_view MoreAppVersionPref = "MoreAppsVersion";
    /// Width and height of each icon's texture before the image is decoded into it.
    static constexpr int Dimension = 512;
    /// Largest accepted responses, bytes: a bigger one is a failed request.
    static constexpr std::size_t MaxVersionBytes = 64 * 1024;
    static constexpr std::size_t MaxCatalogueBytes = 1024 * 1024;
    static constexpr std::size_t MaxIconBytes = 4 * 1024 * 1024;
    /// Most entries taken from a catalogue (the panel shows a handful).
    static constexpr std::size_t MaxEntries = 50;
    /// Largest icon accepted, pixels a side: the size of the texture an
    /// icon is decoded into (the panel shows them far smaller).
    static constexpr int MaxIconSide = Dimension;
    /// The promotion server's address until a setting or --promo-server
    /// replaces it: a name that never answers, so nothing is shown.
    static constexpr std::string_view DefaultServerAddress = "https://promo.example.org";

    /// The promotion server's address (scheme and host, no trailing "/").
    static const std::string& ServerAddress();
    /// Replaces the server address (a trailing "/" is dropped); read when a
    /// handler starts its check.
    static void SetServerAddress(std::string address);
    /// Server address + VersionPath.
    static std::string VersionLink();
    /// Server address + JsonPath.
    static std::string JsonLink();

    /// True once the list is built; false at creation and after a failed download.
    bool CanShowMoreApps = false;

    /// True while the version check or the download is running.
    bool IsChecking() const { return _runningRoutines > 0; }
    /// The built list (null before it is built; wait for CanShowMoreApps).
    const std::vector<MoreApp>* GetMoreApps() const;
    /// The text after the last "/" of the link (the whole link when it has none).
    static std::string GetFileName(std::string_view link);
    /// The preference "MoreAppsVersion", or "" when it is not set.
    static std::string GetCurrentVersion();
    /// True when the icon file name may be cached: not empty, not "." or "..",
    /// and no "/", "\" or NUL byte (so it names a file inside the cache folder).
    static bool IsSafeIconName(std::string_view name);

    /// Parses catalogue text into `moreAppData` and logs the number of
    /// entries; true when there is at least one. A parse failure is logged
    /// as "Exception caught: ..." and gives false.
    bool TryParseMoreAppsJson(const std::optional<std::string>& jsonData, MoreAppData& moreAppData);
    /// True when the cached catalogue parses and every icon it names (of the
    /// entries with a safe name) is cached.
    bool CheckLocalFiles();
    /// Builds the list from the cache (called after CheckLocalFiles accepted it)
    /// and sets CanShowMoreApps.
    void GenerateMoreApps();
    /// The cached icon as a sprite over its whole texture, pivot at its centre;
    /// null when the file is missing. A file that is not an image (or a
    /// picture beyond MaxIconSide) gives the empty (transparent) texture it
    /// was to be decoded into. Decodes on the calling thread; the handler's
    /// own routines decode on a worker thread instead.
    std::shared_ptr<engine::Sprite> LoadSprite(const std::string& spriteName);

    /// The version check (started on the first frame).
    engine::Routine CheckMoreAppsVersion();
    /// Downloads the catalogue and its icons, then builds the list.
    engine::Routine DownloadFiles();

    void Start() override;

private:
    /// The first MaxEntries entries whose icon names may be cached; refusals
    /// (and the entries left over) are logged when asked.
    static std::vector<MoreAppData::MoreApp> SafeEntries(const MoreAppData& data, bool logRefusals);
    /// The distinct icon names of the entries, in first-use order.
    static std::vector<std::string> IconNames(const std::vector<MoreAppData::MoreApp>& entries);
    /// Decodes each named icon of the folder (inside file storage) once, on a
    /// worker thread, into _icons; counts the ones that fail in
    /// _iconFailures, logging one line each when asked.
    engine::Routine DecodeIcons(std::string folder, std::vector<std::string> names,
                                bool logFailures);
    /// Shows the complete cache, if there is one (after a failed request).
    engine::Routine ShowCache();
    /// Moves the staged icons into the cache, then writes the catalogue text.
    /// False (one error line) on a storage error.
    bool CommitDownload(const std::vector<std::string>& iconNames, const std::string& catalogue);
    /// Logs why a download failed (when there is a why) and removes its staging folder.
    void FailDownload(const std::string& why);
    /// Removes the staging folder and whatever a failed download left in it.
    static void RemoveStaging();
    /// The empty picture of an icon that is missing or cannot be decoded.
    std::shared_ptr<engine::Sprite> EmptyIcon();
    std::shared_ptr<engine::Sprite> IconSprite(std::shared_ptr<engine::Texture2D> texture);

    /// Counts itself in a running routine for as long as the routine lives.
    struct RunningRoutine {
        explicit RunningRoutine(int& count) : _count(count) { ++_count; }
        ~RunningRoutine() { --_count; }
        RunningRoutine(const RunningRoutine&) = delete;
        RunningRoutine& operator=(const RunningRoutine&) = delete;

    private:
        int& _count;
    };

    int _runningRoutines = 0;
    /// The decoded icons by file name (one per distinct name); null: missing.
    std::map<std::string, std::shared_ptr<engine::Sprite>> _icons;
    int _iconFailures = 0;
    std::optional<std::vector<MoreApp>> _moreApps;
    std::string _latestVersion;
    std::string _jsonLocalPath;
    engine::Vector2 _center{0.5f, 0.5f};
};
