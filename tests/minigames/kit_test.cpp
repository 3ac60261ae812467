// The mini-games' shared kit: index bag, stars, victory display, clips,
// letter helpers, collider locks, right and wrong feedback, the mascot rig,
// the template table and the data-table reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>

#include "GameWorld.h"
#include "autoplay/BotRegistry.h"
#include "content/games/GameTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/core/TemplateBuild.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "minigames/GameTable.h"
#include "minigames/shared/ColliderLock.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/DataTable.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/IndexBag.h"
#include "minigames/shared/Mascot.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VariantLoader.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/sorting/SortingGameLoader.h"

using namespace engine;

namespace {

// Adds nothing to the harness fixture. It gives these tests their own suite name and serves as the
// base of the parameterised PunchTest.
class KitTest : public testing_harness::HarnessTest {};

// The bag belongs to the caller and is passed in on each draw: RandomNumberChooser takes one index
// out of it and refills it only when it is drawn from while empty. That is why the bag is empty
// after the seventh draw and not already full again.
TEST_F(KitTest, IndexBagGivesPermutationsAndRefills) {
    std::vector<int> bag;
    for (int round = 0; round < 3; ++round) {
        // A multiset keeps repeats, so when the check fails the printed value shows which index
        // came twice as well as which is absent.
        std::multiset<int> drawn;
        for (int i = 0; i < 7; ++i) drawn.insert(minigames::RandomNumberChooser(bag, 7));
        EXPECT_EQ(drawn, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6})) << "round " << round;
        EXPECT_TRUE(bag.empty());
    }
    // The bag is empty here, so this draw first refills it with seven indices and then takes one,
    // which leaves six.
    minigames::RandomNumberChooser(bag, 7);
    EXPECT_EQ(bag.size(), 6u) << "the eighth draw starts a new permutation";

    // With a count of zero there is no index to give. The answer is -1, which a caller must check
    // before using it as a subscript.
    std::vector<int> empty;
    EXPECT_EQ(minigames::RandomNumberChooser(empty, 0), -1);
}

TEST_F(KitTest, LetterHelpersReadTheSlotsLetter) {
    struct Case {
        const char* current;
        char first, upper, lower;
        int index;
    };
    // Only the first character counts: "Zebra" reads as Z, and its index is 'Z' - 'A' = 25. The
    // index ignores case, so "m" gives 12. A character that is no letter passes through both case
    // conversions unchanged and has the index -1.
    const Case cases[] = {{"A", 'A', 'A', 'a', 0},
                          {"m", 'm', 'M', 'm', 12},
                          {"Zebra", 'Z', 'Z', 'z', 25},
                          {"", '\0', '\0', '\0', -1},
                          {"?", '?', '?', '?', -1}};
    for (const Case& c : cases) {
        // The helpers take no argument. They read this static, so it has to be set before each
        // group of calls.
        GameScreenHandler::CurrentLetter = c.current;
        EXPECT_EQ(minigames::FirstLetter(), c.first) << c.current;
        EXPECT_EQ(minigames::UpperLetter(), c.upper) << c.current;
        EXPECT_EQ(minigames::LowerLetter(), c.lower) << c.current;
        EXPECT_EQ(minigames::LetterIndex(), c.index) << c.current;
    }
    GameScreenHandler::CurrentLetter = "q";
    EXPECT_EQ(minigames::UpperLetterText(), "Q");
    GameScreenHandler::CurrentLetter.clear();
    EXPECT_EQ(minigames::UpperLetterText(), "");
}

