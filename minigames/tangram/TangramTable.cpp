/*
 * Turns the tangram JSON into a TangramTable, checking each value before it is used.
 * ReadTangramTable takes the shapes first, because every piece is then looked up among them, moved
 * to its place and tested against the grid and its neighbours. A fault goes to Fail with the
 * letter and field it concerns, or '\0' when it belongs to no single letter. The code after a Fail
 * call relies on the call not returning.
 */
#include "minigames/tangram/TangramTable.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/physics/Triangulation.h"

namespace content {
namespace {

using nlohmann::json;

int WholeInRange(const DataTable& t, char letter, const std::string& field, const json& v, int low,
                 int high) {
    if (!v.is_number_integer()) t.Fail(letter, field, "is not a whole number");
    const int n = v.get<int>();
    if (n < low || n > high)
        t.Fail(letter, field,
               "must lie between " + std::to_string(low) + " and " + std::to_string(high));
    return n;
}

std::vector<engine::Vector2> Translated(const std::vector<engine::Vector2>& shape,
                                        engine::Vector2 by) {
    std::vector<engine::Vector2> out;
    for (engine::Vector2 p : shape) out.push_back({p.x + by.x, p.y + by.y});
    return out;
}

}  // namespace

TangramTable ReadTangramTable(const DataTable& table) {
    const json& root = table.json();
    if (!root.is_object()) table.Fail('\0', "", "is not an object");
    if (!root.contains("height")) table.Fail('\0', "height", "is missing");
    const int height = WholeInRange(table, '\0', "height", root.at("height"), 1, 10);

    TangramTable out;
    if (!root.contains("shapes") || !root.at("shapes").is_object() || root.at("shapes").empty())
        table.Fail('\0', "shapes", "needs an object of named shapes");
    for (const auto& [name, points] : root.at("shapes").items()) {
        const std::string field = "shapes." + name;
        // TangramPieceName joins its fields with "_" and the shape is read back as the second one.
        // A shape called "a_b" would come back as "a" and match the wrong slots.
        if (name.empty() || name.find('_') != std::string::npos)
            table.Fail('\0', field, "a shape's name must be non-empty and hold no \"_\"");
        if (!points.is_array() || points.size() < 3)
            table.Fail('\0', field, "needs at least 3 points");
        std::vector<engine::Vector2> shape;
        for (const json& p : points) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                table.Fail('\0', field, "every point must be [x, y]");
            shape.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        // Clockwise points give a negative area and points on one line give zero, so one
        // comparison refuses both, along with slivers too thin to matter.
        if (engine::Triangulation::SignedArea(shape) <= 1e-4f)
            table.Fail('\0', field, "must run counter-clockwise around an area");
        // The area alone does not show a crossing: a lopsided figure of eight can still have a
        // positive sum.
        if (!engine::Triangulation::IsSimple(shape)) table.Fail('\0', field, "crosses itself");
        out.shapes[name] = std::move(shape);
    }

    const DataTable letters = table.Section("tangrams");
    letters.RequireLetters();
    if (letters.json().is_array() && letters.json().size() != DataTable::AllLetters.size())
        letters.Fail('\0', "",
                     "needs one entry per letter, has " + std::to_string(letters.json().size()));
    // Going by AllLetters rather than by the file's entries puts the result in alphabet order
    // however the file is sorted.
    for (char letter : DataTable::AllLetters) {
        TangramEntry e;
        e.letter = letter;
        e.height = height;
        e.width = WholeInRange(letters, letter, "width", letters.FieldJson(letter, "width"), 1, 10);
        const json& pieces = letters.FieldJson(letter, "pieces");
        if (!pieces.is_array() || pieces.size() < MinTangramPieces ||
            pieces.size() > MaxTangramPieces)
            letters.Fail(letter, "pieces",
                         "needs " + std::to_string(MinTangramPieces) + " to " +
                             std::to_string(MaxTangramPieces) + " pieces");
        // The outlines in grid coordinates, in the same order as the pieces, so that an index into
        // one names the same piece in the other.
        std::vector<std::vector<engine::Vector2>> placed;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const json& p = pieces[k];
            const std::string field = "pieces[" + std::to_string(k) + "]";
            if (!p.is_array() || p.size() != 3 || !p[0].is_string() || !p[1].is_number() ||
                !p[2].is_number())
                letters.Fail(letter, field, "must be [shape, x, y]");
            TangramPiece piece{p[0].get<std::string>(), {p[1].get<float>(), p[2].get<float>()}};
            const auto shape = out.shapes.find(piece.shape);
            if (shape == out.shapes.end())
                letters.Fail(letter, field, "names the unknown shape \"" + piece.shape + "\"");
            // A unit square placed at (1, 2) gets the corners (1, 2), (2, 2), (2, 3) and (1, 3).
            // Testing corners is enough, as the grid is a rectangle and straight edges between
            // inner points cannot leave it. Touching the border is allowed.
            std::vector<engine::Vector2> poly = Translated(shape->second, piece.at);
            for (engine::Vector2 q : poly)
                if (q.x < 0 || q.y < 0 || q.x > e.width || q.y > e.height)
                    letters.Fail(letter, field, "reaches outside the letter's grid");
            placed.push_back(std::move(poly));
            e.pieces.push_back(std::move(piece));
        }
        // Overlaps, sampled on a fine grid (an eighth of a cell), a little off
        // the cells' centres so that no sample lies on the edge two slanted
        // pieces share.
        constexpr int Samples = 8;
        constexpr float OffX = 0.5137f, OffY = 0.4931f;
        for (int i = 0; i < e.width * Samples; ++i)
            for (int j = 0; j < e.height * Samples; ++j) {
                // With i = 0 and j = 0 the sample is about (0.064, 0.062). A grid 3 wide and 5
                // high takes 24 by 40 samples.
                const engine::Vector2 s{(i + OffX) / Samples, (j + OffY) / Samples};
                // The first piece found over this sample, or -1. A second one is an overlap; a
                // sample under no piece passes, so a letter may leave part of its grid empty.
                int covering = -1;
                for (size_t k = 0; k < placed.size(); ++k) {
                    if (!engine::Triangulation::Contains({placed[k]}, s)) continue;
                    if (covering >= 0)
                        letters.Fail(letter, "pieces[" + std::to_string(k) + "]",
                                     "overlaps pieces[" + std::to_string(covering) + "]");
                    covering = static_cast<int>(k);
                }
            }
        out.letters.push_back(std::move(e));
    }
    return out;
}

TangramTable LoadTangramTable() {
    return ReadTangramTable(DataTable::Load("tangram.json"));
}

// The index keeps two pieces of one shape apart: "F_sq_2" and "F_sq_3" differ, yet share the field
// that makes them interchangeable.
std::string TangramPieceName(char letter, const std::string& shape, size_t k) {
    return std::string(1, letter) + "_" + shape + "_" + std::to_string(k);
}

}  // namespace content
