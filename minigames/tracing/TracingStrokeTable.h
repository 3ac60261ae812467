// The stroke table of the tracing game (content/data/TracingStrokes.json):
// for every capital and small letter, its strokes in the order and direction
// children are taught to write them, as point lists in letter space.
//
// Letter space is one grid for all 52 letters: baseline y = 0, midline
// (x-height) y = 5, top line (capital and ascender height) y = 10,
// descender line y = -3.5; x grows to the right from the letter's left edge.
// A stroke is a polyline traced from its first point to its last; the dot
// of "i" and "j" is a stroke of one point ("dot") that is tapped.
//
//     {"grid": {"baseline": 0, "midline": 5, "topline": 10, "descender": -3.5},
//      "capitals": [{"letter": "A", "strokes": [{"points": [[3.5, 10], [0, 0]]}, ...]}, ...],
//      "small":    [..., {"letter": "i", "strokes": [{"points": [[0, 5], [0, 0]]},
//                                                   {"dot": [0, 7.2]}]}, ...]}
//
// The table is checked when it is read; every fault is reported with the
// file, the letter, the stroke (counted from 1) and the field, and a table
// with any fault is refused as a whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace content {

/// One stroke: a polyline in letter space, or a dot (one point) to tap.
struct TracingStroke {
    std::vector<engine::Vector2> points;  ///< letter-space points, in tracing order
    bool dot = false;                     ///< a tap target of one point, not a line
    /// Length of the polyline, letter-space units (0 for a dot).
    float Length() const;
};

/// The strokes of one letter, in tracing order.
struct TracingLetter {
    char letter = 0;  ///< 'A'-'Z' or 'a'-'z'
    std::vector<TracingStroke> strokes;
};

/// The lines of the letter-space grid, letter-space units.
struct TracingGrid {
    float baseline = 0;
    float midline = 5;
    float topline = 10;
    float descender = -3.5f;
};

/// The whole table: 26 capitals (index 0 = 'A') and 26 small letters (index 0 = 'a').
struct TracingStrokeTable {
    TracingGrid grid;
    std::vector<TracingLetter> capitals;
    std::vector<TracingLetter> small;
    /// The entry of a letter of either case, or null for any other character.
    const TracingLetter* Find(char letter) const;
};

/// Smallest length of a traced stroke, letter-space units (shorter ones
/// cannot be told apart from a tap).
inline constexpr float MinStrokeLength = 1.0f;

/// Parses and checks the table text. On any fault returns nothing and adds
/// one line per fault to errors ("<file>: letter "B", stroke 2, field
/// "points": ...").
std::optional<TracingStrokeTable> ParseTracingStrokes(std::string_view text,
                                                      const std::string& fileName,
                                                      std::vector<std::string>& errors);

/// Reads and checks a table file (a bare file name is looked for in
/// <assets>/data/); logs every fault at error level and returns nothing
/// when the file is missing, unreadable or faulty.
std::optional<TracingStrokeTable> LoadTracingStrokes(const std::string& fileOrPath);

/// File name of the game's table in <assets>/data/.
inline constexpr const char* TracingStrokesFile = "TracingStrokes.json";

/// The game's table, read from <assets>/data/TracingStrokes.json on first
/// use and kept for the run; null (faults logged once) when it is faulty.
const TracingStrokeTable* SharedTracingStrokes();

}  // namespace content
