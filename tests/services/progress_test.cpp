// The child's progress kept on the device: the progress file across
// restarts, kills during a save and damaged files; the calendar a parent
// reads it by; play time counted only while the game is in front; the
// daily limit's break screen, lifted by the gate or by a new day; the
// parent's page behind the gate.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/BreakScreenHandler.h"
#include "services/CommonCanvasHandler.h"
#include "services/ParentPageHandler.h"
#include "services/ParentalGateHandler.h"
#include "services/PlayTimeKeeper.h"
#include "services/ProgressStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tests what the device remembers of a child's play, from the file on disk up to the screens that
// use it. The file tests save through one ProgressStore and read back through a second one on the
// same path, so they judge what reached the disk and not what is in memory. The play time and page
// tests run the game in simulated time and act mostly by tapping buttons, with
// ProgressStore::Shared() as the state they have in common with it. The pinned date, the in-front
// flag and the run's limit outlive a test, so the fixtures set them back. This Monday stands for
// today throughout.
constexpr Calendar::Day Monday{std::chrono::year{2027} / 1 / 4};

// Gives bare file names, not paths, in no particular order, so callers put the folder in front
// again. The list is complete before it is returned, which lets a caller delete the files while
// looping over it.
std::vector<std::string> FilesLike(const std::string& folder, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(part) != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

// ------------------------------------------------------------ the calendar

TEST(Calendar, ReadsAndWritesDatesAndSaysHowLongAgo) {
    EXPECT_EQ(Calendar::Format(Monday), "2027-01-04");
    EXPECT_EQ(Calendar::Parse("2027-01-04"), Monday);
    EXPECT_EQ(Calendar::WeekdayName(Monday), "Mon");
    // One bad form each: empty, missing zeros, a 30 February, month 13, month 0, eight digits
    // without dashes, slashes, and a sign where a digit belongs. Parse has to check the calendar
    // as well as the shape.
    for (const char* bad : {"", "2027-1-4", "2027-02-30", "2027-13-01", "2027-00-10", "20270104xx",
                            "2027/01/04", "-027-01-04"})
        EXPECT_FALSE(Calendar::Parse(bad)) << bad;
    struct Case {
        int daysAgo;
        const char* text;
    };
    // Weeks are whole ones, so 20 days give 2. Ninety days back from 4 January 2027 is 6 October
    // 2026, far enough to be written as a date. A day in the future, as after a clock was set
    // back, reads as today.
    for (const Case& c : {Case{0, "today"}, Case{1, "yesterday"}, Case{5, "5 days ago"},
                          Case{20, "2 weeks ago"}, Case{90, "2026-10-06"}, Case{-3, "today"}})
        EXPECT_EQ(Calendar::HowLongAgo(Monday - std::chrono::days{c.daysAgo}, Monday), c.text)
            << c.daysAgo;
}

// ------------------------------------------------------------ the file

class ProgressFileTest : public testing_harness::HarnessTest {
protected:
    // The pin is shared by the whole process; left in place it would give later tests this Monday
    // as their date.
    void TearDown() override {
        Calendar::Pin(std::nullopt);
        HarnessTest::TearDown();
    }
    std::string Path() { return harness().dataDir() + "/progress.json"; }
};

TEST_F(ProgressFileTest, ProgressSurvivesARestart) {
    {
        // The inner block ends this store's life before the next one opens the file, as a restart
        // would.
        ProgressStore store(Path());
        store.RecordGame('A', GameKind::Tapping, 2, Monday);
        // Lower case counts towards the same letter: with the line above, A has two games and 2 +
        // 1 = 3 wrong moves.
        store.RecordGame('a', GameKind::Sorting, 1, Monday);
        store.RecordFinish('A', Monday);
        // A game without a finish still sets the day the letter was last played.
        store.RecordGame('Z', GameKind::Tracing, 0, Monday - std::chrono::days{1});
        store.AddPlaySeconds(Monday, 61.5);
        store.AddPlaySeconds(Monday - std::chrono::days{2}, 30);
        store.SetBreakLiftedOn(Monday);
        ASSERT_TRUE(store.Save());
    }
    ProgressStore again(Path());
    const LetterProgress& a = again.letter('A');
    EXPECT_EQ(a.finishes, 1);
    EXPECT_EQ(a.lastPlayed, Monday);
    EXPECT_EQ(a.kinds[static_cast<size_t>(GameKind::Tapping)].played, 1);
    EXPECT_EQ(a.kinds[static_cast<size_t>(GameKind::Tapping)].wrongMoves, 2);
    EXPECT_EQ(a.kinds[static_cast<size_t>(GameKind::Sorting)].wrongMoves, 1);
    EXPECT_EQ(a.gamesPlayed(), 2);
    EXPECT_EQ(a.wrongMoves(), 3);
    EXPECT_EQ(again.letter('Z').lastPlayed, Monday - std::chrono::days{1});
    EXPECT_EQ(again.letter('B').gamesPlayed(), 0);
    EXPECT_DOUBLE_EQ(again.playSeconds(Monday), 61.5);
    EXPECT_DOUBLE_EQ(again.playSeconds(Monday - std::chrono::days{2}), 30);
    EXPECT_EQ(again.breakLiftedOn(), Monday);

    // The shared store is the data folder's and reads what was saved there.
    EXPECT_EQ(ProgressStore::Shared().path(), Path());
    EXPECT_EQ(ProgressStore::Shared().letter('A').finishes, 1);
}

// Ties go to the earliest letter. With A to C finished once, D is the first with none; with all 26
// at one, A leads again; a second finish for A hands the turn to B.
TEST_F(ProgressFileTest, TheNextLetterIsTheFirstWithTheFewestFinishes) {
    ProgressStore store(Path());
    EXPECT_EQ(store.NextLetter(), 'A');
    for (char c = 'A'; c <= 'C'; ++c) store.RecordFinish(c, Monday);
    EXPECT_EQ(store.NextLetter(), 'D');
    for (char c = 'D'; c <= 'Z'; ++c) store.RecordFinish(c, Monday);
    EXPECT_EQ(store.NextLetter(), 'A') << "all once: round again";
    store.RecordFinish('A', Monday);
    EXPECT_EQ(store.NextLetter(), 'B');
}

TEST_F(ProgressFileTest, ALetterNeedsPracticeFromOneWrongMovePerGame) {
    struct Case {
        int games, wrongMoves;
        bool needsPractice;
    };
    // The edge lies between 6 and 7 wrong moves in 7 games. No games at all must not count as
    // needing practice, although 0 wrong moves are not fewer than 0 games.
    for (const Case& c : {Case{0, 0, false}, Case{7, 6, false}, Case{7, 7, true}, Case{1, 3, true},
                          Case{4, 0, false}}) {
        LetterProgress p;
        // Only one kind is filled in, so the letter's totals equal these two numbers, games first
        // and wrong moves second.
        p.kinds[0] = {c.games, c.wrongMoves};
        EXPECT_EQ(p.needsPractice(), c.needsPractice) << c.games << " games, " << c.wrongMoves;
    }
}

// The daily limit is measured against the stored play time, so clearing the letters must not hand
// out a fresh allowance for the day.
TEST_F(ProgressFileTest, ResetForgetsTheLettersButNotTheDaysPlayTime) {
    ProgressStore store(Path());
    store.RecordGame('C', GameKind::Object, 4, Monday);
    store.RecordFinish('C', Monday);
    store.AddPlaySeconds(Monday, 600);
    store.ResetLetters();
    ASSERT_TRUE(store.Save());
    ProgressStore again(Path());
    EXPECT_EQ(again.letter('C').finishes, 0);
    EXPECT_EQ(again.letter('C').wrongMoves(), 0);
    EXPECT_FALSE(again.letter('C').lastPlayed);
    EXPECT_DOUBLE_EQ(again.playSeconds(Monday), 600) << "the day's limit still holds";
}

TEST_F(ProgressFileTest, OnlyTheRecentDaysOfPlayTimeAreKept) {
    // Fixes today, so that the ages of the days below don't depend on the real clock.
    Calendar::Pin(Monday);
    ProgressStore store(Path());
    // A day stamped in the future (a clock set wrong once) pushes no real day out.
    store.AddPlaySeconds(Monday + std::chrono::days{400}, 5);
    // Today is one of the kept days: the day KeptDays back is the first to go, and the one after
    // it is the oldest that stays.
    store.AddPlaySeconds(Monday - std::chrono::days{ProgressStore::KeptDays}, 10);
    store.AddPlaySeconds(Monday - std::chrono::days{ProgressStore::KeptDays - 1}, 20);
    store.AddPlaySeconds(Monday, 30);
    store.AddPlaySeconds(Monday, -5);  // ignored
    ASSERT_TRUE(store.Save());
    ProgressStore again(Path());
    EXPECT_EQ(again.playSeconds(Monday - std::chrono::days{ProgressStore::KeptDays}), 0);
    EXPECT_EQ(again.playSeconds(Monday - std::chrono::days{ProgressStore::KeptDays - 1}), 20);
    EXPECT_EQ(again.playSeconds(Monday), 30);
    EXPECT_EQ(again.playSeconds(Monday + std::chrono::days{400}), 5);
}

TEST_F(ProgressFileTest, ADamagedFileIsSetAsideWithOneErrorLine) {
    // Each text has one thing wrong: the JSON itself, the outer type, a letter's key, a count that
    // is negative, not a number, fractional or beyond an int, a date that doesn't exist, an
    // unknown kind of game, or a wrong type. One such value is enough to set the whole file aside.
    const char* damaged[] = {
        R"({"letters": {"A": {"finishes": 1, "games": {"tapp)",  // cut short
        "",
        "[1, 2]",
        R"({"letters": {"a": {"finishes": 1}}})",
        R"({"letters": {"AB": {"finishes": 1}}})",
        R"({"letters": {"A": {"finishes": -1}}})",
        R"({"letters": {"A": {"finishes": "many"}}})",
        R"({"letters": {"A": {"finishes": 99999999999}}})",
        R"({"letters": {"A": {"lastPlayed": "2027-02-30"}}})",
        R"({"letters": {"A": {"games": {"juggling": {"played": 1}}}}})",
        R"({"letters": {"A": {"games": {"tapping": {"wrongMoves": 1.5}}}}})",
        R"({"playTime": {"2027-01-04": -3}})",
        R"({"playTime": {"yesterday": 3}})",
        R"({"breakLiftedOn": 5})",
    };
    for (const char* text : damaged) {
        // Clears what the previous text left behind, so the single file found further down belongs
        // to this one.
        for (const std::string& f : FilesLike(harness().dataDir(), "damaged"))
            fs::remove(harness().dataDir() + "/" + f);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the store reads it.
        std::ofstream(Path()) << text;
        LogCapture capture;
        ProgressStore store(Path());
        // The first count takes in every error line, the second those with the words; both being 1
        // means the damage was reported once and nothing else went wrong.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << text;
        EXPECT_EQ(capture.Count(LogLevel::Error, "is damaged"), 1) << text;
        // Nothing is taken over from a damaged file, not even the finish that the cut-short text
        // still shows for A.
        EXPECT_EQ(store.letter('A').finishes, 0) << text;
        EXPECT_EQ(store.playSeconds(Monday), 0) << text;
        EXPECT_FALSE(fs::exists(Path())) << text;
        const auto aside = FilesLike(harness().dataDir(), "progress.json.damaged-");
        ASSERT_EQ(aside.size(), 1u) << text;
        std::ifstream kept(harness().dataDir() + "/" + aside[0]);
        // The empty braces make the end-of-stream iterator, so the whole file is compared byte for
        // byte with what was written.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "kept as it was";
        // Progress starts again and saves.
        store.RecordFinish('B', Monday);
        EXPECT_TRUE(store.Save()) << text;
        EXPECT_EQ(ProgressStore(Path()).letter('B').finishes, 1) << text;
    }
}

