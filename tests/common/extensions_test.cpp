// The helper families: shuffles and their draws, the insertion-ordered
// dictionary, list and text helpers, transform queries, vector and date
// helpers, with tables of cases where the rules have several branches.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/CustomExtensions.h"
#include "common/Library/Extensions/CollectionsExtension.h"
#include "common/Library/Extensions/CustomExtensions.h"
#include "common/Library/Extensions/DateTimeExtension.h"
#include "common/Library/Extensions/DictionaryExtension.h"
#include "common/Library/Extensions/TransformExtension.h"
#include "common/Library/Extensions/Vector3Extension.h"
#include "common/OrderedDictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "harness/Harness.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using testing_harness::HarnessTest;
namespace Collections = Library::Extensions::CollectionsExtension;
namespace Dictionary = Library::Extensions::DictionaryExtension;
namespace TransformX = Library::Extensions::TransformExtension;
namespace Vec = Library::Extensions::Vector3Extension;
namespace Dates = Library::Extensions::DateTimeExtension;
using Library::Extensions::DateTime;

namespace {

// ------------------------------------------------------------------ shuffles

TEST(ShuffleTest, EveryOrderOfThreeIsEquallyLikely) {
    // A fixed seed makes the counts the same on every run, so the tolerance below cannot fail by
    // chance now and then.
    engine::Random::InitState(99);
    std::map<std::vector<int>, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> list = {1, 2, 3};
        Collections::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u) << "all six orders occur";
    // Each order is expected 6000 / 6 = 1000 times. The standard deviation is about 29, so 120
    // allows some four of them, yet still catches a shuffle that favours certain orders.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, rounds / 6, 120);
}

TEST(ShuffleTest, TwoElementsSwapHalfTheTimeAndNothingIsLost) {
    engine::Random::InitState(5);
    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::string> list = {"a", "b"};
        CustomExtensions::Shuffle(list);
        // Multisets ignore the order but count the entries, so a lost or doubled element shows
        // while a swap does not.
        ASSERT_EQ(std::multiset<std::string>(list.begin(), list.end()),
                  (std::multiset<std::string>{"a", "b"}));
        // The comparison adds 1 when b has come to the front, that is, when the pair was swapped.
        // About half of the 2000 rounds should do so, with a standard deviation near 22.
        swapped += list[0] == "b";
    }
    EXPECT_NEAR(swapped, 1000, 100);
}

TEST(ShuffleTest, DrawsOncePerElementBeyondTheFirstFromTheSharedGenerator) {
    // Lists of 0 and 1 elements must draw nothing, 2 must draw once and 5 four times.
    for (int n : {0, 1, 2, 5}) {
        SCOPED_TRACE(n);
        engine::Random::InitState(42);
        // These draws stand in for the shuffle's own. Their bounds differ from those of the
        // shuffle, so the test relies on a Range call advancing the generator equally whatever its
        // bounds are.
        for (int i = 0; i < std::max(0, n - 1); ++i) engine::Random::Range(0, 1000);
        const int expectedNext = engine::Random::Range(0, 1000000);

        // From the same seed, the next value matches just when the shuffle has used up as many
        // draws as the loop above. One draw more or less would shift the sequence.
        engine::Random::InitState(42);
        std::vector<int> list(static_cast<size_t>(n));
        Collections::Shuffle(list);
        EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext);
    }
}

TEST(ShuffleTest, DictionaryShuffleKeepsThePairsAndLeavesTheSharedGeneratorAlone) {
    OrderedDictionary<std::string, int> source;
    for (int i = 0; i < 6; ++i) source.Add("k" + std::to_string(i), i);
    const auto before = source;
    engine::Random::InitState(3);
    // The first value after the seed is noted and the seed set again. If any of the shuffles below
    // drew from the shared generator, the last comparison of this value would fail.
    const int expectedNext = engine::Random::Range(0, 1000000);
    engine::Random::InitState(3);

    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 20; ++round) {
        // Odd rounds use the library's version and even rounds the top-level one, so both feed the
        // same set of orders.
        auto shuffled = round % 2 ? Dictionary::Shuffle(source) : CustomExtensions::Shuffle(source);
        ASSERT_EQ(shuffled.Count(), source.Count());
        // With equal counts, finding every source pair by its key proves that no pair was lost,
        // added or given another's value.
        for (const auto& [key, value] : source) EXPECT_EQ(shuffled.At(key), value);
        orders.insert(shuffled.Keys());
    }
    // Six entries have 720 orders, so twenty fair shuffles that all agree are practically
    // impossible, even without a fixed seed.
    EXPECT_GT(orders.size(), 1u) << "the order changes between calls";
    EXPECT_TRUE(source == before) << "the source is not changed";
    EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext);

    // A std::map is sorted by key and could not hold a shuffled order, so the result comes back as
    // a type with its own order.
    std::map<int, std::string> sorted = {{1, "a"}, {2, "b"}};
    auto fromMap = Dictionary::Shuffle(sorted);
    EXPECT_EQ(fromMap.Count(), 2u);
    EXPECT_EQ(fromMap.At(2), "b");
}

