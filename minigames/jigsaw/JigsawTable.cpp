/*
 * Turns a table of cuts and a table of words into one JigsawEntry per capital, in the order of
 * AllLetters. ReadJigsawTable checks the letters of both tables first, then reads letter by
 * letter, using the small readers at the top for single members. After a call to Fail the code
 * goes on as if the value were good, so Fail must not return. PieceName works on a finished entry.
 */
#include "minigames/jigsaw/JigsawTable.h"

#include <array>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

// A member of an entry's object field ("letterCut" . "at"), as a number in range.
float Fraction(const DataTable& t, char letter, const std::string& field, const json& object,
               const char* member, float low, float high) {
    const std::string name = field + "." + member;
    if (!object.is_object() || !object.contains(member)) t.Fail(letter, name, "is missing");
    const json& v = object.at(member);
    if (!v.is_number()) t.Fail(letter, name, "is not a number");
    const float f = v.get<float>();
    // Both bounds are allowed. The value is narrowed to float before the test so that it rounds
    // like the bounds: 0.2 kept as a double is slightly below 0.2f and would be refused.
    if (f < low || f > high) {
        std::ostringstream range;
        range << "must lie between " << low << " and " << high;
        t.Fail(letter, name, range.str());
    }
    return f;
}

std::string Word(const DataTable& t, char letter, const json& object, const char* member) {
    if (!object.is_object() || !object.contains(member) || !object.at(member).is_string() ||
        object.at(member).get<std::string>().empty())
        t.Fail(letter, std::string("words.") + member, "is not a text");
    return object.at(member).get<std::string>();
}

// Checks just that there is a text; which directions fit depends on the line, so the caller tests
// the value.
std::string Knob(const DataTable& t, char letter, const std::string& field, const json& object) {
    if (!object.is_object() || !object.contains("knob") || !object.at("knob").is_string())
        t.Fail(letter, field + ".knob", "is missing");
    return object.at("knob").get<std::string>();
}

}  // namespace

std::vector<JigsawEntry> ReadJigsawTable(const DataTable& jigsaws, const DataTable& words) {
    jigsaws.RequireLetters();
    // The null letter marks an error of the table as a whole. Counting refuses a 27th entry, which
    // a check for missing letters alone would let through.
    if (jigsaws.json().is_array() && jigsaws.json().size() != DataTable::AllLetters.size())
        jigsaws.Fail('\0', "",
                     "needs one entry per letter, has " + std::to_string(jigsaws.json().size()));
    words.RequireLetters();

    std::vector<JigsawEntry> out;
    for (char letter : DataTable::AllLetters) {
        JigsawEntry e;
        e.letter = letter;

        const json& lc = jigsaws.FieldJson(letter, "letterCut");
        e.letterCut.horizontal = true;
        e.letterCut.at = Fraction(jigsaws, letter, "letterCut", lc, "at", 0.2f, 0.8f);
        e.letterCut.knobAlong = Fraction(jigsaws, letter, "letterCut", lc, "knobAlong", 0, 1);
        const std::string lk = Knob(jigsaws, letter, "letterCut", lc);
        if (lk != "down" && lk != "up")
            jigsaws.Fail(letter, "letterCut.knob", "must be down or up");
        // The upper piece counts as the first of this cut, so a knob pointing down belongs to it.
        e.letterCut.knobOnFirst = lk == "down";

        const json& oc = jigsaws.FieldJson(letter, "objectCut");
        // The contains() test must come before the [] lookup, because on a const JSON object []
        // requires the key to exist.
        const std::string line = oc.is_object() && oc.contains("line") && oc["line"].is_string()
                                     ? oc["line"].get<std::string>()
                                     : "";
        if (line != "vertical" && line != "horizontal")
            jigsaws.Fail(letter, "objectCut.line", "must be vertical or horizontal");
        e.objectCut.horizontal = line == "horizontal";
        e.objectCut.at = Fraction(jigsaws, letter, "objectCut", oc, "at", 0.2f, 0.8f);
        e.objectCut.knobAlong = Fraction(jigsaws, letter, "objectCut", oc, "knobAlong", 0, 1);
        const std::string ok = Knob(jigsaws, letter, "objectCut", oc);
        // The line picks the pair of allowed directions: a vertical line refuses "down", a
        // horizontal one refuses "right".
        if (e.objectCut.horizontal ? ok != "down" && ok != "up" : ok != "right" && ok != "left")
            jigsaws.Fail(letter, "objectCut.knob",
                         e.objectCut.horizontal ? "of a horizontal line must be down or up"
                                                : "of a vertical line must be right or left");
        // One test serves both lines because the check above has ruled out directions of the other
        // kind.
        e.objectCut.knobOnFirst = ok == "down" || ok == "right";

        const auto order = jigsaws.Field<std::vector<std::string>>(letter, "order");
        if (order.size() != 4) jigsaws.Fail(letter, "order", "must list the four pieces");
        // Indexed by PieceRole. Four names without a repeat cover all four pieces: lower, first,
        // upper, second mark 1, 2, 0, 3.
        std::array<bool, 4> seen{};
        for (size_t k = 0; k < 4; ++k) {
            const std::string& role = order[k];
            PieceRole r;
            if (role == "upper")
                r = PieceRole::Upper;
            else if (role == "lower")
                r = PieceRole::Lower;
            else if (role == "first")
                r = PieceRole::First;
            else if (role == "second")
                r = PieceRole::Second;
            else
                jigsaws.Fail(letter, "order",
                             "\"" + role + "\" is not upper, lower, first or second");
            if (seen[static_cast<size_t>(r)])
                jigsaws.Fail(letter, "order", "names \"" + role + "\" twice");
            seen[static_cast<size_t>(r)] = true;
            e.order[k] = r;
        }

        const json& list = words.FieldJson(letter, "words");
        if (!list.is_array() || list.empty()) words.Fail(letter, "words", "is empty");
        e.word = Word(words, letter, list[0], "word");
        e.emoji = Word(words, letter, list[0], "emoji");
        // PieceName puts a side after the word, and "alphabet_left" would look like the letter's
        // own "alphabet_upper".
        if (e.word == "alphabet")
            words.Fail(letter, "words.word", "\"alphabet\" would read as a letter piece");
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<JigsawEntry> LoadJigsawTable() {
    // Both sections are temporaries that live until the call returns; the entries keep their own
    // copies of the texts.
    return ReadJigsawTable(DataTable::Load("jigsaw.json").Section("jigsaws"),
                           DataTable::Load("letters.json").Section("letters"));
}

std::string PieceName(const JigsawEntry& entry, PieceRole role) {
    switch (role) {
        case PieceRole::Upper:
            return "alphabet_upper";
        case PieceRole::Lower:
            return "alphabet_lower";
        case PieceRole::First:
            return entry.word + (entry.objectCut.horizontal ? "_top" : "_left");
        case PieceRole::Second:
            return entry.word + (entry.objectCut.horizontal ? "_bottom" : "_right");
    }
    return {};
}

}  // namespace content