TEST_F(ProgressFileTest, AFileWithNothingButKnownPartsIsNotDamaged) {
    // An empty entry for a letter and an empty play time list are valid and leave the values at
    // zero.
    std::ofstream(Path()) << R"({"letters": {"Q": {}}, "playTime": {}})";
    LogCapture capture;
    ProgressStore store(Path());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.letter('Q').finishes, 0);
    EXPECT_TRUE(fs::exists(Path()));
}

// A process killed at any moment of its saves leaves the last save it
// finished: never a damaged file, never less than what it had saved.
TEST_F(ProgressFileTest, AKillDuringASaveKeepsTheLastFinishedGame) {
    // The file stays between rounds, so each child loads what the last one saved and counts on
    // from there.
    for (int round = 0; round < 5; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Without its own copy of the read end, the child is stopped by a broken pipe should
            // the test process die, instead of saving on unattended.
            close(pipeFds[0]);
            ProgressStore store(Path());
            for (;;) {
                store.RecordGame('K', GameKind::Tapping, 1, Monday);
                // _exit leaves at once, without running the exit handlers and stream flushes the
                // child inherited from the test program.
                if (!store.Save()) _exit(3);
                const int games = store.letter('K').gamesPlayed();
                // A count is sent only after its save has returned, so each number the parent
                // reads stands for a finished save.
                if (write(pipeFds[1], &games, sizeof games) != sizeof games) _exit(4);
            }
        }
        // While the parent held a write end too, read would never report the end of the pipe, and
        // a child that gave up early would leave the test waiting for ever.
        close(pipeFds[1]);
        int saved = 0, games = 0;
        // Kill it somewhere in its 10th to 30th save of the round.
        const int stopAfter = 10 + round * 5;
        for (int n = 0; n < stopAfter && read(pipeFds[0], &games, sizeof games) == sizeof games;
             ++n)
            saved = games;
        // SIGKILL can't be caught, so the child gets no chance to tidy up a save it is in the
        // middle of.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; until then it could still be changing the file
        // that is read next.
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        // A round in which no save was confirmed would prove nothing.
        ASSERT_GT(saved, 0);

        LogCapture capture;
        ProgressStore after(Path());
        EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "round " << round;
        // At least, not exactly: the child runs on while the parent reads, so it may have finished
        // more saves than the parent counted.
        EXPECT_GE(after.letter('K').gamesPlayed(), saved) << "round " << round;
        EXPECT_TRUE(FilesLike(harness().dataDir(), "damaged").empty());
    }
}

