#include "engine/core/Preferences.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool memoryOnly = false;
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
// overwrite it.
void MoveAside(const std::string& path) {
    std::string error;
    if (MoveFileAside(path, error).empty())
        Debug::LogError("Preferences: could not move the damaged file aside: " + error);
}

// A float the file may hold: a finite number within the float range.
bool IsStorableFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

// Largest preferences file read: a few settings take a few hundred bytes.
constexpr size_t MaxFileBytes = 1024 * 1024;

// The text with every number the reader cannot hold (beyond the double range,
// such as 1e400) replaced by null, so that one such value is left out alone
// instead of making the whole file unreadable. Strings are copied untouched.
std::string WithoutOverflowingNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size())
                out.push_back(text[++i]);
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
            ++end;
        const std::string token = text.substr(i, end - i);
        char* stop = nullptr;
        const double v = std::strtod(token.c_str(), &stop);
        out += (stop && *stop == '\0' && !std::isfinite(v)) ? std::string("null") : token;
        i = end;
    }
    return out;
}

void Load() {
    Store& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    std::string path = PathOf();
    const FileRead file = ReadRegularFile(path, MaxFileBytes);
    if (file.missing) return;
    if (!file.ok()) {
        // Not a file the game wrote (a folder, a FIFO, a huge file): left
        // where it is, and the settings of this run start empty.
        Debug::LogError("Preferences file " + path + " cannot be read (" + file.error +
                        "); starting with empty preferences");
        return;
    }
    try {
        auto j = nlohmann::json::parse(
            WithoutOverflowingNumbers(std::string(file.bytes.begin(), file.bytes.end())));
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
            } else if (type == "string") {
                if (!value.is_string()) {
                    Debug::LogError("Preferences: '" + key + "' is not a text; it is left out");
                    continue;
                }
                s.values[key] = value.get<std::string>();
            } else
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

void Preferences::KeepInMemoryOnly() {
    S().memoryOnly = true;
}

bool Preferences::Save() {
    Load();
    if (S().memoryOnly) return false;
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
        return false;
    };
    // Each save has a temporary file of its own, so two saves at once (two
    // copies of the game) never write into one another's file.
    if (const int err = WriteFileDurably(path, text.data(), text.size()))
        return fail("Preferences: could not save " + path + ": " + std::strerror(err));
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
