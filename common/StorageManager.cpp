/*
 * Stores and finds files under two roots: a writable folder used by writes and deletions, and a
 * read-only one consulted only when looking up paths. Callers pass a name relative to a root; it
 * is checked as text first, then appended to the root string, which is why both roots end in "/".
 * Both roots live in one static record that is compared with the application's paths on each
 * access, without locking. Writes throw on failure, while the reads by name log the error and
 * return the caller's default or nothing.
 */
#include "common/StorageManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/BuiltInResources.h"
#include "common/ReadOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"
#include "engine/core/Preferences.h"
#include "engine/platform/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LastGeneratedIndexKey = "lastGeneratedIndex";

// The roots in use, together with the application paths they were derived from, so that a changed
// path can be noticed.
struct Roots {
    bool computed = false;
    std::string persistentSource;
    std::string streamingSource;
    std::string external;
    std::string internal;
    bool externalFromInit = false;
};

// Each root is rebuilt only when its own source path differs from the remembered one. A root set
// by Init therefore survives calls in which the persistent path is unchanged, and a new streaming
// path does not disturb it. The reference points to the static record, so changes made through it
// last.
Roots& CurrentRoots() {
    static Roots roots;
    const std::string persistent = engine::Application::persistentDataPath();
    const std::string streaming = engine::Application::streamingAssetsPath();
    if (!roots.computed || roots.persistentSource != persistent) {
        roots.persistentSource = persistent;
        roots.external = persistent + "/Storage/";
        roots.externalFromInit = false;
    }
    if (!roots.computed || roots.streamingSource != streaming) {
        roots.streamingSource = streaming;
        roots.internal = streaming + "/Storage/";
    }
    roots.computed = true;
    return roots;
}

// Uses the error-code overload, so a missing or unreachable path gives false instead of an
// exception. Links are followed: a link to a file counts as a file.
bool IsRegularFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

// Writes all bytes through a temporary file of their own beside the target,
// flushed to the disk before it is renamed over the target. On any failure
// the temporary file is removed and the target keeps its old content.
void WriteAtomically(const std::string& target, const void* data, size_t size) {
    // WriteFileDurably returns 0 on success and otherwise an error number, which becomes the
    // exception's code.
    if (const int err = engine::WriteFileDurably(target, data, size))
        ThrowErrno(err, "StorageManager: cannot write " + target);
}

// Shared body of both Write forms. The name is checked before anything touches the disk, so a
// refused name creates no folders. For "MoreApps/list.json", TouchPath first makes the MoreApps
// folder under the root, because the temporary file is created beside the target.
void WriteChecked(const std::string& file, const void* data, size_t size) {
    if (!StorageManager::IsSafeRelativeName(file)) {
        StorageManager::ReportRefusedName("Write", file);
        throw std::invalid_argument("StorageManager: refused to write '" + file +
                                    "': the name leads outside the storage folder");
    }
    const std::string full = StorageManager::ExternalLocation() + file;
    StorageManager::TouchPath(full);
    WriteAtomically(full, data, size);
}

}  // namespace

std::string StorageManager::ExternalLocation() {
    return CurrentRoots().external;
}
std::string StorageManager::InternalLocation() {
    return CurrentRoots().internal;
}
std::string StorageManager::ResourcesLocation() {
    return "Storage/";
}

void StorageManager::ResetLocations() {
    // CurrentRoots refreshes the record first; clearing the flag afterwards makes the next access
    // rebuild both roots, even if the paths are unchanged.
    CurrentRoots().computed = false;
}

void StorageManager::Init(std::string storageLocation) {
    if (storageLocation.empty())
        throw std::invalid_argument("StorageManager::Init: empty location");
    // Names are appended directly, so without the slash "data" and "a.txt" would become
    // "dataa.txt".
    if (storageLocation.back() != '/') storageLocation += '/';
    // Fetching the record first brings its remembered paths up to date, so the next access sees no
    // change and keeps the root set here.
    Roots& roots = CurrentRoots();
    roots.external = storageLocation;
    roots.externalFromInit = true;
    fs::create_directories(fs::path(storageLocation));
}

void StorageManager::TouchPath(const std::string& storageLocation) {
    const size_t slash = storageLocation.rfind('/');
    if (slash == std::string::npos) {
        throw std::invalid_argument("StorageManager::TouchPath: '" + storageLocation +
                                    "' has no folder part");
    }
    const std::string folder = storageLocation.substr(0, slash);
    // For "/a.txt" the slash is at 0 and the folder part is empty; there is nothing to create.
    if (folder.empty()) return;  // the file system root
    fs::create_directories(fs::path(folder));
}

std::string StorageManager::GetNewFileName(std::string_view prepend, std::string_view append) {
    while (true) {
        const int last = engine::Preferences::GetInt(LastGeneratedIndexKey, 0);
        // Checked before adding one, since overflowing a signed int is undefined behaviour.
        if (last == INT_MAX) throw std::overflow_error("StorageManager: file numbers are used up");
        const int next = last + 1;
        // The number is saved before the name is tested, so it stays used up even when the name is
        // taken. With 7 stored and "shot8.png" present, the loop saves 8, then 9, and returns
        // "shot9.png". No file is created here.
        engine::Preferences::SetInt(LastGeneratedIndexKey, next);
        engine::Preferences::Save();
        std::string candidate = std::string(prepend) + std::to_string(next) + std::string(append);
        if (!IsFileExist(candidate)) return candidate;
    }
}

bool StorageManager::IsFileExist(const std::string& path) {
    if (IsRegularFile(path)) return true;
    if (!IsSafeRelativeName(path)) return false;
    return IsRegularFile(InternalLocation() + path) || IsRegularFile(ExternalLocation() + path);
}

