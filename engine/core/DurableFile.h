// Files the game keeps in its data folder, written so that damage and
// sharing cannot lose them, and read so that a strange file cannot hang or
// flood the game.
//
//     if (int err = engine::WriteFileDurably(path, text.data(), text.size()))
//         report(std::strerror(err));
//     engine::FileRead read = engine::ReadRegularFile(path, 64 * 1024);
//     if (damaged) engine::MoveFileAside(path, error);
//     if (read.missing) ...; else if (!read.error.empty()) ...; else use(read.bytes);
//
// A write goes to a temporary file of its own beside the target (a unique
// name per write, so two writers never share one), is flushed to the disk,
// renamed over the target, and the folder is flushed: a crash, a full disk
// or a second copy of the game leaves the old file or a new one, whole.
// A read opens only regular files, without blocking (a FIFO or a device in
// the file's place is refused at once), and refuses files over a size bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes size bytes to path atomically and durably (see above). Returns 0,
/// or the system's error number on failure (ENOSPC: "No space left on
/// device"); the target then keeps its old content and no temporary file is left.
int WriteFileDurably(const std::string& path, const void* data, std::size_t size);

/// The outcome of ReadRegularFile.
struct FileRead {
    bool missing = false;        ///< nothing exists at the path
    std::string error;           ///< why it could not be read ("" on success)
    std::vector<uint8_t> bytes;  ///< the whole file on success
    bool ok() const { return !missing && error.empty(); }
};

/// Moves a damaged file aside beside itself, as "<path>.damaged-<time>" (numbered
/// when that name is taken, so no earlier copy is replaced), for a person to
/// look at instead of letting the next write overwrite it. Returns the new
/// path, or "" with error set when it could not be moved.
std::string MoveFileAside(const std::string& path, std::string& error);

/// Reads a whole regular file of at most maxBytes. Anything else at the
/// path (a folder, a FIFO, a device) and a larger file are errors.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine
