// Files of the persistent-data folder that must survive a crash: every
// write is atomic and durable (a temporary file beside the real one, under
// a name unique to this process and this write, flushed to the disk,
// renamed over the real one, the folder flushed), so a process killed or a
// power loss mid-write leaves the old file or the new one, never a mix.
// A file found damaged is moved aside (".damaged-<time>", numbered when
// that name is taken) so that the next write does not overwrite what a
// person may want to look at.
//
//     std::string error;
//     if (!engine::SafeFile::Write(path, text, error)) Debug::LogError(error);
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Crash-safe writing and reading of small whole files. Static operations only.
class SafeFile {
public:
    SafeFile() = delete;

    /// Replaces the file at path with text, atomically and durably (the
    /// folders are made when missing). False with error set on failure;
    /// the old file is then untouched and no temporary file is left.
    static bool Write(const std::string& path, std::string_view text, std::string& error);
    /// The whole file, or nothing when it does not exist; a file that exists
    /// but cannot be read gives nothing with error set.
    static std::optional<std::string> Read(const std::string& path, std::string& error);
    /// Moves a damaged file aside beside itself; returns the new path ("" with
    /// error set when it could not be moved).
    static std::string MoveAside(const std::string& path, std::string& error);
};

}  // namespace engine