void StorageManager::Write(const std::string& file, std::string_view data) {
    WriteChecked(file, data.data(), data.size());
}

void StorageManager::Write(const std::string& file, const Bytes& data) {
    WriteChecked(file, data.data(), data.size());
}

std::optional<std::string> StorageManager::ReadNow(const std::string& file,
                                                   std::optional<std::string> defaultData) {
    if (!IsSafeRelativeName(file)) {
        ReportRefusedName("ReadNow", file);
        return defaultData;
    }
    const std::string path = ExternalLocation() + file;
    if (IsRegularFile(path)) {
        try {
            return ReadTextFile(path);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
            // A file that exists but cannot be read gives the default at once; the built-in
            // resource is not tried.
            return defaultData;
        }
    }
    // Built-in resources are looked up without an extension: "MoreApps/list.json" becomes
    // "Storage/MoreApps/list".
    std::string resource = ResourcesLocation() + file;
    const size_t dot = resource.rfind('.');
    if (dot != std::string::npos) resource.resize(dot);
    if (std::optional<std::string> text = BuiltInResources::Find(resource)) return text;
    return defaultData;
}

std::optional<StorageManager::Bytes> StorageManager::ReadBytesNow(const std::string& file) {
    if (!IsSafeRelativeName(file)) {
        ReportRefusedName("ReadBytesNow", file);
        return std::nullopt;
    }
    const std::string path = ExternalLocation() + file;
    if (!IsRegularFile(path)) return std::nullopt;
    try {
        return ReadBinaryFile(path);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return std::nullopt;
    }
}

std::shared_ptr<ReadOperation> StorageManager::Read(std::string file,
                                                    std::optional<std::string> defaultData) {
    return std::make_shared<ReadOperation>(std::move(file), std::move(defaultData));
}

std::optional<std::string> StorageManager::GetFullPath(const std::string& file) {
    if (!IsSafeRelativeName(file)) {
        ReportRefusedName("GetFullPath", file);
        return std::nullopt;
    }
    std::string external = ExternalLocation() + file;
    if (IsRegularFile(external)) return external;
    std::string internal = InternalLocation() + file;
    if (IsRegularFile(internal)) return internal;
    engine::Debug::Log(internal + " Doesn't exist");
    return std::nullopt;
}

void StorageManager::EraseEverything() {
    const fs::path root(ExternalLocation());
    // Iterating a missing folder would throw, so a root not yet created counts as nothing to
    // erase.
    if (!fs::is_directory(root)) return;
    // Paths are collected before deleting, because whether a running directory iterator notices
    // removals is unspecified.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        std::error_code ec;
        if (!entry.is_directory(ec)) files.push_back(entry.path());
    }
    for (const fs::path& f : files) fs::remove(f);
}

bool StorageManager::IsStorageEmpty() {
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ExternalLocation()))) {
        std::error_code ec;
        // Folders fail the first test and are not counted; the scan stops at the second file.
        if (!entry.is_directory(ec) && ++files >= 2) return false;
    }
    return true;
}

bool StorageManager::Delete(const std::string& filePath) {
    std::string target;
    if (IsRegularFile(filePath)) {
        target = filePath;
    } else if (IsSafeRelativeName(filePath) && IsRegularFile(ExternalLocation() + filePath)) {
        target = ExternalLocation() + filePath;
    } else {
        return false;
    }
    std::error_code ec;
    // Remove also returns false without an error code when the file disappeared after the check
    // above, hence the two messages.
    if (!fs::remove(fs::path(target), ec)) {
        engine::Debug::LogError("StorageManager: cannot delete " + target + ": " +
                                (ec ? ec.message() : std::string("it vanished")));
        return false;
    }
    return true;
}

// Walks the name part by part, tracking the depth below the root, without touching the disk.
// "a/../b" goes 1, 0, 1 and is accepted; "a/../../b" goes 1, 0, -1 and is refused, even though a
// later part climbs back. Empty parts (from a trailing slash) and "." leave the depth alone.
bool StorageManager::IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    const fs::path p{std::string(name)};
    if (p.has_root_path()) return false;
    int depth = 0;
    for (const fs::path& part : p) {
        const std::string s = part.string();
        if (s == "..") {
            if (--depth < 0) return false;
        } else if (!s.empty() && s != ".") {
            ++depth;
        }
    }
    return true;
}

void StorageManager::ReportRefusedName(std::string_view operation, std::string_view name) {
    std::string shown(name);
    for (char& c : shown)
        if (c == '\0') c = '?';
    engine::Debug::LogError("StorageManager::" + std::string(operation) + ": refused the name '" +
                            shown + "': it leads outside the storage folder");
}

std::string StorageManager::ReadTextFile(const std::string& path) {
    Bytes bytes = ReadBinaryFile(path);
    size_t skip = 0;
    // The size is tested first so that short files are not indexed past their end. A file holding
    // only the mark gives an empty text.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) skip = 3;
    return std::string(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
}

StorageManager::Bytes StorageManager::ReadBinaryFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; O_CLOEXEC keeps the
    // descriptor from programs started by this process.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) ThrowErrno(errno, "StorageManager: cannot open " + path);
    Bytes out;
    // Read until the end rather than trusting the reported size: some files
    // (devices, /proc) report none, and a file may change while it is read.
    uint8_t chunk[64 * 1024];
    while (true) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            const int err = errno;
            close(fd);
            ThrowErrno(err, "StorageManager: cannot read " + path);
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    close(fd);
    return out;
}
