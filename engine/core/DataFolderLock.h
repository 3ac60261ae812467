// Keeps one copy of the game per data folder: the first copy holds a lock on
// a small file in the folder for as long as it runs; a second copy asking
// for the same folder is told so and can stop before it touches any file.
// The lock ends with its holder (also when the process dies), so a crash
// never leaves the folder locked.
//
//     std::string why;
//     auto lock = engine::DataFolderLock::Acquire(dataDir, why);
//     if (!lock) { print why; stop; }
#pragma once

#include <memory>
#include <string>

namespace engine {

/// An exclusive lock on a data folder, held until the object is destroyed.
class DataFolderLock {
public:
    /// Name of the lock file inside the folder.
    static constexpr const char* FileName = ".lock";

    /// Locks the folder (which must exist). Null with why set when another
    /// process holds it ("another copy of the game uses ...") or when the
    /// lock file cannot be made (then why gives the system's reason and
    /// heldElsewhere() would be false: the caller may play on).
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& why,
                                                   bool* heldElsewhere = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

}  // namespace engine