// ------------------------------------------------------------ play time and the break

class PlayTimeTest : public services_test::ServicesTest {
protected:
    // The date, the in-front flag and the limit are set before the base set-up, so whatever that
    // starts already sees them.
    void SetUp() override {
        Calendar::Pin(Monday);
        Application::SetInFront(true);
        PlayTimeKeeper::SetRunLimit(std::nullopt);
        ServicesTest::SetUp();
    }
    void TearDown() override {
        PlayTimeKeeper::SetRunLimit(std::nullopt);
        Application::SetInFront(true);
        Calendar::Pin(std::nullopt);
        ServicesTest::TearDown();
    }
    PlayTimeKeeper& keeper() { return *PlayTimeKeeper::Instance(); }
    BreakScreenHandler& breaks() { return *BreakScreenHandler::Instance(); }
    ParentalGateHandler& gate() {
        return *facade().gameObject().GetComponent<ParentalGateHandler>();
    }
    // Enters a grown-up's year of birth on the open gate and waits for its action.
    void PassTheGate() {
        // The gate has to finish its opening animation before its digits are tapped.
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
        ASSERT_TRUE(gate().parentalGate->activeSelf());
        const std::string year = std::to_string(ParentalGateHandler::CurrentYear() - 40);
        // The buttons are ordered 1 to 9 and then 0: digit 1 gives (1 + 9) % 10 = 0, digit 9 gives
        // 8 and digit 0 gives 9.
        for (char d : year) Tap(gate().inputButtons().at((d - '0' + 9) % 10)->gameObject());
        RunFor(ParentalGateHandler::Duration + 0.1f);
    }
    void OpenMainScreen() {
        SceneManager::LoadScene(static_cast<int>(GameScene::MainScreen));
        Step();
    }
};

