/*
 * Turns the JSON stroke table into a checked TracingStrokeTable. Parsed text and loaded files both
 * end in CheckTracingStrokes, which reads the grid first, because the points are judged against
 * it, and then works down through the two cases, their letters and their strokes. One Checker
 * travels along by reference, adds messages to the caller's list and counts them. Many faults do
 * not stop the reading, so one run can report several of them, and the final count decides whether
 * a table is handed out. SharedTracingStrokes keeps the result of a single load.
 */
#include "minigames/tracing/TracingStrokeTable.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Debug.h"
#include "minigames/shared/DataTable.h"

namespace content {
namespace {

using nlohmann::json;

// Margin around the grid inside which points may lie (serifs, overhangs).
constexpr float GridMarginX = 2.0f;
constexpr float GridMarginY = 1.0f;
constexpr float LetterMaxWidth = 12.0f;
// Two points closer than this are the same point.
constexpr float SamePoint = 0.01f;

// Holds references to the file name and the error list, so both must outlive it. It keeps its own
// count because the caller's list may already hold entries, and ReadStroke compares the count
// before and after to learn whether its own stroke had a fault.
class Checker {
public:
    Checker(const std::string& file, std::vector<std::string>& errors)
        : _file(file), _errors(errors) {}

    void Fail(const std::string& where, const std::string& what) {
        _errors.push_back(_file + ": " + where + ": " + what);
        ++_count;
    }
    int count() const { return _count; }

private:
    const std::string& _file;
    std::vector<std::string>& _errors;
    int _count = 0;
};

// Strokes count from 1 here, and 0 means the fault concerns the letter as a whole: ('B', 2,
// "points") gives letter "B", stroke 2, field "points", while stroke 0 leaves the middle part out.
std::string Where(char letter, int stroke, std::string_view field) {
    std::string s = "letter \"" + std::string(1, letter) + "\"";
    if (stroke > 0) s += ", stroke " + std::to_string(stroke);
    s += ", field \"" + std::string(field) + "\"";
    return s;
}

// The size is tested before the elements are indexed. Whole numbers count as numbers too. The last
// test refuses a value that became infinite as a float, such as 1e300; out is already written by
// then, so callers must not use it after false.
bool ReadPoint(const json& value, engine::Vector2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

std::string PointText(engine::Vector2 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

// Reports a point outside the grid plus its margins, with the edges themselves allowed. With the
// default grid lines, x may run from -2 to 14 and y from -4.5 to 11. The index counts from 0 and
// is shown from 1.
void CheckInGrid(Checker& check, const TracingGrid& grid, char letter, int stroke,
                 std::string_view field, int index, engine::Vector2 p) {
    const bool inside = p.x >= -GridMarginX && p.x <= LetterMaxWidth + GridMarginX &&
                        p.y >= grid.descender - GridMarginY && p.y <= grid.topline + GridMarginY;
    if (!inside)
        check.Fail(Where(letter, stroke, field), "point " + std::to_string(index + 1) + " " +
                                                     PointText(p) +
                                                     " lies outside the letter grid");
}

std::optional<TracingStroke> ReadStroke(Checker& check, const TracingGrid& grid, char letter,
                                        int number, const json& value) {
    if (!value.is_object()) {
        check.Fail(Where(letter, number, "strokes"), "a stroke must be an object");
        return std::nullopt;
    }
    // An unknown key does not end the reading, so the stroke's other faults are reported in the
    // same run. It is counted before the snapshot below and so does not drop the stroke, but the
    // total still refuses the table.
    for (const auto& [key, unused] : value.items())
        if (key != "points" && key != "dot")
            check.Fail(Where(letter, number, key),
                       "unknown field (expected \"points\" or \"dot\")");
    // Indexing a const json needs the key to exist, so presence is settled here before either
    // field is read.
    const bool hasPoints = value.contains("points");
    const bool hasDot = value.contains("dot");
    // Equal flags mean both or neither.
    if (hasPoints == hasDot) {
        check.Fail(
            Where(letter, number, "points"),
            "a stroke has either \"points\" (a line) or \"dot\" (a tap), not both or neither");
        return std::nullopt;
    }
    TracingStroke stroke;
    const int before = check.count();
    if (hasDot) {
        stroke.dot = true;
        engine::Vector2 p;
        if (!ReadPoint(value["dot"], p)) {
            check.Fail(Where(letter, number, "dot"), "a dot is one point [x, y] of two numbers");
            return std::nullopt;
        }
        CheckInGrid(check, grid, letter, number, "dot", 0, p);
        stroke.points.push_back(p);
    } else {
        const json& points = value["points"];
        if (!points.is_array() || points.size() < 2) {
            check.Fail(Where(letter, number, "points"), "a line needs at least two points [x, y]");
            return std::nullopt;
        }
        // An unreadable point is reported and skipped, so the next one is compared with the last
        // readable point. Neighbours alone are compared, which lets a closed shape end on the
        // point where it began.
        for (size_t i = 0; i < points.size(); ++i) {
            engine::Vector2 p;
            if (!ReadPoint(points[i], p)) {
                check.Fail(Where(letter, number, "points"),
                           "point " + std::to_string(i + 1) + " is not [x, y] of two numbers");
                continue;
            }
            CheckInGrid(check, grid, letter, number, "points", static_cast<int>(i), p);
            if (!stroke.points.empty() && (p - stroke.points.back()).Magnitude() < SamePoint)
                check.Fail(Where(letter, number, "points"),
                           "point " + std::to_string(i + 1) + " repeats the point before it");
            stroke.points.push_back(p);
        }
        // Measured when the stroke has no fault so far, since skipped points would falsify the
        // length. It is the length of the path, not the distance between its ends: (0, 0), (0,
        // 0.6), (0, 0) makes 1.2 and passes. In the message, "1.000000" is cut to "1.0".
        if (check.count() == before && stroke.Length() < MinStrokeLength)
            check.Fail(Where(letter, number, "points"),
                       "the line is too short to trace (shorter than " +
                           std::to_string(MinStrokeLength).substr(0, 3) + ")");
    }
    if (check.count() != before) return std::nullopt;
    return stroke;
}

// The expected letter comes from the entry's place in the list and names the entry in messages
// until its own letter is confirmed. A returned letter may still have faults, such as a misplaced
// dot; these count in the Checker alone.
std::optional<TracingLetter> ReadLetter(Checker& check, const TracingGrid& grid, char expected,
                                        const json& value) {
    // The size is in bytes, so an accented letter, which takes two bytes in UTF-8, is refused as
    // well.
    if (!value.is_object() || !value.contains("letter") || !value["letter"].is_string() ||
        value["letter"].get<std::string>().size() != 1) {
        check.Fail(Where(expected, 0, "letter"), "the entry must name its letter as one character");
        return std::nullopt;
    }
    const char letter = value["letter"].get<std::string>()[0];
    if (letter != expected) {
        check.Fail(Where(expected, 0, "letter"), std::string("found \"") + letter + "\" where \"" +
                                                     expected + "\" belongs (alphabetical order)");
        return std::nullopt;
    }
    for (const auto& [key, unused] : value.items())
        if (key != "letter" && key != "strokes")
            check.Fail(Where(letter, 0, key), "unknown field (expected \"letter\" or \"strokes\")");
    if (!value.contains("strokes") || !value["strokes"].is_array() || value["strokes"].empty()) {
        check.Fail(Where(letter, 0, "strokes"), "a letter needs a list of one or more strokes");
        return std::nullopt;
    }
    TracingLetter out;
    out.letter = letter;
    const json& strokes = value["strokes"];
    bool complete = true;
    for (size_t i = 0; i < strokes.size(); ++i) {
        auto stroke = ReadStroke(check, grid, letter, static_cast<int>(i) + 1, strokes[i]);
        if (stroke)
            out.strokes.push_back(std::move(*stroke));
        else
            complete = false;
    }
    // The dot check below goes by position. A dropped stroke would shift the ones after it and
    // cause false messages, so an incomplete letter ends here.
    if (!complete) return std::nullopt;
    // The small i and j are a line and then their dot; no other letter has a dot.
    const bool dotted = letter == 'i' || letter == 'j';
    // For "i", index 0 must be a line and index 1 a dot; for letters other than "i" and "j", a dot
    // at any index is a fault. An "i" with one line passes this loop and is caught by the count
    // below.
    for (size_t i = 0; i < out.strokes.size(); ++i) {
        const bool wantDot = dotted && i == 1;
        if (out.strokes[i].dot != wantDot)
            check.Fail(Where(letter, static_cast<int>(i) + 1, wantDot ? "points" : "dot"),
                       wantDot ? "the second stroke of \"i\" and \"j\" is their dot"
                               : "only the second stroke of \"i\" and \"j\" is a dot");
    }
    if (dotted && out.strokes.size() != 2)
        check.Fail(Where(letter, 0, "strokes"), "\"i\" and \"j\" have a line and then a dot");
    return out;
}

// Each place demands its own letter, so index 2 of the capitals must be "C". If "C" is left out,
// "D" is reported there and the later entries follow suit. Entries past the 26th are not read, and
// a refused letter shortens the result, but then the count is already above 0.
std::vector<TracingLetter> ReadCase(Checker& check, const TracingGrid& grid, const json& root,
                                    const char* key, char first) {
    std::vector<TracingLetter> out;
    if (!root.contains(key) || !root[key].is_array()) {
        check.Fail(std::string("field \"") + key + "\"", "a list of the 26 letters is missing");
        return out;
    }
    const json& list = root[key];
    if (list.size() != 26)
        check.Fail(std::string("field \"") + key + "\"",
                   "holds " + std::to_string(list.size()) + " letters instead of 26");
    for (size_t i = 0; i < list.size() && i < 26; ++i) {
        auto letter = ReadLetter(check, grid, static_cast<char>(first + i), list[i]);
        if (letter) out.push_back(std::move(*letter));
    }
    return out;
}

// A line that is missing or not a number keeps its default, so the points can still be checked
// against some grid and their faults reported too. Two lines at the same height also break the
// rising order.
TracingGrid ReadGrid(Checker& check, const json& root) {
    TracingGrid grid;
    if (!root.contains("grid") || !root["grid"].is_object()) {
        check.Fail("field \"grid\"",
                   "the grid lines (baseline, midline, topline, descender) are missing");
        return grid;
    }
    const json& g = root["grid"];
    auto read = [&](const char* name, float& out) {
        if (!g.contains(name) || !g[name].is_number())
            check.Fail(std::string("grid, field \"") + name + "\"", "must be a number");
        else
            out = g[name].get<float>();
    };
    read("baseline", grid.baseline);
    read("midline", grid.midline);
    read("topline", grid.topline);
    read("descender", grid.descender);
    if (!(grid.descender < grid.baseline && grid.baseline < grid.midline &&
          grid.midline < grid.topline))
        check.Fail("field \"grid\"",
                   "the lines must rise: descender < baseline < midline < topline");
    return grid;
}

}  // namespace

// Adds up the distances between neighbours: (0, 0), (3, 4), (3, 0) gives 5 + 4 = 9. Fewer than two
// points give 0.
float TracingStroke::Length() const {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Magnitude();
    return length;
}

// Indexing by letter works because ReadCase enforces alphabetical order: 'C' - 'A' is 2. The size
// test covers a table that was never filled. The pointer leads into this table and lasts no longer
// than its lists stay unchanged.
const TracingLetter* TracingStrokeTable::Find(char letter) const {
    if (letter >= 'A' && letter <= 'Z' && capitals.size() == 26) return &capitals[letter - 'A'];
    if (letter >= 'a' && letter <= 'z' && small.size() == 26) return &small[letter - 'a'];
    return nullptr;
}

std::optional<TracingStrokeTable> CheckTracingStrokes(const nlohmann::json& root,
                                                      const std::string& fileName,
                                                      std::vector<std::string>& errors) {
    // The verdict rests on this Checker's count, not on the list being empty, so messages the
    // caller had already collected do not refuse the table.
    Checker check(fileName, errors);
    if (!root.is_object()) {
        check.Fail("file", "is not a JSON object");
        return std::nullopt;
    }
    TracingStrokeTable table;
    table.grid = ReadGrid(check, root);
    table.capitals = ReadCase(check, table.grid, root, "capitals", 'A');
    table.small = ReadCase(check, table.grid, root, "small", 'a');
    if (check.count() > 0) return std::nullopt;
    return table;
}

std::optional<TracingStrokeTable> ParseTracingStrokes(std::string_view text,
                                                      const std::string& fileName,
                                                      std::vector<std::string>& errors) {
    // The false turns exceptions off; broken text then comes back as a discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(fileName + ": file: is not a JSON object");
        return std::nullopt;
    }
    return CheckTracingStrokes(root, fileName, errors);
}

std::optional<TracingStrokeTable> LoadTracingStrokes(const std::string& fileOrPath) {
    try {
        const DataTable file = DataTable::Load(fileOrPath);
        std::vector<std::string> errors;
        auto table = CheckTracingStrokes(file.json(), file.file(), errors);
        for (const std::string& e : errors) engine::Debug::LogError(e);
        return table;
    } catch (const DataTableError& e) {
        engine::Debug::LogError(e.what());
        return std::nullopt;
    }
}

const TracingStrokeTable* SharedTracingStrokes() {
    static bool loaded = false;
    static std::optional<TracingStrokeTable> table;
    if (!loaded) {
        // Set before loading, so a faulty file is not read and logged again at each call. The
        // empty optional alone could not tell "not tried yet" from "failed".
        loaded = true;
        table = LoadTracingStrokes(TracingStrokesFile);
    }
    return table ? &*table : nullptr;
}

}  // namespace content
