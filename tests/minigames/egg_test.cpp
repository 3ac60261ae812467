// The egg tapping game, played through the real input path by its bot on
// the game screen as content builds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "flow/SoundLoader.h"
#include "harness/Pointer.h"
#include "minigames/egg/Bird.h"
#include "minigames/egg/Egg.h"
#include "minigames/egg/EggBot.h"
#include "minigames/egg/Manager.h"
#include "minigames/egg/Scroll.h"
#include "minigames/shared/bots/BotInput.h"

using namespace engine;

namespace {

class EggGameTest : public drag_games::BotGameTest {
protected:
    egg::Manager* Open(const std::string& letter, const std::string& templateName) {
        OpenGame(letter, templateName);
        egg::Manager* manager = InGame<egg::Manager>();
        EXPECT_NE(manager, nullptr);
        Step();  // the manager's first frame: eggs spawned and labelled
        return manager;
    }
    void Play(egg::Manager& manager, int wrongMoves) {
        bots->bot = std::make_unique<autoplay::EggBot>(manager, autoplay::BotOptions{wrongMoves});
    }
    static egg::Scroll& ScrollOf(egg::Manager& m) { return *m.scroll->GetComponent<egg::Scroll>(); }
    static int LabelledEggs(egg::Manager& m, const std::string& text) {
        int n = 0;
        for (const auto& egg : m.spawnedEggs)
            if (egg) n += egg->GetComponentInChildren<TextMesh>(true)->text() == text;
        return n;
    }
};

struct EggCase {
    const char* letter;
    const char* templateName;
    int wrongMoves;
    const char* capital;
};
void PrintTo(const EggCase& c, std::ostream* os) {
    *os << c.templateName << " on " << c.letter;
}

class EggGamePlay : public EggGameTest, public testing::WithParamInterface<EggCase> {};

TEST_P(EggGamePlay, TheBotPlaysItToTheEnd) {
    const EggCase c = GetParam();
    egg::Manager* m = Open(c.letter, c.templateName);
    ASSERT_NE(m, nullptr);
    const Ref<egg::Manager> manager(*m);
    const Ref<GameObject> game(*GameScreenHandler::Instance()->currentGamePrefab());

    // Five eggs carry the capital (whatever case the slot gives), two are blank.
    EXPECT_EQ(LabelledEggs(*m, c.capital), 5);
    EXPECT_EQ(LabelledEggs(*m, ""), 2);
    for (const auto& blank : m->staticEggs)
        ASSERT_TRUE(blank && blank->GetComponent<egg::Egg>()->blankEgg);
    const int index = c.capital[0] - 'A';
    EXPECT_EQ(
        m->scroll->transform().GetChild(2).gameObject().GetComponent<SpriteRenderer>()->sprite(),
        m->alphabets[static_cast<size_t>(index)]);
    const float scrollStart = m->scroll->transform().position().y;

    Play(*m, c.wrongMoves);
    // Birds fly while the next eggs are tapped; the ending waits for the
    // fifth contact on the scroll.
    int mostInTheAir = 0;
    bool endedEarly = false;
    auto watch = [&] {
        int flying = 0;
        for (const auto& bird : manager->spawnedBirds)
            if (bird && !bird->GetComponent<egg::Bird>()->falling()) ++flying;
        mostInTheAir = std::max(mostInTheAir, flying);
        endedEarly |= manager->ending() && ScrollOf(*manager).totalContacts() < 5;
        return manager->ending();
    };
    ASSERT_TRUE(RunUntil(watch, 30.0f)) << "last: " << bots->bot->lastAction();

    EXPECT_FALSE(endedEarly);
    ASSERT_NE(HandInstruction::Instance(), nullptr) << "the game screen carries the tutorial hand";
    EXPECT_EQ(HandInstruction::Instance()->handCount(), 1) << "one tap demonstration";
    EXPECT_GE(mostInTheAir, 3);
    // The ending came at the fifth contact: five shells, five birds, every
    // bird on its perch's x, sitting on the scroll.
    EXPECT_EQ(m->eggCounter, 5);
    EXPECT_EQ(m->birdCounter, 5);
    EXPECT_EQ(ScrollOf(*m).totalContacts(), 5);
    const float perches[] = {9, 7.4f, 5.8f, 4.2f, 2.6f};
    for (int b = 0; b < 5; ++b) {
        GameObject* bird = m->spawnedBirds[static_cast<size_t>(b)].get();
        ASSERT_NE(bird, nullptr);
        const egg::Bird* component = bird->GetComponent<egg::Bird>();
        EXPECT_NEAR(component->perchX(), perches[b], 1e-4f) << "bird " << b;
        EXPECT_TRUE(component->landed()) << "bird " << b;
        EXPECT_NEAR(bird->transform().position().x, perches[b], 1e-3f) << "bird " << b;
        EXPECT_EQ(bird->transform().parent(), &m->scroll->transform());
    }
    EXPECT_EQ(egg::Bird::counter, 0);
    EXPECT_FLOAT_EQ(egg::Bird::xPos, 9);
    // Birds touch nothing but the scroll: no landing on a bird or an egg.
    const int birdLayer = m->spawnedBirds[0]->layer();
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(birdLayer), 1u << m->scroll->layer());
    // Wrong taps shook the blank eggs and cracked nothing.
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    for (const auto& blank : m->staticEggs)
        EXPECT_FALSE(blank->GetComponent<egg::Egg>()->cracking());