TEST_F(PlayTimeTest, TimeCountsOnlyWhileTheGameIsInFront) {
    // Set-up may already have counted some frames, so the checks compare with this start and not
    // with zero.
    const double start = keeper().todaySeconds();
    RunFor(10);
    EXPECT_NEAR(keeper().todaySeconds() - start, 10, 0.1);

    Application::SetInFront(false);  // minimised, hidden, in the background
    RunFor(30);
    EXPECT_NEAR(keeper().todaySeconds() - start, 10, 0.1);
    // A new store reads the file, which shows the seconds were written out and not just held by
    // the shared store.
    EXPECT_NEAR(ProgressStore(ProgressStore::Shared().path()).playSeconds(Monday) - start, 10, 0.1)
        << "saved when it left the front";

    Application::SetInFront(true);
    // One single frame of an hour. A frame longer than LongestCountedFrame is dropped whole, not
    // cut to that length, so the total doesn't move; the next tick tries it half a second over the
    // bound.
    Engine::Tick(3600);  // the device slept between two frames
    EXPECT_NEAR(keeper().todaySeconds() - start, 10, 0.1);
    Engine::Tick(PlayTimeKeeper::LongestCountedFrame + 0.5f);
    EXPECT_NEAR(keeper().todaySeconds() - start, 10, 0.1);
    RunFor(5);
    EXPECT_NEAR(keeper().todaySeconds() - start, 15, 0.1);
}

