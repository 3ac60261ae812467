// The jigsaw table (content/data/jigsaw.json): for every capital letter,
// how the letter and the picture of its first object are cut in two, and in
// which order the four pieces come into view. With the letter's first word
// and emoji from the words table (letters.json) it is everything a jigsaw
// template is built from.
//
//     {"letter": "A",
//      "letterCut": {"at": 0.4, "knobAlong": 0.22, "knob": "down"},
//      "objectCut": {"line": "vertical", "at": 0.5, "knobAlong": 0.45, "knob": "right"},
//      "order": ["lower", "first", "upper", "second"]}
//
// The letter is always cut by a horizontal line into "upper" and "lower";
// the picture by a vertical line ("first" left, "second" right) or a
// horizontal one ("first" above, "second" below). "knob" says which piece
// carries the round knob into the other: down/up for a horizontal line
// (down: the upper piece), right/left for a vertical one (right: the left piece).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/shared/DataTable.h"
#include "minigames/shared/look/PiecePictures.h"

namespace content {

/// The four pieces of a jigsaw.
enum class PieceRole { Upper, Lower, First, Second };

/// One letter's jigsaw.
struct JigsawEntry {
    char letter = 'A';                 ///< the capital
    std::string word;                  ///< the first object's word ("apple")
    std::string emoji;                 ///< its picture
    pieces::Cut letterCut;             ///< always horizontal
    pieces::Cut objectCut;             ///< horizontal or vertical
    std::array<PieceRole, 4> order{};  ///< the pieces in the order they come into view
};

/// Checks the two tables and reads them: all 26 capitals, each once; cut
/// fractions between 0.2 and 0.8, knob positions between 0 and 1; a knob
/// direction that fits the line; an order naming each piece once; and a
/// word and an emoji for every letter. Throws DataTableError naming the
/// file, the letter and the field.
std::vector<JigsawEntry> ReadJigsawTable(const DataTable& jigsaws, const DataTable& words);
/// Reads <assets>/data/jigsaw.json and letters.json (throws DataTableError).
std::vector<JigsawEntry> LoadJigsawTable();

/// The name of a piece and of its slot: "alphabet_upper", "alphabet_lower",
/// or the word with the side ("apple_left", "banana_top").
std::string PieceName(const JigsawEntry& entry, PieceRole role);

}  // namespace content
