// The jigsaw table: the game's own tables read and check, and a damaged
// entry is refused with a message naming the file, the letter and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "minigames/jigsaw/JigsawTable.h"

namespace {

using content::DataTable;
using content::DataTableError;
using nlohmann::json;

// Runs both texts through the same parse, section and check steps as one call, so a DataTableError
// from any of them reaches the caller. The file names passed to Parse are labels for the error
// text; nothing is opened here.
std::vector<content::JigsawEntry> ReadTables(const std::string& jigsaws, const std::string& words) {
    return content::ReadJigsawTable(DataTable::Parse("jigsaw.json", jigsaws).Section("jigsaws"),
                                    DataTable::Parse("letters.json", words).Section("letters"));
}

// The path hangs on the ALPHABET_SOURCE_DIR macro, not on the working directory. A file that can't
// be opened gives an empty string here, and the failure shows up later when that text is parsed as
// JSON.
std::string Read(const std::string& file) {
    std::ifstream in(std::string(ALPHABET_SOURCE_DIR) + "/content/data/" + file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(JigsawTable, TheGamesTablesGiveTwentySixJigsawsWithFourNamedPieces) {
    const auto table = ReadTables(Read("jigsaw.json"), Read("letters.json"));
    ASSERT_EQ(table.size(), 26u);
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        // Entries must come out in alphabet order: index 0 is A, index 25 is Z. The fixed indexes
        // further down rely on this.
        EXPECT_EQ(e.letter, 'A' + static_cast<int>(i));
        std::set<std::string> names;
        for (auto role : e.order) names.insert(content::PieceName(e, role));
        // The set drops repeats, so a size of 4 proves that no two pieces of a letter share a
        // name.
        EXPECT_EQ(names.size(), 4u) << e.letter;
        EXPECT_TRUE(names.count("alphabet_lower")) << e.letter;
        EXPECT_TRUE(names.count("alphabet_upper")) << e.letter;
        // Object pieces must not read as letter pieces.
        for (const auto& n : names) {
            // rfind with position 0 matches only at the start, so it works as a prefix test: 0
            // means the name begins with the text.
            if (n.rfind("alphabet_", 0) != 0) {
                EXPECT_EQ(n.rfind(e.word + "_", 0), 0u) << n;
            }
        }
    }
    EXPECT_EQ(table[0].word, "apple");
    EXPECT_EQ(content::PieceName(table[0], content::PieceRole::First), "apple_left");
    EXPECT_EQ(content::PieceName(table[1], content::PieceRole::Second), "banana_bottom");
}

struct Damage {
    const char* what;
    std::function<void(json& jigsaws)> apply;
    const char* message;  // a part of the error text
};

TEST(JigsawTable, DamagedEntriesAreRefusedNamingTheLetterAndField) {
    // Indexes count from A at 0, so erase(3) takes out D and index 22 is W. Pushing a copy of
    // entry 0 onto the 26 gives the 27 in the message.
    const Damage cases[] = {
        {"a letter left out", [](json& j) { j["jigsaws"].erase(3); }, "letter D: is missing"},
        {"a letter twice", [](json& j) { j["jigsaws"].push_back(j["jigsaws"][0]); },
         "needs one entry per letter, has 27"},
        {"cut too near the edge", [](json& j) { j["jigsaws"][4]["letterCut"]["at"] = 0.95; },
         "letter E: field \"letterCut.at\": must lie between 0.2 and 0.8"},
        {"knob across a vertical line",
         [](json& j) { j["jigsaws"][0]["objectCut"]["knob"] = "up"; },
         "letter A: field \"objectCut.knob\": of a vertical line"},
        {"a piece named twice", [](json& j) { j["jigsaws"][22]["order"][1] = "upper"; },
         "letter W: field \"order\": names \"upper\" twice"},
        {"an unknown piece", [](json& j) { j["jigsaws"][12]["order"][0] = "middle"; },
         "letter M: field \"order\": \"middle\" is not"},
        {"no letter cut", [](json& j) { j["jigsaws"][8].erase("letterCut"); },
         "letter I: field \"letterCut\": is missing"},
    };
    const json good = json::parse(Read("jigsaw.json"));
    for (const Damage& d : cases) {
        // A fresh copy for each case keeps one damage from hiding the next.
        json damaged = good;
        d.apply(damaged);
        try {
            ReadTables(damaged.dump(), Read("letters.json"));
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << d.what << ": accepted";
        } catch (const DataTableError& e) {
            EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos)
                << d.what << ": " << e.what();
            // The text must also begin with the file and section, not just contain them.
            EXPECT_EQ(std::string(e.what()).rfind("jigsaw.json: jigsaws: ", 0), 0u) << e.what();
        }
    }
}

TEST(JigsawTable, AWordsTableWithoutAWordOrNotJsonIsRefused) {
    json words = json::parse(Read("letters.json"));
    // Entry 5, the letter F, stays in place with an empty word list, so here the jigsaw table is
    // intact and the words table causes the refusal.
    words["letters"][5]["words"] = json::array();
    EXPECT_THROW(ReadTables(Read("jigsaw.json"), words.dump()), DataTableError);
    try {
        ReadTables("{not json", Read("letters.json"));
        ADD_FAILURE() << "accepted";
    } catch (const DataTableError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
    }
}

}  // namespace
