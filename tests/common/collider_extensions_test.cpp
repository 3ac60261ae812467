// The collider helpers: switching colliders of object lists (with the error
// line for an object without one), copying shapes and the 2D overlap test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CustomExtensions.h"
#include "common/Library/Extensions/CollectionsExtension.h"
#include "common/Library/Extensions/Collider2DExtension.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "harness/Harness.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::PolygonCollider2D;
using engine::Vector2;
using testing_harness::HarnessTest;
namespace Colliders = Library::Extensions::Collider2DExtension;

namespace {

class ColliderHelpersTest : public HarnessTest {
protected:
    // Puts a collider of type C on a new object, at the origin unless told otherwise. The object
    // is reached again through the collider's gameObject().
    template <class C>
    C& Make(const std::string& name, engine::Vector3 at = {}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<C>();
    }
};

TEST_F(ColliderHelpersTest, SwitchingSkipsAndReportsAnObjectWithoutACollider) {
    using Switch = std::function<void(const std::vector<GameObject*>&, bool)>;
    // Enabling and disabling are separate functions in both families, so each pair is wrapped
    // behind one bool. The same checks then hold the two families to one behaviour.
    const std::vector<std::pair<const char*, Switch>> variants = {
        {"library",
         [](const std::vector<GameObject*>& l, bool on) {
             on ? Library::Extensions::CollectionsExtension::EnableAllColliders(l)
                : Library::Extensions::CollectionsExtension::DisableAllColliders(l);
         }},
        {"top level",
         [](const std::vector<GameObject*>& l, bool on) {
             on ? CustomExtensions::EnableAllColliders(l)
                : CustomExtensions::DisableAllColliders(l);
         }},
    };
    for (const auto& [label, setAll] : variants) {
        SCOPED_TRACE(label);
        // Without this the errors of the first variant would still be there for the second, which
        // would count 4 instead of 2.
        log().Clear();
        auto& first = Make<BoxCollider2D>("First");
        GameObject& middle = GameObject::Create("Middle");
        auto& last = Make<CircleCollider2D>("Last");
        // The object without a collider sits between two that have one, so a loop that stopped at
        // it would leave Last unswitched.
        const std::vector<GameObject*> objects = {&first.gameObject(), &middle, &last.gameObject()};

        setAll(objects, false);
        EXPECT_FALSE(first.enabled());
        EXPECT_FALSE(last.enabled()) << "the loop goes on past the middle object";
        setAll(objects, true);
        EXPECT_TRUE(first.enabled());
        EXPECT_TRUE(last.enabled());

        const auto entries = log().Entries();
        // Middle is met once by the disabling call and once by the enabling call, which makes two
        // error lines.
        ASSERT_EQ(log().Count(engine::LogLevel::Error), 2) << "one line per call";
        for (const auto& e : entries) {
            if (e.level != engine::LogLevel::Error) continue;
            // Searching with rfind from position 0 tests for a prefix. Whatever follows the first
            // line break of the message is left open.
            EXPECT_EQ(e.message.rfind("CustomExtensions: GameObject = Middle\n", 0), 0u)
                << e.message;
        }
    }
}

TEST_F(ColliderHelpersTest, CopyFromTakesTheShapeOfTheSameKindAndTheOffset) {
    auto& box = Make<BoxCollider2D>("Box");
    box.SetSize({2, 3});
    box.SetOffset({0.5f, -0.5f});
    auto& boxCopy = Make<BoxCollider2D>("BoxCopy");
    // The target comes first and the source second.
    Colliders::CopyFrom(boxCopy, box);
    EXPECT_EQ(boxCopy.size(), Vector2(2, 3));
    EXPECT_EQ(boxCopy.offset(), Vector2(0.5f, -0.5f));

    auto& circle = Make<CircleCollider2D>("Circle");
    circle.SetRadius(1.5f);
    auto& circleCopy = Make<CircleCollider2D>("CircleCopy");
    // The target gets an offset of its own so that the source's offset of zero has something to
    // overwrite. A copy that skipped zero offsets would leave (9, 9).
    circleCopy.SetOffset({9, 9});
    Colliders::CopyFrom(circleCopy, circle);
    EXPECT_FLOAT_EQ(circleCopy.radius(), 1.5f);
    EXPECT_EQ(circleCopy.offset(), Vector2(0, 0));

    auto& poly = Make<PolygonCollider2D>("Poly");
    const std::vector<Vector2> triangle = {{0, 0}, {2, 0}, {0, 2}};
    const std::vector<Vector2> square = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    poly.SetPath(0, triangle);
    poly.SetPath(1, square);
    auto& polyCopy = Make<PolygonCollider2D>("PolyCopy");
    // The target starts with three paths, and its first two are the source's in swapped order. The
    // copy must therefore replace the paths in place and also drop the surplus third, going from 3
    // to 2.
    polyCopy.SetPath(0, square);
    polyCopy.SetPath(1, triangle);
    polyCopy.SetPath(2, triangle);
    Colliders::CopyFrom(polyCopy, poly);
    ASSERT_EQ(polyCopy.pathCount(), 2);
    EXPECT_EQ(polyCopy.GetPath(0), triangle);
    EXPECT_EQ(polyCopy.GetPath(1), square);

    // The kinds are compared before anything is written: a circle cannot take a box's shape, and
    // its radius of 1.5 has to survive the exception.
    EXPECT_THROW(Colliders::CopyFrom(circleCopy, box), std::invalid_argument);
    EXPECT_FLOAT_EQ(circleCopy.radius(), 1.5f) << "nothing changes on a mismatch";
    EXPECT_THROW(Colliders::CopyFrom(boxCopy, poly), std::invalid_argument);
}

TEST_F(ColliderHelpersTest, OverlapIsATwoDimensionalBoxTestWithTouchingBorders) {
    struct Case {
        const char* label;
        engine::Vector3 at;  // of B (unit box); A is a unit box at the origin
        bool expected;
    };
    // Both boxes are one unit wide, so their borders touch when the centres are exactly 1 apart,
    // which still counts as overlapping. At 1.01 a gap of 0.01 is left and the test must fail.
    // Distance in z is ignored up to a limit: 500 passes, 2000 does not.
    auto& a = Make<BoxCollider2D>("A");
    auto& b = Make<BoxCollider2D>("B");
    for (const Case& c : std::vector<Case>{
             {"overlapping", {0.5f, 0.5f, 0}, true},
             {"sharing an edge, far apart in z", {1, 0, 500}, true},
             {"sharing a corner", {1, 1, 0}, true},
             {"a gap in x", {1.01f, 0, 0}, false},
             {"a gap in y", {0, -1.01f, 0}, false},
             {"beyond the stretched depth", {0, 0, 2000}, false},
         }) {
        SCOPED_TRACE(c.label);
        // The box is moved and tested without a frame step in between, so the overlap test must
        // see the new position at once.
        b.transform().SetPosition(c.at);
        EXPECT_EQ(Colliders::IsOverlapping(a, b), c.expected);
    }
}

}  // namespace
