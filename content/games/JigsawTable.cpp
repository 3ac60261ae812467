/*
 * Turns two JSON texts, the jigsaw cuts and the word list, into one checked entry per letter from
 * A to Z. Both lists are walked by the same index, so entry i of each must be the same letter; the
 * word and emoji come from the first word of that letter. A bad value throws JigsawTableError, so
 * a caller gets the whole table or none of it. Piece names are derived later from a finished
 * entry.
 */
#include "content/games/JigsawTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"

namespace content {
namespace {

using nlohmann::json;

// Reads typed fields out of one file and throws with the place of the error, as in: jigsaw.json:
// letter B: field "at": must lie between 0.2 and 0.8. The caller keeps letter up to date while it
// moves through the entries.
struct Checker {
    std::string file;
    std::string letter;  // "" while no entry is read
    [[noreturn]] void Fail(std::string_view field, std::string_view why) const {
        std::string message = file + ": ";
        if (!letter.empty()) message += "letter " + letter + ": ";
        if (!field.empty()) message += "field \"" + std::string(field) + "\": ";
        message += why;
        throw JigsawTableError(message);
    }
    // The result points into the parsed document, so that document must outlive it.
    const json& Member(const json& object, std::string_view field) const {
        if (!object.is_object()) Fail(field, "the entry is not an object");
        auto it = object.find(std::string(field));
        if (it == object.end()) Fail(field, "is missing");
        return *it;
    }
    float Fraction(const json& object, std::string_view field, float low, float high) const {
        const json& v = Member(object, field);
        if (!v.is_number()) Fail(field, "is not a number");
        // The value is narrowed to float before the comparison, so a 0.2 in the file equals the
        // bound 0.2f and passes; both ends are allowed.
        const float f = v.get<float>();
        if (f < low || f > high)
            Fail(field, "must lie between " + Number(low) + " and " + Number(high));
        return f;
    }
    std::string Text(const json& object, std::string_view field) const {
        const json& v = Member(object, field);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(field, "is not a text");
        return v.get<std::string>();
    }
    // A stream prints 0.2 where std::to_string would print 0.200000.
    static std::string Number(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
};

json ParseJson(std::string_view text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw JigsawTableError(file + ": not valid JSON (" + e.what() + ")");
    }
}

const json& List(const json& root, std::string_view section, const Checker& check) {
    const json& list = check.Member(root, section);
    if (!list.is_array()) check.Fail(section, "is not a list");
    // The exact size lets the parser index both lists with one counter and form the letters by
    // adding it to 'A': index 25 gives Z.
    if (list.size() != 26)
        check.Fail(section, "needs 26 letters, has " + std::to_string(list.size()));
    return list;
}

// An empty file gives an empty text here and is then refused by ParseJson as invalid JSON.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JigsawTableError(path + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::vector<JigsawEntry> ParseJigsawTable(std::string_view jigsawText, std::string_view wordsText,
                                          std::string_view fileName) {
    Checker check{std::string(fileName), {}};
    Checker words{"letters.json", {}};
    const json root = ParseJson(jigsawText, check.file);
    const json wordsRoot = ParseJson(wordsText, words.file);
    const json& list = List(root, "jigsaws", check);
    const json& wordList = List(wordsRoot, "letters", words);

    std::vector<JigsawEntry> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string expected(1, static_cast<char>('A' + i));
        // Cleared so that an error in reading this entry's letter isn't reported under the
        // previous one.
        check.letter.clear();
        const std::string letter = check.Text(list[i], "letter");
        if (letter != expected)
            check.Fail("letter", "entry " + std::to_string(i + 1) + " is \"" + letter +
                                     "\", expected \"" + expected + "\"");
        check.letter = letter;
        JigsawEntry e;
        e.letter = letter[0];

        const json& lc = check.Member(list[i], "letterCut");
        e.letterCut.horizontal = true;
        e.letterCut.at = check.Fraction(lc, "at", 0.2f, 0.8f);
        e.letterCut.knobAlong = check.Fraction(lc, "knobAlong", 0, 1);
        const std::string lk = check.Text(lc, "knob");
        if (lk != "down" && lk != "up") check.Fail("knob", "of the letter must be down or up");
        // A knob pointing down belongs to the upper piece, the first of the two; one pointing up
        // belongs to the lower piece.
        e.letterCut.knobOnFirst = lk == "down";

        const json& oc = check.Member(list[i], "objectCut");
        const std::string line = check.Text(oc, "line");
        if (line != "vertical" && line != "horizontal")
            check.Fail("line", "must be vertical or horizontal");
        e.objectCut.horizontal = line == "horizontal";
        e.objectCut.at = check.Fraction(oc, "at", 0.2f, 0.8f);
        e.objectCut.knobAlong = check.Fraction(oc, "knobAlong", 0, 1);
        const std::string ok = check.Text(oc, "knob");
        // The knob must point across the cut: a vertical line with "right" passes and puts the
        // knob on the left piece, while a vertical line with "up" is refused.
        if (e.objectCut.horizontal ? ok != "down" && ok != "up" : ok != "right" && ok != "left")
            check.Fail("knob", e.objectCut.horizontal ? "of a horizontal line must be down or up"
                                                      : "of a vertical line must be right or left");
        e.objectCut.knobOnFirst = ok == "down" || ok == "right";

        const json& order = check.Member(list[i], "order");
        if (!order.is_array() || order.size() != 4)
            check.Fail("order", "must list the four pieces");
        std::array<bool, 4> seen{};
        for (size_t k = 0; k < 4; ++k) {
            const std::string role = order[k].is_string() ? order[k].get<std::string>() : "";
            // Left unset here because the last branch below throws, so r has a value whenever it
            // is used.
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
                check.Fail("order", "\"" + role + "\" is not upper, lower, first or second");
            // Four entries without a repeat mean that every role occurs once.
            if (seen[static_cast<size_t>(r)]) check.Fail("order", "names \"" + role + "\" twice");
            seen[static_cast<size_t>(r)] = true;
            e.order[k] = r;
        }

        words.letter = expected;
        const std::string wordLetter = words.Text(wordList[i], "letter");
        if (wordLetter != expected) words.Fail("letter", "entries must run from A to Z in order");
        const json& wordEntries = words.Member(wordList[i], "words");
        if (!wordEntries.is_array() || wordEntries.empty()) words.Fail("words", "is empty");
        e.word = words.Text(wordEntries[0], "word");
        e.emoji = words.Text(wordEntries[0], "emoji");
        // Object pieces are named word plus side, so this word would give "alphabet_left" beside
        // the letter's own "alphabet_upper".
        if (e.word == "alphabet") words.Fail("word", "\"alphabet\" would read as a letter piece");
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<JigsawEntry> LoadJigsawTable() {
    const std::string folder = engine::Application::assetsPath() + "/data/";
    return ParseJigsawTable(ReadFile(folder + "jigsaw.json"), ReadFile(folder + "letters.json"));
}

// The side follows the direction of the object's cut: for the word "car", a vertical cut gives
// "car_left" and "car_right", a horizontal one "car_top" and "car_bottom".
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
