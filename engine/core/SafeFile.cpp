/*
 * Replaces, reads and sets aside whole files, reporting failures as text in the caller's error
 * string. A write goes to a temporary file that is flushed, closed and then renamed over the
 * target, so a reader of the path finds the old content or the new, not a half-written mix.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes the whole text to a new file and flushes it to the disk.
bool WriteDurably(const std::string& path, std::string_view text, std::string& error) {
    // O_EXCL makes the open fail if the name already exists, so no other file is overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "could not create " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a full disk; otherwise the loop could spin forever. The
        // message is built before close, which may change errno.
        if (n <= 0) {
            error = "could not write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "could not flush " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only here.
    if (::close(fd) != 0) {
        error = "could not close " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Flushes a folder's entries (a rename inside it) to the disk.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary name no other process or earlier write uses.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    // The first write of a.json in process 42 uses a.json.tmp-42-1. Staying in the target's folder
    // keeps the rename within one file system.
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

bool SafeFile::Write(const std::string& path, std::string_view text, std::string& error) {
    const fs::path target(path);
    const std::string folder =
        target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::error_code ec;
    // A failure here is not reported itself; creating the temporary file then fails and gives the
    // error.
    fs::create_directories(folder, ec);
    const std::string tmp = TemporaryNameFor(path);
    // The new file reaches the disk before it replaces the old one, and the
    // rename reaches it before the write reports success.
    if (!WriteDurably(tmp, text, error)) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "could not replace " + path + ": " + ec.message();
        // The message is already composed, because this call overwrites ec.
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> SafeFile::Read(const std::string& path, std::string& error) {
    std::error_code ec;
    // A missing file leaves error untouched, so a caller that clears it first can tell absence
    // from a failed read.
    if (!fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    // An empty file sets the fail state on buf, not on in, so it reads as an empty string.
    if (in) buf << in.rdbuf();
    if (!in || in.bad()) {
        error = "the file " + path + " cannot be read";
        return std::nullopt;
    }
    return buf.str();
}

std::string SafeFile::MoveAside(const std::string& path, std::string& error) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string base = path + ".damaged-" + std::to_string(stamp);
    std::string aside = base;
    std::error_code ec;
    // A rename would replace an existing file, so a free name is sought: base, base-1, base-2. The
    // symlink test catches dangling links, which exists reports as absent.
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = "could not move " + path + " aside: " + ec.message();
        return {};
    }
    return aside;
}

}  // namespace engine