TEST_F(PlayTimeTest, PlayTimeIsSavedWhilePlaying) {
    // One second past the saving interval, with the game in front all the time, so it is the
    // regular save that is found on disk.
    RunFor(static_cast<float>(PlayTimeKeeper::SaveEverySeconds) + 1);
    EXPECT_GE(ProgressStore(ProgressStore::Shared().path()).playSeconds(Monday),
              PlayTimeKeeper::SaveEverySeconds - 0.1);
}

TEST_F(PlayTimeTest, TheLimitComesFromThePreferenceOrTheRun) {
    EXPECT_EQ(keeper().limitMinutes(), 0) << "off by default";
    keeper().SetLimitMinutes(30);
    EXPECT_EQ(Preferences::GetInt(PlayTimeKeeper::LimitPreference), 30);
    // Reads the preferences again, so the 30 has to come from what was saved.
    Preferences::Reload();
    EXPECT_EQ(keeper().limitMinutes(), 30) << "saved";
    PlayTimeKeeper::SetRunLimit(15);
    EXPECT_EQ(keeper().limitMinutes(), 15) << "the run's own";
    // Setting a limit by hand ends the run's own: the result is the maximum, not the 15 from
    // before. Values are held within the range, so 5000 becomes MaxLimitMinutes and -2 becomes 0,
    // which is off.
    keeper().SetLimitMinutes(5000);
    EXPECT_EQ(keeper().limitMinutes(), PlayTimeKeeper::MaxLimitMinutes);
    keeper().SetLimitMinutes(-2);
    EXPECT_EQ(keeper().limitMinutes(), 0);
}

