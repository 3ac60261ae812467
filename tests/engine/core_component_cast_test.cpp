// ComponentCast and the lookups by class built on it give what dynamic_cast
// gives, for every shape of class tree, on the first call for a class and on
// the calls after it that use the kept answer.
#include <gtest/gtest.h>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// An interface that is no component: reached by a cast across the tree, and
// placed first so that the component part sits behind it.
class IShiny {
public:
    virtual ~IShiny() = default;
    virtual int Shine() const = 0;
    int brightness = 7;
};

class Shape : public ComponentOf<Shape> {
public:
    int corners = 0;
};
class Square final : public IShiny, public ComponentOf<Square, Shape> {
public:
    Square() { corners = 4; }
    int Shine() const override { return 1; }
};
// Derived without ComponentOf: its class tag is its base's.
class RoundedSquare final : public IShiny, public Shape {
public:
    RoundedSquare() { corners = 8; }
    int Shine() const override { return 2; }
    Component* Clone() const override { return new RoundedSquare(*this); }
};
class Plain final : public ComponentOf<Plain> {};

template <class T>
void ExpectSameAsDynamicCast(Component* c) {
    T* expected = dynamic_cast<T*>(c);
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(ComponentCast<T>(c), expected)
            << typeid(*c).name() << " as " << typeid(T).name() << ", call " << call;
}

class ComponentCastTest : public HarnessTest {};

TEST_F(ComponentCastTest, EveryPairOfClassAndTargetCastsAsDynamicCast) {
    GameObject& g = GameObject::Create("Parts");
    Component* parts[] = {&g.AddComponent<Shape>(), &g.AddComponent<Square>(),
                          &g.AddComponent<RoundedSquare>(), &g.AddComponent<Plain>(), nullptr};
    for (Component* c : parts) {
        ExpectSameAsDynamicCast<Shape>(c);
        ExpectSameAsDynamicCast<Square>(c);
        ExpectSameAsDynamicCast<RoundedSquare>(c);
        ExpectSameAsDynamicCast<IShiny>(c);
        ExpectSameAsDynamicCast<Plain>(c);
        ExpectSameAsDynamicCast<Component>(c);
    }
}

TEST_F(ComponentCastTest, LookupsByBaseAndInterfaceFindTheRightPartOfEachObject) {
    // Two objects of each class, so the kept offsets are applied to new addresses.
    for (int round = 0; round < 2; ++round) {
        GameObject& a = GameObject::Create("A");
        a.AddComponent<Plain>();
        a.AddComponent<RoundedSquare>().brightness = 10 + round;
        GameObject& b = GameObject::Create("B");
        b.AddComponent<Square>().brightness = 20 + round;

        ASSERT_NE(a.GetComponent<IShiny>(), nullptr);
        EXPECT_EQ(a.GetComponent<IShiny>()->brightness, 10 + round);
        EXPECT_EQ(a.GetComponent<IShiny>()->Shine(), 2);
        EXPECT_EQ(a.GetComponent<Shape>()->corners, 8);
        EXPECT_EQ(b.GetComponent<IShiny>()->brightness, 20 + round);
        EXPECT_EQ(b.GetComponent<Shape>()->corners, 4);
        EXPECT_EQ(b.GetComponent<Plain>(), nullptr);
        EXPECT_EQ(a.GetComponents<Shape>().size(), 1u);

        GameObject& parent = GameObject::Create("Parent");
        a.transform().SetParent(&parent.transform());
        b.transform().SetParent(&parent.transform());
        EXPECT_EQ(parent.GetComponentsInChildren<IShiny>().size(), 2u);
        EXPECT_EQ(parent.GetComponentInChildren<Shape>(), a.GetComponent<Shape>());
    }
}

}  // namespace
