/*
 * Guards a folder with a non-blocking exclusive flock whose lifetime is that of the returned
 * object. Acquire either hands over the open descriptor or closes it and explains the failure in
 * why. Only a lock conflict sets heldElsewhere.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& why,
                                                        bool* heldElsewhere) {
    if (heldElsewhere) *heldElsewhere = false;
    const std::string path = folder + "/" + FileName;
    // O_CLOEXEC matters for the lock: a descriptor inherited by an executed program would keep it
    // held after this process ends.
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // flock locks belong to the open file: they end when it is closed, or
    // when the process ends in any way.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (heldElsewhere) *heldElsewhere = true;
            why = "another copy of the game is already using the data folder " + folder;
        } else {
            why = "cannot lock " + path + ": " + std::strerror(err);
        }
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
