#include "engine/core/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Flushes a folder's entries (a rename inside it) to the disk.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int WriteFileDurably(const std::string& path, const void* data, std::size_t size) {
    // A short hidden name in the same folder, so the rename stays on one
    // file system and a long target name cannot make it too long.
    const std::size_t slash = path.rfind('/');
    std::string pattern =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return errno;
    const std::string temp(name.data());
    // mkstemp makes the file private; the game's files are ordinary ones.
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return err;
    }
    SyncFolder(FolderOf(path));
    return 0;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead out;
    // Without blocking: opening a FIFO that nobody writes would wait forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // nothing there, or no folder for it
            out.missing = true;
        } else {
            out.error = std::strerror(errno);
        }
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        out.error = "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
    }
    if (!out.error.empty()) {
        ::close(fd);
        return out;
    }
    out.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16 * 1024];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // The file may grow while it is read: the bound still holds.
        if (out.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.error = "larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        out.bytes.insert(out.bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (!out.error.empty()) out.bytes.clear();
    return out;
}

std::string MoveFileAside(const std::string& path, std::string& error) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string base = path + ".damaged-" + std::to_string(stamp);
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec);
         ++n)
        aside = base + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    return aside;
}

}  // namespace engine