// ------------------------------------------------------------------ dictionaries

TEST(OrderedDictionaryTest, EnumeratesInInsertionOrderThroughChanges) {
    OrderedDictionary<std::string, int> d;
    d.Add("c", 1);
    d.Add("a", 2);
    // Indexing with an absent key appends a new entry, here behind c and a.
    d["b"] = 3;
    d.InsertOrAssign("a", 20);  // keeps its place
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{1, 20, 3}));
    // Add refuses a key that is present, in contrast to InsertOrAssign, which overwrites the
    // value.
    EXPECT_THROW(d.Add("c", 9), std::invalid_argument);

    // Removal reports whether the key was there, so the second attempt is a plain false and not an
    // error.
    EXPECT_TRUE(d.Remove("c"));
    EXPECT_FALSE(d.Remove("c"));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "b"}));
    // Taking out c moves b from the third place to the second. A look-up by remembered position
    // would now miss it unless the positions were renewed.
    EXPECT_EQ(d.At("b"), 3) << "look-ups stay right after a removal";
    // A key that was removed counts as new: c goes to the end and does not return to its old first
    // place.
    d.Add("c", 4);
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    int out = 0;
    EXPECT_TRUE(d.TryGetValue("c", out));
    EXPECT_EQ(out, 4);
    // TryGetValue answers an absent key with false, where At throws.
    EXPECT_FALSE(d.TryGetValue("zz", out));
    EXPECT_THROW(d.At("zz"), std::out_of_range);
}

TEST(DictionaryExtensionTest, AddSafeReplacesAndGetSafeFallsBack) {
    OrderedDictionary<std::string, int> ordered;
    std::map<std::string, int> plain;
    // The same calls run on the ordered dictionary and on std::map, because the helpers must treat
    // both alike: the second AddSafe replaces 1 by 2 and the count stays at 1.
    Dictionary::AddSafe(ordered, "x", 1);
    Dictionary::AddSafe(ordered, "x", 2);
    Dictionary::AddSafe(plain, "x", 1);
    Dictionary::AddSafe(plain, "x", 2);
    EXPECT_EQ(ordered.Count(), 1u);
    EXPECT_EQ(ordered.At("x"), 2);
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.at("x"), 2);
    EXPECT_EQ(Dictionary::GetSafe(ordered, "x", -1), 2);
    EXPECT_EQ(Dictionary::GetSafe(ordered, "y", -1), -1);
    EXPECT_EQ(Dictionary::GetSafe(plain, "y", -1), -1);
}

// ------------------------------------------------------------------ lists and texts

TEST(CollectionsTest, RandomElementCloneAndJoinedTexts) {
    // An empty list has no element to return, so the call throws.
    EXPECT_THROW(Collections::GetRandomElement(std::vector<int>{}), std::invalid_argument);
    const std::vector<int> list = {4, 8, 15};
    std::set<int> picked;
    // No seed is set here. Even so, missing one of three values in 100 fair draws has a chance of
    // less than one in 10^16.
    for (int i = 0; i < 100; ++i) picked.insert(Collections::GetRandomElement(list));
    EXPECT_EQ(picked, (std::set<int>{4, 8, 15}));

    std::vector<int> copy = Collections::Clone(list);
    copy.push_back(16);
    EXPECT_EQ(list.size(), 3u);

    struct JoinCase {
        std::vector<std::optional<std::string>> texts;
        std::string expected;
    };
    // An absent text counts as an empty one and keeps its separators, so a, nothing and c give "a,
    // , c", and two absent texts give a single separator.
    for (const JoinCase& c : std::vector<JoinCase>{
             {{}, ""},
             {{"a"}, "a"},
             {{"a", std::nullopt, "c"}, "a, , c"},
             {{std::nullopt, std::nullopt}, ", "},
         }) {
        EXPECT_EQ(Collections::AggregateAll(c.texts, ", "), c.expected);
    }
    // A null C string is handled like an absent text: the two separators around it meet and give
    // "x--z".
    const std::vector<const char*> raw = {"x", nullptr, "z"};
    EXPECT_EQ(Collections::AggregateAll(raw, "-"), "x--z");
}

