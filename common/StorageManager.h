// File storage under the application's folders.
//
// Files are written under one writable root in the persistent-data folder
// (ExternalLocation, "<persistent data>/Storage/") and read back at once or
// through an asynchronous ReadOperation. Reads can fall back to read-only
// copies shipped with the game: files under the streaming-assets folder
// (InternalLocation, "<streaming assets>/Storage/"), which may be a URL, and
// built-in text resources under the name "Storage/..." (BuiltInResources).
//
// Callers pass names relative to a root ("MoreApps/Kordelo_Android.json");
// a full path is the root followed directly by the name. A name that would
// leave its root (an absolute path, ".." above the root, an empty name or a
// NUL byte) is refused by every operation with one error line; only
// IsFileExist and Delete also take a path of their own (absolute, or relative
// to the working folder) and test that first.
//
// Writes replace a file atomically (a temporary file beside it, then a
// rename), so a failure midway leaves the old content in place; their errors
// reach the caller as exceptions. Reads never throw: a failed read is logged
// and gives the caller's default.
//
// The roots follow the application's paths: they are computed when first
// needed and again whenever the persistent-data or streaming-assets path has
// changed (a root set by Init lasts until the persistent-data path changes).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReadOperation;

/// Static file-storage service. Main thread only.
class StorageManager {
public:
    /// Bytes of a binary file.
    using Bytes = std::vector<uint8_t>;

    /// Writable root, ending in "/".
    static std::string ExternalLocation();
    /// Read-only root shipped with the game (a folder or a URL), ending in "/".
    static std::string InternalLocation();
    /// Folder of the built-in text resources: "Storage/".
    static std::string ResourcesLocation();

    /// Makes the location (a "/" is appended when missing) the writable root
    /// and creates it with missing parents. Throws std::filesystem::filesystem_error
    /// when the folder cannot be made, std::invalid_argument for an empty location.
    static void Init(std::string storageLocation);
    /// Creates the folder part of a full file path (everything before its last
    /// "/"), with missing parents. Throws std::invalid_argument for a path
    /// without "/", std::filesystem::filesystem_error when a folder cannot be made.
    static void TouchPath(const std::string& storageLocation);
    /// A file name not yet in use: prepend + number + append, the number taken
    /// from the preference "lastGeneratedIndex" plus one (saved at once; every
    /// attempt uses a number up, and numbers are never reused).
    static std::string GetNewFileName(std::string_view prepend, std::string_view append);
    /// True when a file (not a folder) exists at the path itself, else under
    /// InternalLocation, else under ExternalLocation.
    static bool IsFileExist(const std::string& path);

    /// Writes the text (UTF-8, no byte-order mark) to ExternalLocation + file,
    /// replacing it atomically and creating its folders. Throws on failure
    /// (std::invalid_argument for a refused name, std::system_error or
    /// std::filesystem::filesystem_error for the file system).
    static void Write(const std::string& file, std::string_view data);
    /// Writes exactly the bytes; as the text form.
    static void Write(const std::string& file, const Bytes& data);

    /// The text of ExternalLocation + file (a byte-order mark is skipped); else
    /// the built-in resource "Storage/" + file without its extension (the part
    /// from the last "."); else defaultData. A read error is logged and gives
    /// defaultData. The internal root is not consulted.
    static std::optional<std::string> ReadNow(const std::string& file,
                                              std::optional<std::string> defaultData);
    /// The bytes of ExternalLocation + file, or nothing when there is no such
    /// file (an empty file gives an empty buffer). A read error is logged and
    /// gives nothing.
    static std::optional<Bytes> ReadBytesNow(const std::string& file);
    /// A new, not yet started asynchronous read of file whose data holds
    /// defaultData until the read replaces it.
    static std::shared_ptr<ReadOperation> Read(std::string file,
                                               std::optional<std::string> defaultData = {});
    /// ExternalLocation + file when that file exists, else InternalLocation +
    /// file when that exists; else logs "<internal path> Doesn't exist" and
    /// gives nothing.
    static std::optional<std::string> GetFullPath(const std::string& file);
    /// Deletes every file directly inside the writable root (when it exists);
    /// sub-folders and their contents stay.
    static void EraseEverything();
    /// True when the writable root holds fewer than two files directly inside
    /// it. Throws std::filesystem::filesystem_error when the root folder is missing.
    static bool IsStorageEmpty();
    /// Deletes the file at the path itself, else at ExternalLocation + path;
    /// true after a deletion, false when neither exists. Folders are never
    /// deleted and the internal root is never touched. A failing deletion is
    /// logged and gives false.
    static bool Delete(const std::string& filePath);

    /// True when the relative name stays inside its root: not empty, not
    /// absolute, no NUL byte, and no ".." that climbs above the root.
    static bool IsSafeRelativeName(std::string_view name);
    /// Writes the error line for a refused name (used by the reads).
    static void ReportRefusedName(std::string_view operation, std::string_view name);
    /// Forgets the roots (and a root set by Init) so they are computed again.
    static void ResetLocations();

    /// Reads a whole file as text, skipping a UTF-8 byte-order mark. Throws
    /// std::system_error when it cannot be opened or read.
    static std::string ReadTextFile(const std::string& path);
    /// Reads a whole file as bytes. Throws std::system_error on failure.
    static Bytes ReadBinaryFile(const std::string& path);
};