TEST_F(PlayTimeTest, TheBreakShowsOnAMenuOnceTheLimitIsReachedAndAGrownUpLiftsIt) {
    PlayTimeKeeper::SetRunLimit(1);
    OpenMainScreen();
    RunFor(55);
    EXPECT_FALSE(breaks().isShown());
    EXPECT_FALSE(breaks().breakScreen->activeSelf());
    // 55 seconds have run, so six more are enough to pass the one-minute limit.
    ASSERT_TRUE(RunUntil([&] { return breaks().isShown(); }, 6));
    EXPECT_GE(keeper().todaySeconds(), 60);
    EXPECT_TRUE(breaks().breakScreen->activeSelf());
    EXPECT_EQ(Logged("Break screen: today's play time of 1 min reached the limit of 1 min"), 1);

    // It stays, and the break is no play time.
    const double atBreak = keeper().todaySeconds();
    RunFor(120);
    EXPECT_TRUE(breaks().isShown());
    EXPECT_NEAR(keeper().todaySeconds(), atBreak, 1e-9);

    // A child who taps the grown-ups' button gets the gate, and a wrong
    // year leaves the break as it is.
    Tap(breaks().grownUpsButton->gameObject());
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    for (char d : std::to_string(ParentalGateHandler::CurrentYear() - 3))
        Tap(gate().inputButtons().at((d - '0' + 9) % 10)->gameObject());
    // Waits until the refusal message has been shown and the gate has closed again; before that
    // the grown-ups' button couldn't be tapped for the second try.
    RunFor(ParentalGateHandler::RefusedMessageSeconds + CommonCanvasHandler::AnimDuration + 0.2f);
    EXPECT_TRUE(breaks().isShown());

    Tap(breaks().grownUpsButton->gameObject());
    PassTheGate();
    Step();
    EXPECT_FALSE(breaks().isShown());
    EXPECT_FALSE(breaks().breakScreen->activeSelf());
    // The seconds played still exceed the limit; it no longer counts as reached because the break
    // was lifted for this day.
    EXPECT_FALSE(keeper().limitReached());
    RunFor(5);
    EXPECT_GT(keeper().todaySeconds(), atBreak) << "counting again";
    // Lifted for the rest of the day, across a restart too.
    EXPECT_EQ(ProgressStore(ProgressStore::Shared().path()).breakLiftedOn(), Monday);
}

TEST_F(PlayTimeTest, ANewDayStartsFresh) {
    PlayTimeKeeper::SetRunLimit(1);
    ProgressStore::Shared().AddPlaySeconds(Monday, 3600);
    OpenMainScreen();
    RunFor(0.5f);
    ASSERT_TRUE(breaks().isShown()) << "the day's time was used up before the start";
    // Turning the date is all that happens here: no gate and no new scene, and the next frame
    // takes the break away.
    Calendar::Pin(Monday + std::chrono::days{1});
    Step();
    EXPECT_FALSE(breaks().isShown());
    RunFor(10);
    EXPECT_NEAR(keeper().todaySeconds(), 10, 0.1);
    EXPECT_NEAR(ProgressStore::Shared().playSeconds(Monday), 3600, 0.1) << "Monday's stays";
}

TEST_F(PlayTimeTest, TheGameScreenIsLeftToShowTheBreakItself) {
    // Same used-up limit as in the test before, only the scene differs. No break appears by itself
    // there; ShowIfDue is the call that brings it up.
    PlayTimeKeeper::SetRunLimit(1);
    ProgressStore::Shared().AddPlaySeconds(Monday, 3600);
    SceneManager::LoadScene(static_cast<int>(GameScene::GameScreen));
    RunFor(2);
    EXPECT_FALSE(breaks().isShown()) << "a game in progress is finished first";
    EXPECT_TRUE(breaks().ShowIfDue());
}

// ------------------------------------------------------------ the parent's page

class ParentPageTest : public PlayTimeTest {
protected:
    ParentPageHandler& page() { return *ParentPageHandler::Instance(); }
    // Expects a capital letter: A is tile 0 and C is tile 2.
    const ParentLetterTile& tile(char c) { return page().letters[static_cast<size_t>(c - 'A')]; }
    engine::GameObject& settingsButton() { return *GameObject::Find("ParentPageButton"); }
};

