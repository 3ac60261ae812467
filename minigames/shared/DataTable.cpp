/*
 * Loads a JSON table and answers lookups by letter and field, turning read, parse and lookup
 * failures into DataTableError. Load reads the text and passes it to Parse, which builds the
 * shared JSON tree; Section returns a narrower view into that same tree. Letter lookups all go
 * through FindEntry, which hides whether the table is keyed or a list.
 */
#include "minigames/shared/DataTable.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Application.h"

namespace content {
namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

std::string DataTable::PathOf(std::string_view fileName) {
    return engine::Application::assetsPath() + "/data/" + std::string(fileName);
}

DataTable DataTable::Load(const std::string& fileOrPath) {
    const std::filesystem::path given(fileOrPath);
    // "strokes.json" has no parent path and is looked up in the data folder; "sub/strokes.json" is
    // opened as given.
    const std::string path = given.has_parent_path() ? fileOrPath : PathOf(fileOrPath);
    const std::string name = given.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataTableError(name + ": cannot be read (" + path + ")");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(name, text.str());
}

DataTable DataTable::Parse(std::string fileName, std::string_view text) {
    auto root = std::make_shared<nlohmann::json>();
    try {
        *root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataTableError(fileName + ": not valid JSON: " + e.what());
    }
    // Taken before root is moved from: the order in which call arguments are evaluated is
    // unspecified, so root.get() inside the call could yield null.
    const nlohmann::json* json = root.get();
    return DataTable(std::move(fileName), "", std::move(root), json);
}

DataTable DataTable::Section(std::string_view key) const {
    const std::string k(key);
    if (!_json->is_object() || !_json->contains(k)) Fail('\0', "", "has no section \"" + k + "\"");
    std::string section = _section.empty() ? k : _section + "." + k;
    // The new table shares _root, so its pointer stays valid after the parent table is gone. The
    // contains check above matters because const operator[] on a missing key is undefined.
    return DataTable(_file, std::move(section), _root, &(*_json)[k]);
}

const nlohmann::json* DataTable::FindEntry(char letter) const {
    const char want = Upper(letter);
    if (_json->is_object()) {
        // The capital key is tried first, so it wins when a table holds both "B" and "b".
        for (const std::string& key :
             {std::string(1, want), std::string(1, static_cast<char>(std::tolower(want)))})
            if (auto it = _json->find(key); it != _json->end()) return &*it;
        return nullptr;
    }
    if (_json->is_array()) {
        for (const nlohmann::json& entry : *_json) {
            // Entries of another shape are skipped, not reported, so a malformed one shows up
            // later as a missing letter. With duplicates the first match wins.
            if (!entry.is_object()) continue;
            auto it = entry.find("letter");
            if (it == entry.end() || !it->is_string()) continue;
            const std::string& l = it->get_ref<const std::string&>();
            if (l.size() == 1 && Upper(l[0]) == want) return &entry;
        }
    }
    return nullptr;
}

bool DataTable::HasLetter(char letter) const {
    return FindEntry(letter) != nullptr;
}

const nlohmann::json& DataTable::Entry(char letter) const {
    const nlohmann::json* entry = FindEntry(letter);
    if (!entry) Fail(letter, "", "is missing");
    return *entry;
}

void DataTable::RequireLetters(std::string_view letters) const {
    // Without this check a table that is, say, a bare number would be reported as missing its
    // first letter, hiding the real cause.
    if (!_json->is_object() && !_json->is_array())
        Fail('\0', "", "must be an object keyed by letter or a list of letter entries");
    for (char letter : letters) Entry(letter);
}

const nlohmann::json& DataTable::FieldJson(char letter, std::string_view field) const {
    const nlohmann::json& entry = Entry(letter);
    const std::string f(field);
    // An entry that is a plain value, as in {"A": 5}, also ends here as a missing field.
    if (!entry.is_object() || !entry.contains(f)) Fail(letter, field, "is missing");
    return entry.at(f);
}

void DataTable::Fail(char letter, std::string_view field, std::string_view why) const {
    std::string message = _file + ": ";
    if (!_section.empty()) message += _section + ": ";
    if (letter) message += std::string("letter ") + Upper(letter) + ": ";
    if (!field.empty()) message += "field \"" + std::string(field) + "\": ";
    message += why;
    throw DataTableError(message);
}

}  // namespace content
