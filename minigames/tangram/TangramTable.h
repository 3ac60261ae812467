// The tangram table (content/data/tangram.json): the shapes of the pieces
// (polygons in grid cells, counter-clockwise) and, for every capital, the
// width of its grid and the pieces that fill it, each a shape placed by its
// bottom-left grid point. All letters share one grid height.
//
//     {"height": 5,
//      "shapes": {"sq": [[0,0],[1,0],[1,1],[0,1]], "tribl": [[0,0],[1,0],[0,1]]},
//      "tangrams": [{"letter": "F", "width": 3,
//                    "pieces": [["bar5v", 0, 0], ["bar2h", 1, 4], ["sq", 1, 2]]}]}
//
// Pieces of one shape are interchangeable: a piece may go into the slot of
// any piece of its shape (the shape is the second "_" field of their names).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "minigames/shared/DataTable.h"

namespace content {

/// One piece of a letter: its shape and where its shape's origin lies (grid cells).
struct TangramPiece {
    std::string shape;
    engine::Vector2 at;
};

/// One letter's tangram.
struct TangramEntry {
    char letter = 'A';
    int width = 3;  ///< grid cells
    int height = 5;
    std::vector<TangramPiece> pieces;
};

/// The whole table: shapes by name and the 26 letters in order.
struct TangramTable {
    std::map<std::string, std::vector<engine::Vector2>> shapes;
    std::vector<TangramEntry> letters;
};

/// Pieces a letter may have.
inline constexpr int MinTangramPieces = 2;
inline constexpr int MaxTangramPieces = 12;

/// Checks and reads the table: a height of 1 to 10; shape names without "_"
/// and of at least three points enclosing an area, counter-clockwise; all 26
/// capitals, each once, with a width of 1 to 10 and 2 to 12 pieces of known
/// shapes, each inside the grid, none overlapping another. Throws
/// DataTableError naming the file, the letter and the field.
TangramTable ReadTangramTable(const DataTable& table);
/// Reads <assets>/data/tangram.json (throws DataTableError).
TangramTable LoadTangramTable();

/// The name of the k-th piece of a letter and of its slot: "A_bar4v_0".
std::string TangramPieceName(char letter, const std::string& shape, size_t k);

}  // namespace content
