// The tracing game's stroke table: the real table passes its checks and
// follows the taught stroke order and direction; faulty tables are refused
// with a message naming the file, letter, stroke and field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"
#include "harness/Harness.h"
#include "minigames/tracing/TracingStrokeTable.h"

using content::TracingStroke;

namespace {

// The path points into the source tree, so the tests read the table as it stands there. The macro
// has to be supplied by the build as a string.
const std::string TablePath =
    std::string(ALPHABET_SOURCE_DIR) + "/content/data/TracingStrokes.json";

// Reads and parses the file anew on each call, so a caller may alter its document without touching
// another's. If the file cannot be opened, the text is empty and parse throws, which fails the
// running test.
nlohmann::json RealTableJson() {
    std::ifstream in(TablePath);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
}

// Runs the real file through the parser by way of dump(), so the parser receives re-serialized
// text and not the file's own bytes.
content::TracingStrokeTable RealTable() {
    std::vector<std::string> errors;
    auto table =
        content::ParseTracingStrokes(RealTableJson().dump(), "TracingStrokes.json", errors);
    // The message after << is evaluated only when the check fails, that is when errors has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // EXPECT does not stop the test, so a refused table reaches the caller as a
    // default-constructed one.
    return table.value_or(content::TracingStrokeTable{});
}

TEST(TracingStrokeTable, RealTableHasEveryLetterWithDotsOnlyOnSmallIAndJ) {
    auto table = RealTable();
    ASSERT_EQ(table.capitals.size(), 26u);
    ASSERT_EQ(table.small.size(), 26u);
    for (char c = 'A'; c <= 'Z'; ++c) {
        ASSERT_NE(table.Find(c), nullptr);
        EXPECT_EQ(table.Find(c)->letter, c);
        // Maps a capital to its small letter by offset: 'C' gives 67 - 65 + 97 = 99, which is 'c'.
        // The sum is an int, hence the cast for Find.
        EXPECT_EQ(table.Find(static_cast<char>(c - 'A' + 'a'))->letter, c - 'A' + 'a');
    }
    EXPECT_EQ(table.Find('1'), nullptr);
    for (char c : {'i', 'j'}) {
        const auto& strokes = table.Find(c)->strokes;
        // Must stop the test on failure, because the lines below index strokes[1].
        ASSERT_EQ(strokes.size(), 2u) << c;
        EXPECT_FALSE(strokes[0].dot);
        EXPECT_TRUE(strokes[1].dot);
        // The dot sits above the stem's top, at the stem's x.
        EXPECT_GT(strokes[1].points[0].y, strokes[0].points.front().y);
        EXPECT_NEAR(strokes[1].points[0].x, strokes[0].points.front().x, 0.01f);
    }
}

// Halves the sum of the cross products of neighbouring points, with y growing upward. From (1,0)
// to (0,1) it gives (1*1 - 0*0) / 2 = 0.5; the reverse gives -0.5. No closing segment is added, so
// for an open stroke this is the area swept as seen from the origin, and moving the stroke
// sideways can change it. Fewer than two points give 0.
float TurnArea(const TracingStroke& s) {  // > 0: counter-clockwise
    float area = 0;
    for (size_t i = 1; i < s.points.size(); ++i)
        area += s.points[i - 1].x * s.points[i].y - s.points[i].x * s.points[i - 1].y;
    return area / 2;
}

// The taught order and direction of a sample of strokes (stroke counted from 1).
TEST(TracingStrokeTable, StrokesRunInTheTaughtOrderAndDirection) {
    // The four straight ways are judged only by the step from first to last point, the curved ones
    // by the sign of TurnArea.
    enum Way { Down, Right, DownLeft, DownRight, Back, Forward, BackThenForward };
    struct Case {
        char letter;
        int stroke;
        Way way;
    };
    const Case cases[] = {
        {'A', 1, DownLeft},  {'A', 2, DownRight}, {'A', 3, Right},
        {'B', 1, Down},      {'B', 2, Forward},   {'C', 1, Back},
        {'D', 2, Forward},   {'E', 1, Down},      {'E', 2, Right},
        {'E', 3, Right},     {'E', 4, Right},     {'K', 2, DownLeft},
        {'K', 3, DownRight}, {'M', 1, Down},      {'M', 2, DownRight},
        {'M', 4, Down},      {'O', 1, Back},      {'S', 1, BackThenForward},
        {'T', 1, Down},      {'T', 2, Right},     {'X', 1, DownRight},
        {'X', 2, DownLeft},  {'a', 1, Back},      {'a', 2, Down},
        {'b', 1, Down},      {'b', 2, Forward},   {'d', 2, Down},
        {'e', 1, Back},      {'i', 1, Down},      {'j', 1, Down},
        {'m', 1, Down},      {'m', 2, Forward},   {'m', 3, Forward},
        {'o', 1, Back},      {'p', 1, Down},      {'t', 1, Down},
        {'t', 2, Right},     {'y', 2, DownLeft},  {'W', 1, Right},
        {'w', 1, Right},
    };
    auto table = RealTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " stroke " + std::to_string(c.stroke));
        const auto& strokes = table.Find(c.letter)->strokes;
        // Guards the index below. A failure here leaves the whole test, so later cases and the
        // starting height checks do not run.
        ASSERT_LE(c.stroke, static_cast<int>(strokes.size()));
        const TracingStroke& s = strokes[c.stroke - 1];
        // Points between the ends have no influence on d, so the zigzag of 'W' in one stroke
        // counts simply as Right.
        const engine::Vector2 d = s.points.back() - s.points.front();
        switch (c.way) {
            case Down:
                EXPECT_LT(d.y, -1.0f);
                // Allows sideways drift of less than half the drop: a stroke falling 10 may end up
                // to 5 to either side, which leaves room for a hook at the foot. Down and DownLeft
                // overlap; a drop of 10 with a drift of 3 to the left passes both.
                EXPECT_LT(std::abs(d.x), -d.y / 2);
                break;
            case Right:
                EXPECT_GT(d.x, 1.0f);
                break;
            case DownLeft:
                EXPECT_LT(d.y, -1.0f);
                EXPECT_LT(d.x, -0.5f);
                break;
            case DownRight:
                EXPECT_LT(d.y, -1.0f);
                EXPECT_GT(d.x, 0.5f);
                break;
            case Back:
                EXPECT_GT(TurnArea(s), 1.0f);
                break;
            case Forward:
                EXPECT_LT(TurnArea(s), -1.0f);
                break;
            case BackThenForward: {
                // Both halves keep the middle point, so no segment is lost. With 9 points half is
                // 4: the first part takes points 0 to 4, the second 4 to 8.
                const auto half = static_cast<std::ptrdiff_t>(s.points.size() / 2);
                TracingStroke first{{s.points.begin(), s.points.begin() + half + 1}};
                TracingStroke second{{s.points.begin() + half, s.points.end()}};
                EXPECT_GT(TurnArea(first), 1.0f);
                EXPECT_LT(TurnArea(second), -1.0f);
                break;
            }
        }
    }
    // Letters begin at the top: the first stroke of a capital starts in its
    // upper half, of a small letter no lower than half the x-height.
    for (const auto& l : table.capitals) EXPECT_GE(l.strokes[0].points[0].y, 5.0f) << l.letter;
    for (const auto& l : table.small) EXPECT_GE(l.strokes[0].points[0].y, 2.5f) << l.letter;
}

