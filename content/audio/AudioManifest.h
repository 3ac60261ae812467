// The audio manifest: the list of clips made at build time, read from
// <audio folder>/manifest.json. A JSON array with one object per clip:
//
//     {"name": "B", "file": "letters/B.ogg", "kind": "letter", "duration": 0.61}
//     {"name": "bear", "file": "words/bear.ogg", "kind": "word", "duration": 0.7,
//      "letter": "B", "set": 2}
//     {"name": "music_4", "file": "music/music_4.ogg", "kind": "music", "duration": 76.8}
//
// kind is one of letter, word, instruction, effect, music; file is relative
// to the audio folder and may not leave it; duration is in seconds. Other
// members are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The kind of a clip of the manifest.
enum class ClipKind { Letter, Word, Instruction, Effect, Music };

/// One clip of the manifest.
struct AudioManifestEntry {
    std::string name;  ///< the name the game asks for
    std::string file;  ///< path relative to the audio folder
    ClipKind kind = ClipKind::Effect;
    double duration = 0;  ///< seconds
    char letter = 0;      ///< letters and words: the capital letter 'A'-'Z'
    int set = 0;          ///< words: 1 (first object set) or 2 (second)
    int track = -1;       ///< music: the track number of "music_<n>"
};

/// A parsed manifest.
struct AudioManifest {
    /// The usable entries, in manifest order.
    std::vector<AudioManifestEntry> entries;
    /// One line per entry that was left out, naming it and why.
    std::vector<std::string> problems;

    /// Parses a manifest text. Returns nothing (error set) when the text is
    /// not a JSON array; entries that are unusable are left out and listed
    /// in problems.
    static std::optional<AudioManifest> Parse(std::string_view text, std::string& error);
    /// Reads and parses a manifest file (error names the file and the cause).
    static std::optional<AudioManifest> ReadFile(const std::string& path, std::string& error);
    /// True when a relative path stays inside its folder: not empty, not
    /// absolute, no "." or ".." parts, no backslashes or NUL characters.
    static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace content