TEST_F(ParentPageTest, TheSettingsButtonOpensThePageOnlyBehindTheGate) {
    // The gate must stand between the button and the page, so a refused year is tried first and
    // then an accepted one on the same button.
    facade().ShowSettings();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    Tap(settingsButton());
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    ASSERT_TRUE(gate().parentalGate->activeSelf());
    for (char d : std::to_string(ParentalGateHandler::CurrentYear() - 2))
        Tap(gate().inputButtons().at((d - '0' + 9) % 10)->gameObject());
    RunFor(ParentalGateHandler::RefusedMessageSeconds + CommonCanvasHandler::AnimDuration + 0.2f);
    EXPECT_FALSE(page().parentPage->activeSelf()) << "a child's year opens nothing";

    Tap(settingsButton());
    PassTheGate();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_TRUE(page().parentPage->activeSelf());
    Tap(page().parentPage->transform().Find("CloseButton")->gameObject());
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_FALSE(page().parentPage->activeSelf());
}

TEST_F(ParentPageTest, LettersShowStarsLastPlayedAndASignAtAGlance) {
    ProgressStore& store = ProgressStore::Shared();
    store.RecordGame('A', GameKind::Tapping, 0, Monday);  // easy
    store.RecordFinish('A', Monday);
    // Finishes and games are counted apart: B gets three finishes here and its one game below, and
    // the detail line shows both numbers. Three wrong moves in one game call for practice.
    for (int i = 0; i < 3; ++i) store.RecordFinish('B', Monday - std::chrono::days{1});
    store.RecordGame('B', GameKind::Object, 3, Monday - std::chrono::days{1});  // needs practice
    page().ShowParentPage();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);

    EXPECT_TRUE(tile('A').star->activeSelf());
    EXPECT_FALSE(tile('A').brightStar->activeSelf());
    EXPECT_EQ(tile('A').lastPlayed->text(), "today");
    EXPECT_EQ(tile('A').sign->text(), "easy");
    EXPECT_EQ(tile('A').signBackground->color(), ParentPageHandler::EasyColour);

    EXPECT_FALSE(tile('B').star->activeSelf());
    EXPECT_TRUE(tile('B').brightStar->activeSelf()) << "brighter after three";
    EXPECT_EQ(tile('B').lastPlayed->text(), "yesterday");
    EXPECT_EQ(tile('B').sign->text(), "practice");
    EXPECT_EQ(tile('B').signBackground->color(), ParentPageHandler::PracticeColour);

    EXPECT_FALSE(tile('C').star->activeSelf());
    EXPECT_FALSE(tile('C').brightStar->activeSelf());
    // A letter never played shows no date and no sign at all, rather than an easy one.
    EXPECT_EQ(tile('C').lastPlayed->text(), "");
    EXPECT_FALSE(tile('C').signBackground->gameObject().activeSelf());

    // A tap on a letter gives its numbers on one line.
    Tap(tile('B').button->gameObject());
    EXPECT_EQ(page().detail->text(),
              "B: finished 3 times, last played yesterday; 1 game, 3 wrong moves (object 3)");
    Tap(tile('C').button->gameObject());
    EXPECT_EQ(page().detail->text(), "C: not played yet");
}

// The whole page, its close button included, shows on a 4:3 tablet, a
// 16:9 screen and a 20:9 phone.
TEST_F(ParentPageTest, ThePageFitsEveryScreenShape) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1024, 768}, Size{1280, 720}, Size{2400, 1080}}) {
        Screen::SetResolution(size.w, size.h);
        page().ShowParentPage();
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
        const auto* rect = page().card->GetComponent<ui::RectTransform>();
        // Lays out the canvas at once, so the rectangles measured below belong to the new screen
        // size.
        rect->canvas()->rootCanvas()->UpdateLayout();
        auto inside = [&](const ui::RectTransform& r) {
            const engine::Rect w = r.worldRect();
            // Half a pixel is allowed on the far edges for rounding.
            return w.x >= 0 && w.y >= 0 && w.x + w.width <= static_cast<float>(size.w) + 0.5f &&
                   w.y + w.height <= static_cast<float>(size.h) + 0.5f;
        };
        EXPECT_TRUE(inside(*rect)) << size.w << "x" << size.h;
        const auto* close = page()
                                .parentPage->transform()
                                .Find("CloseButton")
                                ->gameObject()
                                .GetComponent<ui::RectTransform>();
        EXPECT_TRUE(inside(*close)) << size.w << "x" << size.h;
        EXPECT_GT(rect->worldRect().width, static_cast<float>(size.w) * 0.5f)
            << "not shrunk for nothing";
        page().HideParentPage();
        RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    }
    // The checks above are EXPECTs, which don't leave the test when they fail, so the screen size
    // is put back for later tests in that case too.
    Screen::Reset();
}

