// The bots playing whole letters as a child would, and what the progress
// keeps of it: the games and wrong moves of a scripted run on the parent's
// page, and the daily limit reached in the middle of a game (the game is
// finished, then the break comes, the gate lifts it and play goes on).
#include <gtest/gtest.h>

#include "autoplay/AutoplayDriver.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "minigames/GameWorld.h"
#include "services/BreakScreenHandler.h"
#include "services/Calendar.h"
#include "services/ParentPageHandler.h"
#include "services/PlayTimeKeeper.h"
#include "services/ProgressStore.h"

using namespace engine;

namespace {

constexpr Calendar::Day Today{std::chrono::year{2027} / 1 / 4};

class ProgressRunTest : public game_world::GameWorldTest {
protected:
    void SetUp() override {
        Calendar::Pin(Today);
        GameWorldTest::SetUp();
    }
    void TearDown() override {
        PlayTimeKeeper::SetRunLimit(std::nullopt);
        Calendar::Pin(std::nullopt);
        GameWorldTest::TearDown();
    }
    autoplay::AutoplayDriver& AddDriver(char letter, int wrongMoves) {
        autoplay::AutoplayOptions options;
        options.letters = {letter, letter};
        options.bot.wrongMoves = wrongMoves;
        auto module = std::make_unique<autoplay::AutoplayDriver>(options);
        autoplay::AutoplayDriver& driver = *module;
        Engine::AddModule(std::move(module));
        return driver;
    }
};

struct ScriptedRun {
    int wrongMovesPerGame;  // the bots' wrong moves before the right ones
    const char* sign;       // the parent's page then
};

class ScriptedRunTest : public ProgressRunTest, public testing::WithParamInterface<ScriptedRun> {};

TEST_P(ScriptedRunTest, TheParentsPageShowsTheGamesAndWrongMovesOfTheRun) {
    const ScriptedRun c = GetParam();
    autoplay::AutoplayDriver& driver = AddDriver('E', c.wrongMovesPerGame);
    OpenLetter("E");
    ASSERT_TRUE(RunUntil([&] { return driver.finished(); }, 300.0f)) << driver.Summary();
    ASSERT_FALSE(driver.failed()) << driver.failure();
    ASSERT_EQ(driver.skipped(), 0) << driver.Summary();

    // Every wrong move a game answered ("try_again") is counted.
    const int wrongMoves = effects->Count("try_again");
    // At least the four games that have wrong moves (the tapping and object
    // games) made the bots' share; none was made without them.
    EXPECT_GE(wrongMoves, c.wrongMovesPerGame * 4);
    EXPECT_EQ(wrongMoves == 0, c.wrongMovesPerGame == 0) << wrongMoves;
    const ProgressStore saved(ProgressStore::Shared().path());  // as the next run reads it
    const LetterProgress& e = saved.letter('E');
    EXPECT_EQ(e.finishes, 1);
    EXPECT_EQ(e.gamesPlayed(), 7);
    EXPECT_EQ(e.wrongMoves(), wrongMoves);
    EXPECT_EQ(e.kinds[static_cast<size_t>(GameKind::Tapping)].played, 2);
    EXPECT_EQ(e.kinds[static_cast<size_t>(GameKind::Tracing)].played, 2);
    EXPECT_EQ(e.kinds[static_cast<size_t>(GameKind::Object)].played, 2);
    EXPECT_EQ(e.kinds[static_cast<size_t>(GameKind::Sorting)].played, 1);
    EXPECT_EQ(e.lastPlayed, Today);

    ParentPageHandler& page = *ParentPageHandler::Instance();
    page.ShowParentPage();
    RunFor(1);
    page.OnLetterClicked('E');
    const std::string detail = page.detail->text();
    EXPECT_NE(detail.find("E: finished 1 time, last played today; 7 games, " +
                          std::to_string(wrongMoves) +
                          (wrongMoves == 1 ? " wrong move" : " wrong moves")),
              std::string::npos)
        << detail;
    EXPECT_EQ(page.letters[4].sign->text(), c.sign);
    EXPECT_TRUE(page.letters[4].star->activeSelf());
    EXPECT_EQ(page.letters[5].sign->text(), "") << "F was not played";
}

INSTANTIATE_TEST_SUITE_P(WrongMoves, ScriptedRunTest,
                         testing::Values(ScriptedRun{0, "easy"}, ScriptedRun{2, "practice"}),
                         [](const auto& info) {
                             return std::to_string(info.param.wrongMovesPerGame) + "Wrong";
                         });

TEST_F(ProgressRunTest, TheLimitReachedMidGameLetsTheGameFinishThenTheBreakHoldsTheNext) {
    PlayTimeKeeper::SetRunLimit(1);
    ProgressStore::Shared().AddPlaySeconds(Today, 50);
    autoplay::AutoplayDriver& driver = AddDriver('A', 1);
    OpenLetter("A");
    PlayTimeKeeper& keeper = *PlayTimeKeeper::Instance();
    BreakScreenHandler& breaks = *BreakScreenHandler::Instance();

    // The minute is up while the first game is still being played.
    ASSERT_TRUE(RunUntil([&] { return keeper.limitReached(); }, 30.0f));
    GameScreenHandler* screen = GameScreenHandler::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentGame(), 1);
    EXPECT_NE(screen->currentGamePrefab(), nullptr);
    EXPECT_EQ(ProgressStore::Shared().letter('A').gamesPlayed(), 0) << "not won yet";
    EXPECT_FALSE(breaks.isShown()) << "the game in progress is not cut short";

    // It is won, then the break shows instead of the second game; the driver stops there.
    ASSERT_TRUE(RunUntil([&] { return breaks.isShown(); }, 60.0f));
    Step();  // the driver looks at the start of the next frame
    EXPECT_EQ(ProgressStore::Shared().letter('A').gamesPlayed(), 1);
    EXPECT_EQ(screen->currentGame(), 1);
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(driver.stoppedAtBreak());
    EXPECT_FALSE(driver.failed());
    const std::string summary = driver.Summary();
    EXPECT_NE(summary.find("stopped at the break screen after 1."), std::string::npos) << summary;
    EXPECT_NE(summary.find("min of play today (letter A)"), std::string::npos) << summary;
    RunFor(30);
    EXPECT_TRUE(breaks.isShown()) << "it stays";
    EXPECT_EQ(screen->currentGame(), 1) << "no game behind the break";

    // A grown-up lifts it: the letter goes on with its second game.
    keeper.LiftBreakForToday();
    ASSERT_TRUE(
        RunUntil([&] { return screen->currentGame() == 2 && screen->currentGamePrefab(); }, 10.0f));
    EXPECT_FALSE(breaks.isShown());
}

}  // namespace