TEST_F(KitTest, LockedPiecesTouchNothingUntilUnlocked) {
    std::vector<Ref<GameObject>> pieces;
    std::vector<BoxCollider2D*> colliders;
    for (int i = 0; i < 3; ++i) {
        GameObject& go = GameObject::Create("Piece");
        colliders.push_back(&go.AddComponent<BoxCollider2D>());
        pieces.emplace_back(go);
    }
    minigames::LockPieces(pieces);
    for (auto* c : colliders) EXPECT_FALSE(c->enabled());
    // Unlocking one piece by hand works while the others stay locked; the lock is nothing more
    // than the enabled flag of each collider.
    minigames::ToggleCollider(pieces[1].get(), true);
    EXPECT_TRUE(colliders[1]->enabled());
    // The list keeps three entries. After the step the third Ref no longer points at a living
    // object, which is the state UnlockPieces has to cope with when a piece vanishes during a
    // lock.
    Destroy(pieces[2].get());
    Step();
    minigames::UnlockPieces(pieces);  // the destroyed piece is skipped
    EXPECT_TRUE(colliders[0]->enabled());
    minigames::ToggleCollider(nullptr, true);  // nothing to do, no crash
}

// The wrong shake swings 0.2 along x and dies away over 0.75 s; the right
// pulse grows the piece by 0.2 and dies away over 0.5 s. Both end exactly
// where they started, and each swing is smaller than the one before it.
struct PunchCase {
    const char* what;
    bool wrong;
    float size;     // the largest swing
    float seconds;  // how long it lasts
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PunchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << c.what;
}

class PunchTest : public KitTest, public testing::WithParamInterface<PunchCase> {};

// Samples the piece once per frame for 0.2 s longer than the move should last, then judges the
// collected extremes: peak size, fading, duration and the return to rest. The same loop serves
// both moves; only the watched quantity differs, position x for the shake and scale x for the
// pulse.
TEST_P(PunchTest, SwingsByItsSizeAndFadesOverItsDuration) {
    const PunchCase c = GetParam();
    GameObject& piece = GameObject::Create("Piece");
    // Resting at x = 1 gives position and scale the same rest value, and an offset from the origin
    // shows that the shake is relative to where the piece stands.
    piece.transform().SetLocalPosition({1, 2, 0});
    const double start = Time::timeAsDouble();
    if (c.wrong)
        minigames::ShakeWrong(piece);
    else
        minigames::PulseRight(piece);
    // The swing away from rest on every frame, and when it last moved.
    float largest = 0, firstHalf = 0, lastQuarter = 0;
    double lastMoved = start;
    // The extra 0.2 s lets the loop see a move that runs too long. The shake, for example, is
    // watched until 0.95 s although it should end at 0.75 s.
    while (Time::timeAsDouble() - start < c.seconds + 0.2) {
        Step();
        const Vector3 p = piece.transform().localPosition();
        const Vector3 k = piece.transform().localScale();
        const float swing = c.wrong ? std::fabs(p.x - 1) : std::fabs(k.x - 1);
        if (c.wrong) {
            EXPECT_FLOAT_EQ(p.y, 2) << "along x only";
            EXPECT_FLOAT_EQ(k.x, 1);
        } else {
            EXPECT_FLOAT_EQ(k.y, k.x) << "the same on every axis";
            EXPECT_FLOAT_EQ(p.x, 1);
        }
        const double t = Time::timeAsDouble() - start;
        largest = std::max(largest, swing);
        // For the 0.75 s shake the first window ends at 0.375 s and the last one starts at 0.5625
        // s. The last window also takes in the still frames after the end, which add only zeros to
        // its maximum.
        if (t < c.seconds / 2) firstHalf = std::max(firstHalf, swing);
        if (t > c.seconds * 0.75) lastQuarter = std::max(lastQuarter, swing);
        // The threshold keeps float rounding around the rest position from counting as movement
        // and stretching the measured duration.
        if (swing > 1e-6f) lastMoved = Time::timeAsDouble();
    }
    // Frames sample the fast swings near, not at, their peaks.
    EXPECT_GE(largest, c.size * 0.75f) << "its size";
    // The upper limit is tight because no frame may exceed the stated size: for 0.2 the accepted
    // peak lies between 0.15 and 0.2001.
    EXPECT_LE(largest, c.size + 1e-4f) << "its size";
    EXPECT_LT(lastQuarter, firstHalf * 0.6f) << "it fades";
    // The last frame with a visible swing falls slightly before the true end, so the tolerance
    // spans a few frames. The shake passes from 0.71 s to 0.79 s.
    EXPECT_NEAR(lastMoved - start, c.seconds, 0.04) << "its duration";
    EXPECT_FLOAT_EQ(piece.transform().localPosition().x, 1);
    EXPECT_FLOAT_EQ(piece.transform().localScale().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Moves, PunchTest,
                         testing::Values(PunchCase{"the wrong shake", true, 0.2f, 0.75f},
                                         PunchCase{"the right pulse", false, 0.2f, 0.5f}));

TEST_F(KitTest, StarsRemoveThemselves) {
    // The depth argument replaces the z of the position: a star asked for at z 7 with depth -2
    // stands at z -2, while x and y are kept.
    GameObject* star = minigames::SpawnStarAtDepth(&content::StarTemplate(), {3, 4, 7}, -2);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->transform().position(), (Vector3{3, 4, -2}));
    EXPECT_EQ(star->transform().parent(), nullptr) << "at the scene root";
    // The star destroys itself during the run below, after which the raw pointer must not be used.
    // The Ref turns false instead of dangling.
    Ref<GameObject> ref(*star);
    RunFor(minigames::StarLifetime + 0.1f);
    EXPECT_FALSE(ref);

    // A missing template is reported in the log and yields null, so callers can carry on without a
    // star.
    EXPECT_EQ(minigames::SpawnStar(nullptr, {}), nullptr);
    EXPECT_TRUE(log().Contains("no star template"));
}