TEST_F(ParentPageTest, TheChartShowsTheLastSevenDays) {
    ProgressStore& store = ProgressStore::Shared();
    store.AddPlaySeconds(Monday - std::chrono::days{6}, 20 * 60);
    // Would be the longest day if it counted; the full-height bar of the 20-minute day below shows
    // that it doesn't affect the scale either.
    store.AddPlaySeconds(Monday - std::chrono::days{7}, 50 * 60);  // a week ago: not shown
    store.AddPlaySeconds(Monday - std::chrono::days{1}, 10 * 60 + 59);
    page().ShowParentPage();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    const auto& days = page().days;
    // The days run from six days ago at index 0 to today at index 6, so yesterday is index 5.
    EXPECT_EQ(days[0].minutes->text(), "20 min");
    EXPECT_EQ(days[0].weekday->text(), "Tue");
    // Minutes are rounded down: 659 seconds read as 10 min. The bar uses the exact seconds, 659 /
    // 1200 or about 0.55 of the full height.
    EXPECT_EQ(days[5].minutes->text(), "10 min");
    EXPECT_EQ(days[6].weekday->text(), "today");
    EXPECT_NEAR(days[0].bar->sizeDelta().y, days[0].maxHeight, 0.01f) << "the longest day";
    EXPECT_NEAR(days[5].bar->sizeDelta().y, days[0].maxHeight * (10 * 60 + 59) / (20 * 60.0f),
                0.5f);
    EXPECT_LT(days[3].bar->sizeDelta().y, 5.0f) << "a day without play";
}

TEST_F(ParentPageTest, TheLimitIsPickedOnThePage) {
    page().ShowParentPage();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    auto colourOf = [&](int minutes) {
        for (const LimitChoice& c : page().limits)
            if (c.minutes == minutes) return c.background->color();
        // Matches neither of the colours checked, so a choice missing from the page fails the
        // test.
        return Color::clear();
    };
    EXPECT_EQ(colourOf(0), ParentPageHandler::ChosenColour) << "off at first";
    for (const LimitChoice& c : page().limits)
        if (c.minutes == 45) Tap(c.button->gameObject());
    EXPECT_EQ(keeper().limitMinutes(), 45);
    EXPECT_EQ(colourOf(45), ParentPageHandler::ChosenColour);
    EXPECT_EQ(colourOf(0), ParentPageHandler::ChoiceColour);
    Preferences::Reload();
    EXPECT_EQ(keeper().limitMinutes(), 45) << "kept";
}

TEST_F(ParentPageTest, ResetAsksAgainBehindTheGate) {
    ProgressStore& store = ProgressStore::Shared();
    store.RecordFinish('D', Monday);
    store.AddPlaySeconds(Monday, 120);
    page().ShowParentPage();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    Tap(page().resetButton->gameObject());
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    // Closes the gate without an answer; the reset waiting behind it must be dropped.
    gate().HideParentalGate();
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_EQ(store.letter('D').finishes, 1) << "closing the gate keeps everything";

    Tap(page().resetButton->gameObject());
    PassTheGate();
    EXPECT_EQ(store.letter('D').finishes, 0);
    EXPECT_FALSE(tile('D').star->activeSelf());
    EXPECT_EQ(page().detail->text(), "Progress was reset");
    EXPECT_EQ(ProgressStore(store.path()).letter('D').finishes, 0) << "saved";
    // At least 120, as the frames run in this test may add play time of their own.
    EXPECT_GE(ProgressStore(store.path()).playSeconds(Monday), 120);
}

}  // namespace