// Adds a short way to create named objects, with or without a parent, for the tests that need a
// running scene.
class SceneHelpersTest : public HarnessTest {
protected:
    GameObject& Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
};

// An empty component that exists to be looked up by its type. The tree tests place it on chosen
// objects.
class Marker final : public engine::ComponentOf<Marker> {};

TEST_F(SceneHelpersTest, SwitchingDroppingAndNamingObjects) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    GameObject& c = Make("C");
    std::vector<engine::Ref<GameObject>> refs = {a, b, c};
    Collections::DisableAll(refs);
    EXPECT_FALSE(a.activeSelf() || b.activeSelf() || c.activeSelf());
    // B is left out of this list and must stay inactive. The list also holds plain pointers where
    // the one before held Ref handles, so both kinds are used.
    CustomExtensions::EnableAll(std::vector<GameObject*>{&a, &c});
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(c.activeSelf());

    engine::Destroy(b);
    // The destruction takes effect with the frame step, after which the entry in refs reads as
    // empty. The reference b must not be used from here on.
    Step();
    // Skipped names take their separator with them, giving "A|C" and not "A||C". AggregateAll
    // differs here, as it keeps the separators of absent texts.
    EXPECT_EQ(Collections::AggregateNames(refs, "|"), "A|C") << "absent entries are skipped";
    CustomExtensions::RemoveAllNullObjects(refs);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].get(), &a);
    EXPECT_EQ(refs[1].get(), &c);
    std::vector<GameObject*> raw = {nullptr, &a, nullptr};
    Collections::RemoveAllNullObjects(raw);
    EXPECT_EQ(raw, std::vector<GameObject*>{&a});
}

// P has children Star (Q), star, Star (R); Q has the child S.
class TreeTest : public SceneHelpersTest {
protected:
    void SetUp() override {
        SceneHelpersTest::SetUp();
        // Layer 8 gets a name so that queries by number and by name can be held against each
        // other.
        engine::LayerMask::SetLayerName(8, "Pieces");
        // The order of creation is part of the test, since children are listed in the order they
        // were added: q, lower, r. Creating s in between does not matter, because its parent is q.
        p = &Make("P");
        q = &Make("Star", &p->transform());
        s = &Make("Star", &q->transform());
        // This name differs from Star by its first letter's case alone, which shows that name
        // queries are case-sensitive.
        lower = &Make("star", &p->transform());
        r = &Make("Star", &p->transform());
        // Layer, tag and Marker are each given to s, which lies one level down, and to one direct
        // child. Direct and deep queries therefore have to give different answers for all three.
        lower->SetLayer(8);
        s->SetLayer(8);
        r->SetTag("Answer");
        s->SetTag("Answer");
        lower->AddComponent<Marker>();
        s->AddComponent<Marker>();
    }
    // Turns transforms into their objects so that results can be compared with the fixture's
    // pointers. The list must not hold null entries.
    static std::vector<GameObject*> Objects(const std::vector<Transform*>& ts) {
        std::vector<GameObject*> out;
        for (Transform* t : ts) out.push_back(&t->gameObject());
        return out;
    }
    // SetUp fills these anew for each test. The scene owns the objects, so nothing is freed here.
    GameObject *p, *q, *s, *lower, *r;
};

