/*
 * Reads a JSON list of clips into typed entries, collecting a reason for each entry it rejects.
 * ReadFile loads the text and passes it to Parse, which runs ReadEntry on every array element and
 * sorts the results into entries or problems. A bad element costs only itself, while an unreadable
 * file, invalid JSON or a top level that is not an array fails the whole read through the error
 * string.
 */
#include "content/audio/AudioManifest.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {

namespace {

std::optional<ClipKind> KindFromText(std::string_view kind) {
    if (kind == "letter") return ClipKind::Letter;
    if (kind == "word") return ClipKind::Word;
    if (kind == "instruction") return ClipKind::Instruction;
    if (kind == "effect") return ClipKind::Effect;
    if (kind == "music") return ClipKind::Music;
    return std::nullopt;
}

// Accepts exactly one ASCII letter in either case: "b" gives 'B', while "", "BB" and "1" give
// nothing.
std::optional<char> CapitalLetter(std::string_view text) {
    if (text.size() != 1) return std::nullopt;
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    return c;
}

// "music_<n>" -> n, or -1.
int TrackNumber(std::string_view name) {
    constexpr std::string_view Prefix = "music_";
    // The <= also refuses a bare "music_" with no digits after it.
    if (name.size() <= Prefix.size() || name.substr(0, Prefix.size()) != Prefix) return -1;
    int n = 0;
    for (char c : name.substr(Prefix.size())) {
        // The limit is tested before the next digit is added, which keeps n far from overflow:
        // "music_10009" still gives 10009, but "music_10010" is refused at its last digit.
        if (c < '0' || c > '9' || n > 1000) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Returns null when the member is missing or is not a string. The pointer refers into item, so it
// is valid only while item lives unchanged.
const std::string* Text(const nlohmann::json& item, const char* member) {
    auto it = item.find(member);
    if (it == item.end() || !it->is_string()) return nullptr;
    return &it->get_ref<const std::string&>();
}

// Reads one entry; returns the reason it cannot be used, or "" when it can.
std::string ReadEntry(const nlohmann::json& item, AudioManifestEntry& out) {
    if (!item.is_object()) return "not an object";
    const std::string* name = Text(item, "name");
    if (!name || name->empty()) return "no name";
    // Stored before the other checks so that Parse can name the clip when a later one fails.
    out.name = *name;
    const std::string* file = Text(item, "file");
    if (!file) return "no file";
    if (!AudioManifest::IsSafeRelativePath(*file))
        return "file \"" + *file + "\" leaves the audio folder";
    out.file = *file;
    const std::string* kindText = Text(item, "kind");
    auto kind = kindText ? KindFromText(*kindText) : std::nullopt;
    if (!kind) return "unknown kind";
    out.kind = *kind;
    if (auto d = item.find("duration"); d != item.end()) {
        if (!d->is_number() || !std::isfinite(d->get<double>()) || d->get<double>() < 0)
            return "duration is not a number of seconds";
        out.duration = d->get<double>();
    }
    switch (out.kind) {
        case ClipKind::Letter: {
            const std::string* letter = Text(item, "letter");
            // A letter clip may leave out "letter" and use its name, so the name "B" is enough. A
            // word has no such fallback.
            auto c = CapitalLetter(letter ? *letter : out.name);
            if (!c) return "no letter A-Z";
            out.letter = *c;
            break;
        }
        case ClipKind::Word: {
            const std::string* letter = Text(item, "letter");
            auto c = letter ? CapitalLetter(*letter) : std::nullopt;
            if (!c) return "no letter A-Z";
            out.letter = *c;
            auto set = item.find("set");
            // The type is tested before get<int>, which would throw on a string. A value written
            // as 1.0 is a float and is refused too.
            if (set == item.end() || !set->is_number_integer() ||
                (set->get<int>() != 1 && set->get<int>() != 2))
                return "set is not 1 or 2";
            out.set = set->get<int>();
            break;
        }
        case ClipKind::Music:
            out.track = TrackNumber(out.name);
            if (out.track < 0) return "music is not named music_<number>";
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

bool AudioManifest::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Running while start equals the size gives a trailing slash its own empty part: in "letters/"
    // start reaches 8, the part is empty and the path is refused. The same test catches "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<AudioManifest> AudioManifest::Parse(std::string_view text, std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "not a JSON array of clips";
        return std::nullopt;
    }
    AudioManifest manifest;
    for (size_t i = 0; i < doc.size(); ++i) {
        AudioManifestEntry entry;
        std::string why = ReadEntry(doc[i], entry);
        if (!why.empty()) {
            // Without a usable name the entry is identified by its zero-based position in the
            // array.
            std::string label =
                entry.name.empty() ? "entry " + std::to_string(i) : "clip \"" + entry.name + "\"";
            manifest.problems.push_back(label + ": " + why);
            continue;
        }
        manifest.entries.push_back(std::move(entry));
    }
    return manifest;
}

std::optional<AudioManifest> AudioManifest::ReadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    // Parse knows only the cause, so it reports into a separate string and the path is put in
    // front here.
    auto manifest = Parse(text.str(), why);
    if (!manifest) error = path + ": " + why;
    return manifest;
}

}  // namespace content
