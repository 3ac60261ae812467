#include "engine/core/Preferences.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
// overwrite it.
void MoveAside(const std::string& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) Debug::LogError("Preferences: could not move the damaged file aside: " + ec.message());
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
            if (type == "int")
                s.values[key] = entry["value"].get<int>();
            else if (type == "float")
                s.values[key] = entry["value"].get<float>();
            else if (type == "string")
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
        if (auto* i = std::get_if<int>(&v))
            j[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v))
            j[key] = {{"type", "float"}, {"value", *f}};
        else
            j[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    std::string path = PathOf();
    std::string tmp = path + ".tmp";
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        out.flush();
        if (!out) {
            Debug::LogError("Preferences: could not write " + tmp);
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        Debug::LogError("Preferences: could not replace " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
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