TEST_F(TreeTest, DirectAndDeepQueriesSelectInOrder) {
    const Transform& root = p->transform();
    struct QueryCase {
        const char* label;
        std::vector<Transform*> got;
        std::vector<GameObject*> expected;
    };
    // The queries run while this table is built, so the loop below just compares. Deep queries go
    // down before they go sideways: s follows its parent q and comes before lower, q's next
    // sibling. A layer name that was never defined selects nothing, and FindAllDeepChildren is the
    // one that lists the starting object too.
    const std::vector<QueryCase> cases = {
        {"children", TransformX::GetChildren(root), {q, lower, r}},
        {"by name is exact", TransformX::GetChildrenByName(root, "Star"), {q, r}},
        {"by layer index", TransformX::GetChildrenByLayer(root, 8), {lower}},
        {"by layer name", TransformX::GetChildrenByLayer(root, "Pieces"), {lower}},
        {"undefined layer name", TransformX::GetChildrenByLayer(root, "Nope"), {}},
        {"by tag", TransformX::GetChildrenByTag(root, "Answer"), {r}},
        {"deep, pre-order", TransformX::GetAllDeepChildren(root), {q, s, lower, r}},
        {"deep by name", TransformX::GetAllDeepChildrenByName(root, "Star"), {q, s, r}},
        {"deep by layer", TransformX::GetAllDeepChildrenByLayer(root, "Pieces"), {s, lower}},
        {"deep by tag", TransformX::GetAllDeepChildrenByTag(root, "Answer"), {s, r}},
        {"find includes itself",
         TransformX::FindAllDeepChildren(p->transform()),
         {p, q, s, lower, r}},
        {"leaf has no children", TransformX::GetChildren(s->transform()), {}},
        {"leaf has no descendants", TransformX::GetAllDeepChildren(s->transform()), {}},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(Objects(c.got), c.expected) << c.label;
}

TEST_F(TreeTest, ComponentQueriesSkipOrKeepEmptyEntries) {
    Marker* onLower = lower->GetComponent<Marker>();
    Marker* onS = s->GetComponent<Marker>();
    // Children without the component leave no gap here: of q, lower and r, the result holds the
    // Marker of lower alone.
    EXPECT_EQ(TransformX::GetChildrenComponent<Marker>(p->transform()),
              std::vector<Marker*>{onLower});
    EXPECT_EQ(TransformX::GetAllDeepChildrenComponent<Marker>(p->transform()),
              (std::vector<Marker*>{onS, onLower}));
    EXPECT_EQ(TransformX::GetAllDeepChildrenComponentByTag<Marker>(p->transform(), "Answer"),
              std::vector<Marker*>{onS});
    // Both direct children called Star lack a Marker. The deeper Star has one but must not be
    // reached by this query.
    EXPECT_EQ(TransformX::GetChildrenComponentByName<Marker>(p->transform(), "Star"),
              std::vector<Marker*>{});

    // One entry per child, empty where the child has none.
    EXPECT_EQ(Library::Extensions::CustomExtensions::GetChildComponents<Marker>(*p),
              (std::vector<Marker*>{nullptr, onLower, nullptr}));
    EXPECT_EQ(Library::Extensions::CustomExtensions::GetChildObjects(p->transform()),
              (std::vector<GameObject*>{q, lower, r}));

    std::vector<Marker*> list = {onS};
    // The new entries go behind what the list already held, with null for q and r, which have no
    // Marker.
    CustomExtensions::AddAllChildComponents(list, *p);
    EXPECT_EQ(list, (std::vector<Marker*>{onS, nullptr, onLower, nullptr}));
    // The cast makes the null argument a GameObject pointer, as the overload needs. The call must
    // append nothing and write one error line.
    CustomExtensions::AddAllChildComponents(list, static_cast<GameObject*>(nullptr));
    EXPECT_EQ(list.size(), 4u) << "what was appended stays";
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "absent"), 1);
}

// ------------------------------------------------------------------ vectors

TEST(Vector3ExtensionTest, RotateAboutAnOriginDropsZ) {
    struct RotateCase {
        Vector3 v;
        engine::Vector2 origin;
        float degrees;
        Vector3 expected;
    };
    // Positive angles turn counter-clockwise, so (1, 0) turned by 90 degrees gives (0, 1). With an
    // origin the offset is what turns: (2, 1) about (1, 1) has the offset (1, 0), which becomes
    // (-1, 0) at 180 degrees and lands on (0, 1).
    for (const RotateCase& c : std::vector<RotateCase>{
             {{1, 0, 5}, {0, 0}, 90, {0, 1, 0}},
             {{1, 0, 0}, {0, 0}, -90, {0, -1, 0}},
             {{2, 1, 3}, {1, 1}, 180, {0, 1, 0}},
             {{3, 4, 0}, {3, 4}, 45, {3, 4, 0}},
             {{1, 1, 0}, {0, 0}, 360, {1, 1, 0}},
         }) {
        Vector3 got = Vec::Rotate2D(c.v, c.origin, c.degrees);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        // This comparison is exact, unlike the two above, because z is set to zero and not
        // calculated. Inputs with z of 5 and 3 are among the cases.
        EXPECT_EQ(got.z, 0.0f);
    }
}

