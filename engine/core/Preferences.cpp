#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;
};

Store& S() {
    static Store s;
    return s;
}

std::string PathOf() {
    std::string dir = Application::persistentDataPath();
    return (dir.empty() ? std::string(".") : dir) + "/preferences.json";
}

// Keeps a damaged file for inspection instead of letting the next save
// overwrite it. The name carries the time and, when a copy of that second
// exists already, a number, so no earlier copy is replaced.
void MoveAside(const std::string& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    const std::string base = path + ".damaged-" + std::to_string(stamp);
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) Debug::LogError("Preferences: could not move the damaged file aside: " + ec.message());
}

// A float the file may hold: a finite number within the float range.
bool IsStorableFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

// Writes the whole text to a new file and flushes it to the disk.
bool WriteDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Flushes a folder's entries (a rename inside it) to the disk.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void Load() {
    Store& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    std::string path = PathOf();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    if (in) buf << in.rdbuf();
    try {
        if (!in) throw std::runtime_error("the file cannot be read");
        auto j = nlohmann::json::parse(buf.str());
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [key, entry] : j.items()) {
            if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
                throw std::runtime_error("entry '" + key + "' is malformed");
            std::string type = entry["type"].get<std::string>();
            const nlohmann::json& value = entry["value"];
            if (type == "int") {
                // A whole number beyond 32 bits is refused, not wrapped.
                if (!value.is_number_integer() ||
                    (value.is_number_unsigned()
                         ? value.get<uint64_t>() > uint64_t{std::numeric_limits<int>::max()}
                         : value.get<int64_t>() < std::numeric_limits<int>::min() ||
                               value.get<int64_t>() > std::numeric_limits<int>::max())) {
                    Debug::LogError("Preferences: '" + key +
                                    "' is not a 32-bit whole number; it is left out");
                    continue;
                }
                s.values[key] = value.get<int>();
            } else if (type == "float") {
                // Outside the float range a value would load as infinity and
                // then be saved as null: refused, the rest of the file kept.
                if (!value.is_number() || !IsStorableFloat(value.get<double>())) {
                    Debug::LogError("Preferences: '" + key +
                                    "' is not a number within the float range; it is left out");
                    continue;
                }
                s.values[key] = static_cast<float>(value.get<double>());
            } else if (type == "string")
                s.values[key] = entry["value"].get<std::string>();
            else
                throw std::runtime_error("entry '" + key + "' has unknown type '" + type + "'");
        }
    } catch (const std::exception& e) {
        s.values.clear();
        Debug::LogError("Preferences file " + path + " is damaged (" + e.what() +
                        "); starting with empty preferences and keeping the file aside");
        MoveAside(path);
    }
}

template <class T>
const T* Find(std::string_view key) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}
void Preferences::SetInt(std::string_view key, int value) {
    Load();
    S().values[std::string(key)] = value;
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}
void Preferences::SetFloat(std::string_view key, float value) {
    Load();
    if (!std::isfinite(value)) {
        Debug::LogError(
            "Preferences: refused to store a value that is not a finite number under '" +
            std::string(key) + "'");
        return;
    }
    S().values[std::string(key)] = value;
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Load();
    S().values[std::string(key)] = std::string(value);
}
bool Preferences::HasKey(std::string_view key) {
    Load();
    return S().values.find(key) != S().values.end();
}
void Preferences::DeleteKey(std::string_view key) {
    Load();
    auto it = S().values.find(key);
    if (it != S().values.end()) S().values.erase(it);
}
void Preferences::DeleteAll() {
    Load();
    S().values.clear();
}

bool Preferences::Save() {
    Load();
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, v] : S().values) {
        if (auto* i = std::get_if<int>(&v)) {
            j[key] = {{"type", "int"}, {"value", *i}};
        } else if (auto* f = std::get_if<float>(&v)) {
            if (!IsStorableFloat(*f)) continue;  // SetFloat refuses these already
            j[key] = {{"type", "float"}, {"value", *f}};
        } else {
            j[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
        }
    }
    // Text that is not UTF-8 is written with replacement characters, so the
    // reader never finds a file it must reject.
    const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string path = PathOf();
    std::string tmp = path + ".tmp";
    std::error_code ec;
    const std::string folder = fs::path(path).parent_path().string();
    fs::create_directories(folder, ec);
    // The new file reaches the disk before it replaces the old one, and the
    // rename reaches it before Save reports success.
    // A folder that refuses writes refuses every save of the run: the first
    // failure is reported, the next ones only once a save has worked again.
    static bool failureReported = false;
    auto fail = [&](const std::string& why) {
        if (!failureReported)
            Debug::LogError(why + " (the settings of this run are kept in memory only)");
        failureReported = true;
        fs::remove(tmp, ec);
        return false;
    };
    if (!WriteDurably(tmp, text))
        return fail("Preferences: could not write " + tmp + ": " + std::strerror(errno));
    fs::rename(tmp, path, ec);
    if (ec) return fail("Preferences: could not replace " + path + ": " + ec.message());
    SyncFolder(folder.empty() ? std::string(".") : folder);
    failureReported = false;
    return true;
}

void Preferences::Reload() {
    S().loaded = false;
    Load();
}

std::string Preferences::FilePath() {
    return PathOf();
}

}  // namespace engine