TEST_F(KitTest, MascotReactsAndReturnsToIdle) {
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "Idle";
    // Happy does not loop and lasts 0.6 s. That length decides when the right reaction ends,
    // because its own seconds are given as 0 below.
    controller->states = {{"Idle", 1, true}, {"Happy", 0.6f, false}, {"Sad", 0.8f, false}};
    controller->transitions = {{"", "Sad", "Oops"}};
    GameObject& root = GameObject::Create("Dino");
    root.transform().SetLocalPosition({2, -1, 0});
    GameObject& body = GameObject::Create("Body", &root.transform());
    auto& animator = body.AddComponent<Animator>(controller);
    auto& mascot = root.AddComponent<minigames::Mascot>();
    mascot.animator = animator;
    mascot.right = {.state = "Happy", .seconds = 0};  // the state's own length
    mascot.wrong = {.trigger = "Oops", .seconds = 0.8f};
    Step();

    mascot.ShowRight();
    Step();
    EXPECT_EQ(animator.currentStateName(), "Happy");
    EXPECT_TRUE(mascot.isReacting());
    // 0.7 s is just past the 0.6 s of Happy, so both the animator and the reacting flag must be
    // back at rest.
    RunFor(0.7f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FALSE(mascot.isReacting());
    // A reaction may move the mascot, but it has to leave the root exactly where it was placed.
    EXPECT_EQ(root.transform().localPosition(), (Vector3{2, -1, 0}));

    mascot.ShowWrong();
    RunFor(0.1f);
    EXPECT_EQ(animator.currentStateName(), "Sad");
    // The wrong reaction has run for 0.1 s of its 0.8 s. The check 0.65 s later comes 0.75 s after
    // ShowWrong, before the old reaction would have ended, so finding Idle there shows that the
    // new 0.6 s timing has taken over.
    mascot.ShowRight();  // replaces the wrong reaction
    RunFor(0.65f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // The counters count calls, not completed reactions: the interrupted wrong one still counts.
    EXPECT_EQ(mascot.rightCount(), 2);
    EXPECT_EQ(mascot.wrongCount(), 1);
}

// The loaders of the slots that pick among games build only the game they
// pick: one builder call per load, and the child is that game's instance.
TEST_F(KitTest, SlotLoadersBuildOnlyTheGameTheyPick) {
    // Lets one loop test two unrelated loader classes: attach puts the builders into the loader's
    // own field, and picked reads back the child it chose. Lambdas without captures convert to
    // these plain function pointers.
    struct Kind {
        const char* name;
        void (*attach)(GameObject& slot, std::vector<minigames::GameBuilder> builders);
        GameObject* (*picked)(GameObject& slot);
    };
    const Kind kinds[] = {
        {"object slot",
         [](GameObject& slot, std::vector<minigames::GameBuilder> builders) {
             slot.AddComponent<minigames::VariantLoader>().variants = std::move(builders);
         },
         [](GameObject& slot) { return slot.GetComponent<minigames::VariantLoader>()->current(); }},
        {"sorting slot",
         [](GameObject& slot, std::vector<minigames::GameBuilder> builders) {
             slot.AddComponent<SortingGameLoader>().gamePrefabs = std::move(builders);
         },
         [](GameObject& slot) { return slot.GetComponent<SortingGameLoader>()->currentGame(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<int> calls(3, 0);
        std::vector<minigames::GameBuilder> builders;
        for (int k = 0; k < 3; ++k)
            builders.push_back([&calls, k, name = "Game" + std::to_string(k)] {
                // The builder holds calls by reference, so the tally outlives copying the builder
                // into the slot, but k by value, because the loop variable is gone when the
                // builder runs.
                ++calls[static_cast<size_t>(k)];
                return TemplateBuild::Ready(&GameObject::CreateTemplate(name));
            });
        GameObject& slot = GameObject::CreateTemplate(std::string("Slot ") + kind.name);
        kind.attach(slot, builders);
        std::set<int> picked;
        for (int load = 1; load <= 12; ++load) {
            GameObject& made = Instantiate(slot);
            // A copy taken before the step that picks, so the comparison below can tell which
            // single counter rose.
            const std::vector<int> before = calls;
            EXPECT_EQ(std::accumulate(calls.begin(), calls.end(), 0), load - 1)
                << "nothing is built before the pick";
            // The pick and the build happen in this step, not in Instantiate. At load 5 the total
            // is 4 before it and 5 after it.
            Step();
            ASSERT_EQ(std::accumulate(calls.begin(), calls.end(), 0), load) << "one build per load";
            const GameObject* game = kind.picked(made);
            ASSERT_NE(game, nullptr);
            // Index 4 is the character after "Game", so "Game2" gives 2. This reading holds for
            // single-digit numbers only.
            const int k = game->name()[4] - '0';
            EXPECT_EQ(calls[static_cast<size_t>(k)], before[static_cast<size_t>(k)] + 1)
                << "the child is the game whose builder ran";
            picked.insert(k);
            // Removes the finished load before the next one, so that slots do not pile up in the
            // scene.
            Destroy(made);
            Step();
        }
        EXPECT_EQ(picked.size(), 3u) << "every game turns up over the loads";
    }
}

// Every game's template built piece by piece (one piece per step) is the
// template built in one go: the same objects with the same components in
// the same order. Each build runs on a fresh engine, as templates are made
// once per engine.
class PiecewiseTemplateTest : public game_world::GameWorldTest {
protected:
    // Writes a tree as nested text that can be compared in one go. An object Car with components X
    // and Y and a bare child Wheel becomes "Car[X,Y,](Wheel[]())". Order matters, while component
    // values are not part of the text, so a difference in a field alone goes unnoticed.
    static std::string Shape(const GameObject& go) {
        std::string out = go.name() + "[";
        for (const Component* c : go.components()) out += c->TypeName() + ",";
        out += "](";
        for (const Transform* child : go.transform().children()) out += Shape(child->gameObject());
        return out + ")";
    }
    // Runs the fixture's own tear-down and set-up in the middle of a test, keeping them paired
    // with the calls GoogleTest makes around it. Pointers to objects of the old engine must not be
    // used afterwards.
    void FreshEngine() {
        TearDown();
        SetUp();
    }
};

TEST_F(PiecewiseTemplateTest, EveryGameBuiltPieceByPieceEqualsTheOneGoBuild) {
    // The lookup result is dereferenced at once, so the name has to be a row of the template
    // table; an unknown name gives null.
    const auto slotRow = [](const char* name) { return content::FindGameTemplate(name)->build; };
    const std::vector<content::TemplateBuilder> objects = content::ObjectGames(),
                                                sorting = content::SortingGames();
    std::vector<std::pair<std::string, content::TemplateBuilder>> builders = {
        {"egg", slotRow("UpperTappingGame_0")},
        {"balls", slotRow("UpperTappingGame_1")},
        {"tracing", slotRow("TracingGame_0")}};
    for (size_t i = 0; i < objects.size(); ++i)
        builders.push_back({"object game " + std::to_string(i), objects[i]});
    for (size_t i = 0; i < sorting.size(); ++i)
        builders.push_back({"sorting game " + std::to_string(i), sorting[i]});
    for (const auto& [name, build] : builders) {
        SCOPED_TRACE(name);
        FreshEngine();
        GameObject* whole = build().RunToEnd();
        ASSERT_NE(whole, nullptr);
        // The shape is kept as text because the whole template does not survive the next
        // FreshEngine.
        const std::string oneGo = Shape(*whole);

        FreshEngine();
        TemplateBuild stepped = build();
        // Counts the steps that left the build unfinished, so a template made in one piece ends
        // with 0. The limit of 500 turns a build that never finishes into a failure instead of a
        // hang.
        int steps = 0;
        while (!stepped.Step(TemplateBuild::Clock::now())) ASSERT_LT(++steps, 500);
        ASSERT_NE(stepped.Result(), nullptr);
        EXPECT_EQ(Shape(*stepped.Result()), oneGo);
        // Asking again on the same engine must give the very same object, hence the pointer
        // comparison and not another comparison of shapes.
        EXPECT_EQ(build().RunToEnd(), stepped.Result()) << "built once, then returned";
        // The tracing and tangram slots make their letters' pictures when a
        // letter is played: their templates are one piece.
        if (name != "tracing" && name != "object game 2") {
            EXPECT_GE(steps, 1) << "the build is cut into pieces";
        }
    }
}

// The near misses cover a name cut at its end, one cut at its start and a number with no row; a
// prefix or substring match would wrongly accept the first two.
TEST(GameTemplateTable, NamesMatchExactlyAndNoneHidesAnother) {
    EXPECT_NE(content::FindGameTemplate("UpperTappingGame_0"), nullptr);
    EXPECT_EQ(content::FindGameTemplate("UpperTappingGame"), nullptr);
    EXPECT_EQ(content::FindGameTemplate("pperTappingGame_0"), nullptr);
    EXPECT_EQ(content::FindGameTemplate("UpperTappingGame_2"), nullptr);
    const auto& table = content::GameTemplates();
    for (const auto& a : table)
        for (const auto& b : table) {
            // Both loops walk the same table by reference, so equal addresses mean the same row.
            // Taking copies here would make each row clash with itself.
            if (&a == &b) continue;
            // A row whose name lies inside another row's id could be taken for it: "Game_1" would
            // be found in "Game_10". The loops visit each pair both ways round, so either
            // direction is caught.
            EXPECT_EQ(content::GameTemplateId(b.name).find(a.name), std::string::npos)
                << a.name << " would load " << b.name;
        }
}

TEST(GameTable, EachGameIsListedOnceWithItsBuilderItsBotAndSlotsThatExist) {
    std::set<std::string> names;
    std::vector<std::string> botNames;
    for (const auto& entry : autoplay::BotRegistry()) botNames.push_back(entry.game);
    std::vector<std::string> gameNames;
    for (const minigames::GameEntry& game : minigames::GameTable()) {
        SCOPED_TRACE(game.name);
        // insert reports false in second when the name is already in the set, which makes a
        // duplicate fail at the entry that repeats it.
        EXPECT_TRUE(names.insert(game.name).second) << "listed twice";
        EXPECT_TRUE(game.build);
        EXPECT_TRUE(game.bot);
        EXPECT_FALSE(game.slots.empty());
        for (const std::string& slot : game.slots) {
            const content::GameTemplate* row = content::FindGameTemplate(slot);
            // Has to stop the test, since the next line reads through the pointer.
            ASSERT_NE(row, nullptr) << slot;
            EXPECT_TRUE(row->build) << slot;
        }
        gameNames.push_back(game.name);
    }
    // The totals here and below are fixed numbers: adding or removing a game, or changing its
    // slots, means changing them too.
    EXPECT_EQ(names.size(), 10u);
    // The bots are the table's, in its order (the driver's summary follows it).
    EXPECT_EQ(botNames, gameNames);
    // Every slot has at least one game, and the picking slots pick among
    // the table's games in its order.
    for (const content::GameTemplate& row : content::GameTemplates())
        EXPECT_FALSE(minigames::GamesFor(row.name).empty()) << row.name;
    EXPECT_EQ(minigames::GamesFor("UpperObjectGame_0").size(), 4u);
    EXPECT_EQ(minigames::GamesFor("SortingGame_1").size(), 3u);
    // An unknown slot gives an empty list and not an error.
    EXPECT_TRUE(minigames::GamesFor("NoSuchSlot_0").empty());
}

TEST(DataTableReader, ReadsBothLayoutsAndSections) {
    auto table = content::DataTable::Parse("t.json", R"({
        "capitals": {"A": {"points": [1, 2]}, "B": {"points": [3]}},
        "small": [{"letter": "a", "points": [4]}, {"letter": "b", "points": [5, 6]}]})");
    // The lookup ignores case in both layouts: 'a' finds the key "A" here, and 'B' finds the row
    // whose letter is "b" below.
    EXPECT_EQ(table.Section("capitals").Field<std::vector<int>>('a', "points"),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(table.Section("small").Field<std::vector<int>>('B', "points"),
              (std::vector<int>{5, 6}));
    // RequireLetters throws when a letter is absent, whereas HasLetter only answers, so the absent
    // C can be asked about without an exception.
    EXPECT_NO_THROW(table.Section("small").RequireLetters("AB"));
    EXPECT_FALSE(table.Section("small").HasLetter('C'));
}

TEST(DataTableReader, ErrorsNameFileLetterAndField) {
    struct Case {
        const char* what;
        std::function<void(const content::DataTable&)> read;
        const char* text;
        const char* message;
    };
    // Valid JSON with two deliberate gaps: B has no n, and the name of A is text where a test asks
    // for an int.
    const char* good = R"({"cuts": {"A": {"n": 3, "name": "x"}, "B": {"name": "y"}}})";
    // The lambdas take their table as auto&, so the type of Section's result depends on a template
    // parameter and Field<int> needs the template keyword before it. The lookup with 'b' expects
    // "letter B": messages give the letter as a capital.
    const Case cases[] = {
        {"bad JSON", nullptr, R"({"cuts": )", "cuts.json: not valid JSON"},
        {"missing section", [](auto& t) { t.Section("strokes"); }, good,
         "cuts.json: has no section \"strokes\""},
        {"missing letter", [](auto& t) { t.Section("cuts").RequireLetters("ABC"); }, good,
         "cuts.json: cuts: letter C: is missing"},
        {"missing field", [](auto& t) { t.Section("cuts").template Field<int>('b', "n"); }, good,
         "cuts.json: cuts: letter B: field \"n\": is missing"},
        {"wrong kind", [](auto& t) { t.Section("cuts").template Field<int>('A', "name"); }, good,
         "cuts.json: cuts: letter A: field \"name\": has the wrong kind of value"},
        {"game's own check", [](auto& t) { t.Section("cuts").Fail('A', "n", "needs 4 pieces"); },
         good, "cuts.json: cuts: letter A: field \"n\": needs 4 pieces"},
    };
    for (const Case& c : cases) {
        try {
            auto table = content::DataTable::Parse("cuts.json", c.text);
            // The bad JSON case has no read function because Parse itself must throw. In the other
            // cases Parse succeeds and the read is what throws.
            if (c.read) c.read(table);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const content::DataTableError& e) {
            // Only the start of the message is compared, so further detail, such as the parser's
            // own text, may follow it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
    // A file that cannot be found ends in the same error type as bad content, so one handler is
    // enough for both.
    EXPECT_THROW(content::DataTable::Load("no-such-table.json"), content::DataTableError);
}

// Without the generated audio the game-world tests stop at their set-up
// with a message naming what is missing and how to make it, instead of
// meeting missing clips (and crashing on them) in every test.
TEST(GeneratedAudio, AMissingManifestIsNamedWithHowToBuildIt) {
    // The process id in the name keeps test processes running at the same time from sharing, and
    // deleting, one another's directory.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("no-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    const std::string problem = game_world::GeneratedAudioProblem(empty.string());
    // The message has to contain the full path of the manifest and the name content_audio, so
    // rewording it must keep both.
    EXPECT_NE(problem.find(empty.string() + "/audio/manifest.json"), std::string::npos) << problem;
    EXPECT_NE(problem.find("content_audio"), std::string::npos) << problem;
    std::filesystem::remove_all(empty);
    EXPECT_EQ(game_world::GeneratedAudioProblem(std::string(ALPHABET_BINARY_DIR) + "/assets"), "")
        << "this build has its audio";
}

class VictoryTest : public game_world::GameWorldTest {};

TEST_F(VictoryTest, ShowerFillsTheScreenAndCompletionStartsOnce) {
    OpenGame("A", "UpperTappingGame_0");
    GameScreenHandler* handler = GameScreenHandler::Instance();
    GameObject* game = handler->currentGamePrefab();
    // The owner hangs under the running game, so the victory is started by a component that
    // belongs to that game, as in play.
    GameObject& owner = GameObject::Create("Owner", &game->transform());
    auto& component = owner.AddComponent<minigames::StarBurst>();  // any component of the game
    // Switched off so that it does not act as a star itself; it only serves as the component
    // handed to VictoryAnim.
    component.SetEnabled(false);

    // The expected size is a 16:9 view: 14.4 * 16 / 9 = 25.6.
    const Rect world = minigames::ScreenWorldRect();
    EXPECT_NEAR(world.height, 14.4f, 0.01f);
    EXPECT_NEAR(world.width, 25.6f, 0.01f);
    // Counted after the owner has been added, so the difference below is the new stars alone.
    const size_t before = GameObject::FindObjectsOfType<minigames::StarBurst>().size();
    minigames::VictoryAnim(component, &content::StarTemplate(),
                           {.clip = "victory_4", .starCount = 20, .starZ = -2.0f});
    std::vector<minigames::StarBurst*> stars =
        GameObject::FindObjectsOfType<minigames::StarBurst>();
    ASSERT_EQ(stars.size() - before, 20u);
    for (auto* s : stars) {
        const Vector3 p = s->transform().position();
        // The owner carries a StarBurst too but was not placed by the shower, so its position says
        // nothing.
        if (&s->gameObject() == &owner) continue;
        EXPECT_TRUE(world.Contains(p.XY())) << p.x << "," << p.y;
        EXPECT_FLOAT_EQ(p.z, -2);
    }
    Step();
    EXPECT_EQ(effects->Count("victory_4"), 1);

    const int slot = handler->currentGame();
    // Together with the step above this ends shortly after 3.4 s, and the next run passes 3.5 s,
    // so the change of slot is pinned between the two.
    RunFor(3.4f);
    EXPECT_EQ(handler->currentGame(), slot) << "not before 3.5 s";
    RunFor(0.2f);
    EXPECT_EQ(handler->currentGame(), slot + 1) << "the completion routine loads the next slot";
    RunFor(5.0f);
    EXPECT_EQ(handler->currentGame(), slot + 1) << "only once";
}

// The shower covers the whole width (and height) of the screen on any
// screen shape: its stars reach within a tenth of every edge of the
// camera's view, and none lies outside it.
class VictoryShapeTest : public VictoryTest,
                         public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The resolution is global and would leak into later tests. Resetting it here and not at the
    // end of the test body covers a body left early by a failed ASSERT.
    void TearDown() override {
        Screen::Reset();
        VictoryTest::TearDown();
    }
};

TEST_P(VictoryShapeTest, TheStarsCoverTheWholeScreen) {
    const auto [width, height] = GetParam();
    // Set before the game is opened, so the game starts on the screen shape under test.
    Screen::SetResolution(width, height);
    OpenGame("B", "UpperTappingGame_0");
    GameObject* game = GameScreenHandler::Instance()->currentGamePrefab();
    auto& owner =
        GameObject::Create("Owner", &game->transform()).AddComponent<minigames::StarBurst>();
    owner.SetEnabled(false);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The visible area is worked out from the camera's corner pixels, independently of
    // ScreenWorldRect, so an error there cannot hide itself. For 1024 by 768 the ratio must come
    // out as 4:3.
    const Vector3 low = camera->ScreenToWorldPoint({0, 0, 0});
    const Vector3 high =
        camera->ScreenToWorldPoint({static_cast<float>(width), static_cast<float>(height), 0});
    const Rect view{low.x, low.y, high.x - low.x, high.y - low.y};
    EXPECT_NEAR(view.width / view.height, static_cast<float>(width) / static_cast<float>(height),
                1e-3f);

    const size_t before = GameObject::FindObjectsOfType<minigames::StarBurst>().size();
    // Many stars make the edge checks dependable: with evenly random places the chance of missing
    // a given tenth of the screen is 0.9^200, below one in a billion, against about 12 percent
    // with 20 stars. Completion is off because only the placing matters here.
    minigames::VictoryAnim(owner, &content::StarTemplate(),
                           {.clip = "", .starCount = 200, .startCompletion = false});
    std::vector<minigames::StarBurst*> stars =
        GameObject::FindObjectsOfType<minigames::StarBurst>();
    ASSERT_EQ(stars.size() - before, 200u);
    // Each extreme starts far on the wrong side, so the first star replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (auto* star : stars) {
        if (star == &owner) continue;
        const Vector3 p = star->transform().position();
        EXPECT_TRUE(p.x >= view.x - 1e-3f && p.x <= view.xMax() + 1e-3f && p.y >= view.y - 1e-3f &&
                    p.y <= view.yMax() + 1e-3f)
            << p.x << "," << p.y;
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    // One tenth is measured from each edge on its own: a view 25.6 wide needs a star within 2.56
    // of the left side and another within 2.56 of the right.
    EXPECT_LT(left - view.x, view.width / 10);
    EXPECT_LT(view.xMax() - right, view.width / 10);
    EXPECT_LT(bottom - view.y, view.height / 10);
    EXPECT_LT(view.yMax() - top, view.height / 10);
}

// The last argument names each case by its size, such as 1024x768. GoogleTest accepts no spaces or
// punctuation such as a colon in these names, and they must differ from one another.
INSTANTIATE_TEST_SUITE_P(Screens, VictoryShapeTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                         std::pair{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
