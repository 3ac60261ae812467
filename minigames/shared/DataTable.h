// The reader of the games' data tables (content/data/*.json, copied beside
// the game's assets as <assets>/data/<file>). A table holds one entry per
// letter, either as an object keyed by letter ({"A": {...}, "B": {...}}) or
// as a list of objects that carry a "letter" field, at its root or under a
// named section ({"capitals": {...}, "small": {...}}).
//
// Every failure throws DataTableError with a message that names the file,
// the section, the letter and the field of the bad entry, e.g.
//   strokes.json: capitals: letter B: field "points": needs at least 2 points
// so a game's builder can check its table at load and log one clear line.
//
//     content::DataTable table = content::DataTable::Load("strokes.json");
//     content::DataTable capitals = table.Section("capitals");
//     capitals.RequireLetters();
//     auto points = capitals.Field<std::vector<std::vector<float>>>("B", "points");
//     if (points.size() < 2) capitals.Fail("B", "points", "needs at least 2 points");
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

/// A bad or missing data table; the message names file, letter and field.
class DataTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One data table (or a section of one).
class DataTable {
public:
    /// The 26 capitals, the default of RequireLetters.
    static constexpr std::string_view AllLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    /// Where a table of that file name lies at run time: <assets>/data/<fileName>.
    static std::string PathOf(std::string_view fileName);
    /// Reads and parses the file (a bare name is looked up with PathOf).
    static DataTable Load(const std::string& fileOrPath);
    /// Parses text as the table of fileName (tests and embedded tables).
    static DataTable Parse(std::string fileName, std::string_view text);

    /// The file name the messages give.
    const std::string& file() const { return _file; }
    /// The JSON of the table or section.
    const nlohmann::json& json() const { return *_json; }

    /// The named section (an object member of the root); throws when missing.
    DataTable Section(std::string_view key) const;
    /// Whether the table has an entry for the letter (either case matches).
    bool HasLetter(char letter) const;
    /// The entry of the letter; throws when missing.
    const nlohmann::json& Entry(char letter) const;
    /// Throws, naming the first missing letter, unless every letter has an entry.
    void RequireLetters(std::string_view letters = AllLetters) const;

    /// A field of a letter's entry converted to T; throws when the field is
    /// missing or of another kind.
    template <class T>
    T Field(char letter, std::string_view field) const {
        const nlohmann::json& value = FieldJson(letter, field);
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception& e) {
            Fail(letter, field, std::string("has the wrong kind of value (") + e.what() + ")");
        }
    }
    /// The raw JSON of a field; throws when missing.
    const nlohmann::json& FieldJson(char letter, std::string_view field) const;

    /// Throws DataTableError "<file>: <section>: letter <L>: field "<f>": <why>"
    /// (letter '\0' or an empty field leave their part out).
    [[noreturn]] void Fail(char letter, std::string_view field, std::string_view why) const;

private:
    DataTable(std::string file, std::string section, std::shared_ptr<const nlohmann::json> root,
              const nlohmann::json* json)
        : _file(std::move(file)),
          _section(std::move(section)),
          _root(std::move(root)),
          _json(json) {}
    const nlohmann::json* FindEntry(char letter) const;

    std::string _file;
    std::string _section;
    std::shared_ptr<const nlohmann::json> _root;  // keeps _json alive
    const nlohmann::json* _json;
};

}  // namespace content