// Each faulty table changes the real one in one place; the message names the
// file, letter, stroke and field of the fault.
TEST(TracingStrokeTable, FaultsAreRefusedWithMessagesNamingTheEntry) {
    using nlohmann::json;
    // change edits the parsed table in place; message need only be a part of one reported error.
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    };
    // Indexes count from 0 while the messages count from 1: ("capitals", 1, 1) is letter "B",
    // stroke 2. The json& return type is needed, since a returned copy would swallow the change.
    auto stroke = [](json& t, const char* key, int letter, int s) -> json& {
        return t[key][letter]["strokes"][s];
    };
    const Case cases[] = {
        {"one point",
         [&](json& t) { stroke(t, "capitals", 1, 1)["points"] = json::parse("[[0,10]]"); },
         "TracingStrokes.json: letter \"B\", stroke 2, field \"points\": a line needs at least two "
         "points"},
        {"not a pair",
         [&](json& t) { stroke(t, "capitals", 0, 2)["points"][1] = json::parse("[1]"); },
         "letter \"A\", stroke 3, field \"points\": point 2 is not [x, y]"},
        {"text coordinate", [&](json& t) { stroke(t, "small", 4, 0)["points"][0][0] = "x"; },
         "letter \"e\", stroke 1, field \"points\": point 1 is not [x, y]"},
        {"repeated point",
         [&](json& t) {
             stroke(t, "capitals", 4, 1)["points"] = json::parse("[[0,10],[0,10],[5,10]]");
         },
         "letter \"E\", stroke 2, field \"points\": point 2 repeats the point before it"},
        {"too short",
         [&](json& t) { stroke(t, "small", 11, 0)["points"] = json::parse("[[0,5],[0,4.5]]"); },
         "letter \"l\", stroke 1, field \"points\": the line is too short"},
        {"outside",
         [&](json& t) { stroke(t, "capitals", 19, 0)["points"][0] = json::parse("[3, 30]"); },
         "letter \"T\", stroke 1, field \"points\": point 1 (3, 30) lies outside the letter grid"},
        {"typo",
         [&](json& t) {
             // The points are copied to the misspelt key before the right one is erased, so the
             // data stays valid and only the name is wrong.
             auto& s = stroke(t, "small", 14, 0);
             s["pionts"] = s["points"];
             s.erase("points");
         },
         "letter \"o\", stroke 1, field \"pionts\": unknown field"},
        {"dot elsewhere",
         [&](json& t) { t["small"][11]["strokes"].push_back(json::parse(R"({"dot":[0,11]})")); },
         "letter \"l\", stroke 2, field \"dot\": only the second stroke of \"i\" and \"j\" is a "
         "dot"},
        {"dot missing",
         [&](json& t) { stroke(t, "small", 8, 1) = json::parse(R"({"points":[[0,7],[0,9]]})"); },
         "letter \"i\", stroke 2, field \"points\": the second stroke of \"i\" and \"j\" is their "
         "dot"},
        {"dot and points",
         [&](json& t) { stroke(t, "small", 9, 1)["points"] = json::parse("[[0,7],[0,9]]"); },
         "letter \"j\", stroke 2, field \"points\": a stroke has either"},
        {"order", [&](json& t) { std::swap(t["capitals"][2], t["capitals"][3]); },
         "letter \"C\", field \"letter\": found \"D\" where \"C\" belongs"},
        {"missing letter", [&](json& t) { t["small"].erase(25); },
         "field \"small\": holds 25 letters instead of 26"},
        {"no strokes", [&](json& t) { t["capitals"][7]["strokes"] = json::array(); },
         "letter \"H\", field \"strokes\": a letter needs a list of one or more strokes"},
        {"grid", [&](json& t) { t["grid"]["midline"] = 12; },
         "field \"grid\": the lines must rise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case keeps the faults from piling up.
        json table = RealTableJson();
        c.change(table);
        std::vector<std::string> errors;
        auto parsed = content::ParseTracingStrokes(table.dump(), "TracingStrokes.json", errors);
        EXPECT_FALSE(parsed.has_value());
        // Stops before errors.front() below could be called on an empty list.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // Searches every message, since one change may cause more than one error and their order
        // is not fixed here.
        for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "got: " << errors.front();
    }
    // Text that is not JSON must come back as exactly one error, not as an exception, and here the
    // whole message is compared.
    std::vector<std::string> errors;
    EXPECT_FALSE(content::ParseTracingStrokes("{", "Bad.json", errors).has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Bad.json: file: is not a JSON object");
}

// Reading a table file logs each fault once, naming the file; a missing file
// is one error line; a good file loads.
class TracingStrokeFileTest : public testing_harness::HarnessTest {};

// Two faults in separate letters must both be logged, so reading may not stop at the first one.
TEST_F(TracingStrokeFileTest, LoadingLogsTheFaultsOfTheFileAndRefusesIt) {
    nlohmann::json table = RealTableJson();
    table["capitals"][1]["strokes"][1]["points"] = nlohmann::json::parse("[[0,10]]");
    table["small"][4]["strokes"][0]["points"][0] = "x";
    const std::string path = harness().dataDir() + "/Faulty.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << table.dump();
    EXPECT_FALSE(content::LoadTracingStrokes(path).has_value());
    EXPECT_EQ(log().Count(engine::LogLevel::Error,
                          "Faulty.json: letter \"B\", stroke 2, field \"points\""),
              1);
    EXPECT_EQ(log().Count(engine::LogLevel::Error,
                          "Faulty.json: letter \"e\", stroke 1, field \"points\""),
              1);

    // Taken after the faulty load, so the checks below measure only what the next two loads add.
    const int before = log().Count(engine::LogLevel::Error);
    EXPECT_FALSE(content::LoadTracingStrokes(harness().dataDir() + "/Missing.json").has_value());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), before + 1);
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "Missing.json"), 1);

    EXPECT_TRUE(content::LoadTracingStrokes(TablePath).has_value());
    // The same total as after the missing file shows that the good load logged no error.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), before + 1);
}

}  // namespace