TEST(Vector3ExtensionTest, SettersAndEasedLerp) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(Vec::SetX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Vec::SetY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(Vec::SetZ(v, 9), Vector3(1, 2, 9));
    EXPECT_EQ(Vec::SetXYZ(v, 7, 8, 9), Vector3(7, 8, 9));
    EXPECT_EQ(Vec::Clone(v), v);

    // An easing function takes start, end and alpha for one axis at a time. At 0.5 the squared one
    // covers a quarter of the way, so 10 becomes 2.5, while the linear one gives 5.
    auto linear = [](float a, float b, float t) { return a + (b - a) * t; };
    auto squared = [](float a, float b, float t) { return a + (b - a) * t * t; };
    EXPECT_EQ(Vec::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f, linear), Vector3(5, 10, 15));
    EXPECT_EQ(Vec::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f, squared), Vector3(2.5f, 5, 7.5f));
    // An alpha of 3 counts as 1 and, in the next check, -1 counts as 0, so the result never leaves
    // the range between start and end.
    EXPECT_EQ(Vec::Lerp({0, 0, 0}, {10, 20, 30}, 3, linear), Vector3(10, 20, 30)) << "alpha clamps";
    EXPECT_EQ(Vec::Lerp({0, 0, 0}, {10, 20, 30}, -1, linear), Vector3(0, 0, 0));
    // The last argument is an empty function. It is refused with an exception even though start
    // and end are the same.
    EXPECT_THROW(Vec::Lerp({}, {}, 0.5f, {}), std::invalid_argument);
}

// ------------------------------------------------------------------ dates

TEST(DateTimeExtensionTest, UnixSecondsTruncateTowardZero) {
    struct Case {
        DateTime at;
        int64_t seconds;
    };
    // Fractions are cut off toward zero, which matters before 1970. Half a second before the epoch
    // is -0.5 and gives 0, and 58.2 seconds is -1.8 and gives -1, where rounding down would give
    // -2.
    for (const Case& c : std::vector<Case>{
             {Dates::MakeDateTime(1970, 1, 1, 0, 0, 1.9), 1},
             {Dates::MakeDateTime(1969, 12, 31, 23, 59, 59.5), 0},
             {Dates::MakeDateTime(1969, 12, 31, 23, 59, 58.2), -1},
             {Dates::MakeDateTime(2000, 1, 1), 946684800},
             {Dates::MinValue, -62135596800},
             {Dates::MaxValue, 253402300799},
         }) {
        EXPECT_EQ(Dates::ToUnixTime(c.at), c.seconds);
    }
    EXPECT_EQ(Dates::FromUnixTime(int64_t{42}), Dates::MakeDateTime(1970, 1, 1, 0, 0, 42));
    // The largest accepted count is also what MaxValue converts to, yet it comes back as a whole
    // second, so a fraction is lost on the way there and back.
    EXPECT_EQ(Dates::FromUnixTime(int64_t{253402300799}),
              Dates::MakeDateTime(9999, 12, 31, 23, 59, 59));
    // One second beyond either end of the calendar throws instead of wrapping round.
    EXPECT_THROW(Dates::FromUnixTime(int64_t{253402300800}), std::out_of_range);
    EXPECT_THROW(Dates::FromUnixTime(int64_t{-62135596801}), std::out_of_range);
}

class DateTextTest : public HarnessTest {};

TEST_F(DateTextTest, TextParsesAsASignedDecimalOrGivesTheDefault) {
    const DateTime fallback = Dates::MakeDateTime(2020, 5, 17, 8, 30);
    // An expected date of nothing stands for the fallback, and errors is the number of error lines
    // that the case must write.
    struct Case {
        const char* text;
        std::optional<DateTime> expected;  // nothing: the default
        int errors;
    };
    // Blanks around the number and a sign are accepted, but not blanks inside it or a decimal
    // point. Text that is no 64-bit number gives the default silently, and 9223372036854775808 is
    // one too large for that. Its negative counterpart just fits and parses, but no date lies that
    // far back, so it gives the default with one error line.
    for (const Case& c : std::vector<Case>{
             {" 42", Dates::MakeDateTime(1970, 1, 1, 0, 0, 42), 0},
             {"+42\t\n", Dates::MakeDateTime(1970, 1, 1, 0, 0, 42), 0},
             {"-1", Dates::MakeDateTime(1969, 12, 31, 23, 59, 59), 0},
             {"abc", std::nullopt, 0},
             {"", std::nullopt, 0},
             {"4 2", std::nullopt, 0},
             {"42.0", std::nullopt, 0},
             {"+", std::nullopt, 0},
             {"9223372036854775808", std::nullopt, 0},
             {"-9223372036854775808", std::nullopt, 1},
             {"99999999999999", std::nullopt, 1},
         }) {
        SCOPED_TRACE(c.text);
        // The error count below is per case, so lines from earlier cases have to go first.
        log().Clear();
        EXPECT_EQ(Dates::FromUnixTime(c.text, fallback), c.expected.value_or(fallback));
        EXPECT_EQ(log().Count(engine::LogLevel::Error), c.errors);
    }
}

}  // namespace
