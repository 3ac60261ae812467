// Piecewise template builds: stepping with a deadline, builds inside builds,
// errors, and the asset loader's build queue and per-frame budget.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateBuild.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

using Clock = TemplateBuild::Clock;

// A row of `count` children under a new template, one piece each; the
// trace lists what was made, in order.
TemplateBuild Row(std::string name, int count, std::shared_ptr<std::vector<std::string>> trace) {
    GameObject& row = GameObject::CreateTemplate(name);
    for (int i = 0; i < count; ++i) {
        GameObject::Create(name + "_" + std::to_string(i), &row.transform());
        trace->push_back(name + "_" + std::to_string(i));
        co_await BuildPiece{};
    }
    co_return &row;
}

// Two rows, the second built inside the first's parent build.
TemplateBuild Pair(std::shared_ptr<std::vector<std::string>> trace) {
    GameObject* left = co_await Row("Left", 2, trace);
    co_await BuildPiece{};
    TemplateBuild right = Row("Right", 3, trace);
    GameObject* built = co_await right;
    built->transform().SetParent(&left->transform());
    co_return left;
}

TemplateBuild Failing() {
    co_await BuildPiece{};
    throw std::runtime_error("no table");
}

TemplateBuild Outer() {
    co_return co_await Failing();
}

// Names of the tree, depth first.
std::string Shape(const GameObject& root) {
    std::string out = root.name() + "(";
    for (const Transform* child : root.transform().children()) out += Shape(child->gameObject());
    return out + ")";
}

class TemplateBuildTest : public testing_harness::HarnessTest {
protected:
    void TearDown() override {
        Assets::SetBuildBudget(std::numeric_limits<double>::infinity());
        HarnessTest::TearDown();
    }
};

// With its deadline passed, each step runs one piece: the build stops at
// every piece, in the sub-builds too, and ends with the tree a build run in
// one go makes.
TEST_F(TemplateBuildTest, SteppedBuildStopsAtEachPieceAndMakesTheSameTree) {
    auto inOneGo = std::make_shared<std::vector<std::string>>();
    GameObject* whole = Pair(inOneGo).RunToEnd();
    ASSERT_NE(whole, nullptr);

    auto stepped = std::make_shared<std::vector<std::string>>();
    TemplateBuild build = Pair(stepped);
    int steps = 0;
    std::vector<size_t> madeAfterStep;
    while (!build.Step(Clock::now())) {
        ++steps;
        madeAfterStep.push_back(stepped->size());
        ASSERT_EQ(build.Result(), nullptr) << "no result before the end";
        ASSERT_LT(steps, 100);
    }
    // 2 + 1 + 3 pieces: the build stops six times and ends on the seventh step.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(madeAfterStep, (std::vector<size_t>{1, 2, 2, 3, 4, 5}));
    ASSERT_NE(build.Result(), nullptr);
    EXPECT_EQ(*stepped, *inOneGo);
    EXPECT_EQ(Shape(*build.Result()), Shape(*whole));
    EXPECT_EQ(Shape(*whole), "Left(Left_0()Left_1()Right(Right_0()Right_1()Right_2()))");

    TemplateBuild later = Pair(stepped);
    EXPECT_TRUE(later.Step(Clock::now() + std::chrono::hours(1)))
        << "a deadline not yet reached lets the whole build run";
}

TEST_F(TemplateBuildTest, AnErrorEndsTheBuildAndReachesWhoeverAsks) {
    TemplateBuild build = Outer();
    EXPECT_FALSE(build.Step(Clock::now()));
    EXPECT_TRUE(build.Step(Clock::now()));
    EXPECT_THROW(build.Result(), std::runtime_error);
    EXPECT_TRUE(TemplateBuild::Ready(nullptr).RunToEnd() == nullptr);
}

// The asset loader runs registered builds within its per-frame budget: with
// no budget, one piece a frame; every load of the template waits for the one
// build, and a build asked for later waits for the first to end.
TEST_F(TemplateBuildTest, LoaderBuildsOnePieceAFrameOnANoTimeBudget) {
    Assets::SetBuildBudget(0);
    auto trace = std::make_shared<std::vector<std::string>>();
    int builds = 0;
    Assets::RegisterBuild("Assets/Test/Row.prefab", {"Test"}, [trace, &builds] {
        ++builds;
        return Row("Row", 4, trace);
    });
    auto first = Assets::LoadAssetAsync<GameObject>("Assets/Test/Row.prefab");
    auto second = Assets::LoadAssetAsync<GameObject>("Assets/Test/Row.prefab");
    Step();
    int frames = 1;
    EXPECT_EQ(*trace, std::vector<std::string>{"Row_0"}) << "one piece in the first frame";
    auto other = Assets::BuildAsync(Row("Other", 1, trace));
    while (!first.IsDone()) {
        EXPECT_TRUE(Assets::IsBuilding());
        EXPECT_FALSE(other.IsDone()) << "the later build waits for the first";
        Step();
        ASSERT_LT(++frames, 50);
    }
    EXPECT_EQ(frames, 5) << "the request's frame, then one piece a frame";
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(Shape(*first.Result()), "Row(Row_0()Row_1()Row_2()Row_3())");
    while (!other.IsDone()) {
        Step();
        ASSERT_LT(++frames, 50);
    }
    EXPECT_FALSE(Assets::IsBuilding());
    EXPECT_EQ(trace->back(), "Other_0");

    auto again = Assets::LoadAssetAsync<GameObject>("Assets/Test/Row.prefab");
    Step();
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), first.Result()) << "a built template stays loaded";
    EXPECT_EQ(builds, 1);
}

// The default budget (unlimited) ends a build in the frame it starts, as a
// plain loader would; a failed build fails its loads with an error line.
TEST_F(TemplateBuildTest, UnlimitedBudgetEndsBuildsInTheirFirstFrame) {
    auto trace = std::make_shared<std::vector<std::string>>();
    Assets::RegisterBuild("Assets/Test/Pair.prefab", {"Test"}, [trace] { return Pair(trace); });
    Assets::RegisterBuild("Assets/Test/Bad.prefab", {"Test"}, [] { return Outer(); });
    auto pair = Assets::LoadAssetAsync<GameObject>("Assets/Test/Pair.prefab");
    auto bad = Assets::LoadAssetAsync<GameObject>("Assets/Test/Bad.prefab");
    EXPECT_TRUE(Assets::BuildAsync(Row("Now", 2, trace)).IsDone()) << "started and ended at once";
    Step();
    ASSERT_TRUE(pair.Succeeded());
    EXPECT_EQ(pair.Result()->name(), "Left");
    ASSERT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_EQ(log().Count(LogLevel::Error, "no table"), 1);
    EXPECT_FALSE(Assets::IsBuilding());
}

}  // namespace