    ASSERT_TRUE(RunUntil([&] { return manager->completionsStarted() == 1; }, 5.0f));
    // Four lifts of 0.8 and the final 1.5, however the landings overlapped.
    EXPECT_NEAR(m->scroll->transform().position().y, scrollStart + 4 * 0.8f + 1.5f, 1e-3f);
    GameObject& letter = m->scroll->transform().GetChild(2).gameObject();
    EXPECT_NEAR(letter.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(letter.transform().position().y, 0, 1e-3f);
    EXPECT_FALSE(m->scroll->transform().GetChild(0).gameObject().activeSelf());

    RunFor(3.4f);
    EXPECT_TRUE(game) << "the next slot waits 3.5 s";
    EXPECT_EQ(manager->completionsStarted(), 1);
    // The next slot's load closes the panel and waits 1 s before the swap.
    ASSERT_TRUE(RunUntil([&] { return !game; }, 1.6f));
    ASSERT_TRUE(RunUntil([] { return GameScreenHandler::Instance()->currentGamePrefab(); }, 2.0f))
        << "the next slot loads";
    EXPECT_EQ(GameScreenHandler::Instance()->currentGame(), 1);

    const std::string name = SoundLoader::Instance()->GetAlphabetClip(c.capital[0])->name();
    EXPECT_EQ(effects->Count("taptheeggs_instruction"), 1);
    EXPECT_EQ(effects->Count(name), 2) << "after the instruction and at the end";
    EXPECT_EQ(effects->Count("taptheeggs_eggcracking"), 5);
    EXPECT_EQ(effects->Count("taptheeggs_scroll"), 5);
    EXPECT_EQ(effects->Count("victory_2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Letters, EggGamePlay,
                         testing::Values(EggCase{"A", "UpperTappingGame_0", 0, "A"},
                                         EggCase{"M", "UpperTappingGame_0", 2, "M"},
                                         EggCase{"Z", "LowerTappingGame_0", 1, "Z"}),
                         [](const auto& info) { return std::string(info.param.letter); });

TEST_F(EggGameTest, ATapWhileTheEggsRollInCracksTheEggAndTheHandSkipsIt) {
    egg::Manager* m = Open("B", "UpperTappingGame_0");
    ASSERT_NE(m, nullptr);
    GameObject* target = m->eggForTutorial();
    ASSERT_NE(target, nullptr);
    // Eggs from one entry point overlap at first: tap once the target is
    // clear of the others but still on its way.
    const Vector3 spot = m->positions[0];
    bool tapped = false;
    for (int frame = 0; frame < 180 && !tapped; ++frame) {
        Step();
        const Vector3 at = target->transform().position();
        const bool rolling = std::fabs(at.x - spot.x) > 0.5f && !m->instructionShown();
        if (rolling && Physics2D::OverlapPointAll(at.XY()).size() == 1 &&
            std::find(m->positions.begin(), m->positions.end(), at) == m->positions.end()) {
            bots->input.Tap(at);
            tapped = true;
        }
    }
    ASSERT_TRUE(tapped);
    RunFor(0.3f);
    EXPECT_EQ(m->eggCounter, 1);
    ASSERT_TRUE(RunUntil([&] { return m->instructionShown(); }, 5.0f));
    ASSERT_NE(HandInstruction::Instance(), nullptr);
    EXPECT_EQ(HandInstruction::Instance()->handCount(), 0) << "no hand on a cracked egg";
}

TEST_F(EggGameTest, AGameLeftMidwayLeavesTheNextGamesPerchesAlone) {
    egg::Manager* m = Open("C", "UpperTappingGame_0");
    ASSERT_NE(m, nullptr);
    const Ref<egg::Manager> first(*m);
    Play(*m, 0);
    ASSERT_TRUE(RunUntil([&] { return first->birdCounter == 2; }, 10.0f));
    RunFor(1.8f);  // both birds have flown to their perches and fallen
    EXPECT_EQ(egg::Bird::counter, 2);
    const int birdLayer = first->spawnedBirds[0]->layer();
    EXPECT_NE(Physics2D::GetLayerCollisionMask(birdLayer), Physics2D::AllLayers);
    bots->bot.reset();

    GameScreenHandler::Instance()->OnBackButtonClicked();
    ASSERT_TRUE(RunUntil(
        [] { return SceneManager::GetActiveScene().name == "Scene2_SelectionScreen"; }, 5.0f));
    // The game is gone with its screen, and with it the birds' matrix.
    Step();
    ASSERT_FALSE(first);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(birdLayer), Physics2D::AllLayers);
    CategoryManager::SelectedCategory = "D";
    PluginManager::Instance()->SwitchScene(GameScene::GameScreen);
    ASSERT_TRUE(RunUntil([] { return InGame<egg::Manager>() != nullptr; }, 5.0f));
    egg::Manager* next = InGame<egg::Manager>();
    const Ref<egg::Manager> second(*next);
    Step();
    EXPECT_EQ(egg::Bird::counter, 0);
    EXPECT_FLOAT_EQ(egg::Bird::xPos, 9);
    Play(*next, 0);
    ASSERT_TRUE(RunUntil([&] { return second->birdCounter == 1; }, 10.0f));
    RunFor(1.8f);
    EXPECT_FLOAT_EQ(second->spawnedBirds[0]->GetComponent<egg::Bird>()->perchX(), 9)
        << "the first bird of the new game takes the first perch";
}

// A blank egg tapped near the end of its roll (its shake would outlast the
// roll) says "try_again" at once and shakes once it has arrived, so it ends
// on its own row spot (no two eggs stacked on one spot).
TEST_F(EggGameTest, ABlankEggTappedWhileRollingEndsOnItsRowSpot) {
    egg::Manager* m = Open("F", "UpperTappingGame_0");
    ASSERT_NE(m, nullptr);
    GameObject* blank = m->staticEggs[0].get();
    ASSERT_NE(blank, nullptr);
    int row = -1;
    for (int a = 0; a < egg::Manager::EggCount; ++a)
        if (m->spawnedEggs[static_cast<size_t>(a)].get() == blank) row = a;
    ASSERT_GE(row, 0);
    const Vector3 spot = m->positions[static_cast<size_t>(row)];
    bool tapped = false;
    for (int frame = 0; frame < 240 && !tapped; ++frame) {
        Step();
        const Vector3 at = blank->transform().position();
        const float left = Vector3::Distance(at, spot);
        const bool inView = std::fabs(at.x) < 12 && std::fabs(at.y) < 6.8f;
        if (inView && left > 0.1f && left < 0.8f &&
            Physics2D::OverlapPointAll(at.XY()).size() == 1) {
            bots->input.Tap(at);
            tapped = true;
        }
    }
    ASSERT_TRUE(tapped) << "the blank egg was never clear of the others on its way";
    RunFor(0.2f);
    EXPECT_EQ(effects->Count("try_again"), 1);
    EXPECT_FALSE(blank->GetComponent<egg::Egg>()->settled());
    ASSERT_TRUE(RunUntil([&] { return m->instructionShown(); }, 5.0f));
    RunFor(1.0f);  // the shake after the roll is over
    EXPECT_NEAR(Vector3::Distance(blank->transform().position(), spot), 0, 1e-4f);

    // Two taps in a row on a settled blank egg: it still ends on its spot.
    testing_harness::Pointer finger(harness());
    finger.Tap(spot);
    RunFor(0.2f);
    finger.Tap(spot);
    RunFor(1.0f);
    EXPECT_NEAR(Vector3::Distance(blank->transform().position(), spot), 0, 1e-4f);
    EXPECT_EQ(effects->Count("try_again"), 3);
}

// A quick double tap on a letter egg cracks it once: one sound, one star,
// one shell and one bird.
TEST_F(EggGameTest, AQuickDoubleTapCracksAnEggOnce) {
    egg::Manager* m = Open("G", "UpperTappingGame_0");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(RunUntil([&] { return m->instructionShown(); }, 5.0f));
    GameObject* target = m->eggForTutorial();
    ASSERT_NE(target, nullptr);
    const Vector3 at = target->transform().position();
    const auto stars = [] {
        int n = 0;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            n += root && !root->isDestroyRequested() && root->name().rfind("Star", 0) == 0;
        return n;
    };
    testing_harness::Pointer finger(harness());
    finger.Tap(at);
    finger.Tap(at);
    finger.Tap(at);
    RunFor(0.05f);
    EXPECT_EQ(stars(), 1);
    RunFor(0.5f);
    EXPECT_EQ(effects->Count("taptheeggs_eggcracking"), 1);
    EXPECT_EQ(m->eggCounter, 1);
    EXPECT_EQ(m->birdCounter, 1);
    int birds = 0;
    for (const auto& bird : m->spawnedBirds) birds += bird != nullptr;
    EXPECT_EQ(birds, 1);
}

}  // namespace
