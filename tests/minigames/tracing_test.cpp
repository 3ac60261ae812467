// The tracing game played headless through the real content, services and
// input: the bot draws letters like a child; the tests check the order of
// the strokes, the clips, the completion and the next slot, that leaving
// the band sends a stroke back, and how the colour stamps are laid and
// cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DragDropHandler.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "flow/GameScreenHandler.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"
#include "minigames/GameWorld.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/tracing/AlphabetLoader.h"
#include "minigames/tracing/AlphabetPathHandler.h"
#include "minigames/tracing/AlphabetTrace.h"
#include "minigames/tracing/ArrowMovement.h"
#include "minigames/tracing/ScratchCardEffect.h"
#include "minigames/tracing/TracingBot.h"
#include "minigames/tracing/TracingGame.h"
#include "minigames/tracing/TracingStrokeTable.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The game as the app starts it with --start-letter X --game NAME.
class TracingTest : public game_world::GameWorldTest {
protected:
    // Opens the tracing game on the letter (a small letter through the debug
    // grid's "SmallTracing") and runs until its strokes are open.
    void Open(char letter) {
        const bool small = letter >= 'a' && letter <= 'z';
        FlowStartOptions::startLetter =
            std::string(1, small ? static_cast<char>(letter - 32) : letter);
        FlowStartOptions::game = small ? "SmallTracing" : "TracingGame_0";
        engine::SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil(
            [] {
                AlphabetPathHandler* h = AlphabetPathHandler::Instance();
                return h && !h->pathColliders.empty();
            },
            8.0f))
            << "the tracing letter never opened";
        handler = AlphabetPathHandler::Instance();
        scratch = ScratchCardEffect::Instance();
        // The scene transition blocks touches until the game screen is revealed.
        const Vector2 start = testing_harness::Pointer::ToScreen(Point(0).transform().position());
        ASSERT_TRUE(
            RunUntil([&] { return !engine::EventSystem::IsPointerOverInterface(start); }, 5.0f));
    }

    GameObject& Path(int i) const { return *handler->paths[static_cast<size_t>(i)]; }
    GameObject& Point(int i) const { return Path(i).transform().GetChild(2).gameObject(); }
    GameObject& Letter() const { return handler->transform().parent()->gameObject(); }
    // World point of the current stroke's centre line at a fraction of its points.
    Vector3 OnStroke(int stroke, float fraction) const {
        const auto& line = handler->strokeLines[static_cast<size_t>(stroke)];
        const float at = fraction * static_cast<float>(line.size() - 1);
        const size_t i = std::min(line.size() - 2, static_cast<size_t>(at));
        const Vector2 p = Vector2::Lerp(line[i], line[i + 1], at - static_cast<float>(i));
        return Path(stroke).transform().TransformPoint(Vector3(p));
    }

    AlphabetPathHandler* handler = nullptr;
    ScratchCardEffect* scratch = nullptr;
};

// ------------------------------------------------------------ the bot plays

struct BotCase {
    char letter;
    uint32_t seed;
    float minSpeed = 2;  // world units per second
    float maxSpeed = 9;
    float wobble = 0.35f;  // world units either side of the stroke
};

class TracingBotTest : public TracingTest, public testing::WithParamInterface<BotCase> {};

TEST_P(TracingBotTest, DrawsEveryStrokeInOrderAndHandsOverToTheNextSlot) {
    const BotCase c = GetParam();
    Open(c.letter);
    const content::TracingLetter* entry = content::SharedTracingStrokes()->Find(c.letter);
    ASSERT_NE(entry, nullptr);
    const int strokes = static_cast<int>(entry->strokes.size());
    ASSERT_EQ(static_cast<int>(handler->paths.size()), strokes);
    EXPECT_EQ(GameScreenHandler::CurrentLetter, std::string(1, c.letter));
    EXPECT_EQ(Letter().name(),
              std::string(c.letter >= 'a' ? "Small_" : "Capital_") + c.letter + "(Clone)");
    EXPECT_EQ(effects->Count("tracing_instruction"), 1);

    autoplay::TracingBot bot(
        *handler,
        {.seed = c.seed, .wobble = c.wobble, .minSpeed = c.minSpeed, .maxSpeed = c.maxSpeed});
    std::vector<int> order{handler->currentCount};
    bool sentBack = false, guideHidden = false, listedDead = false;
    float lastStrokeTime = -1;
    GameObject* front = handler->frontObj.get();
    GameObject* firstGuide = &front->transform().GetChild(0).GetChild(0).gameObject();
    ASSERT_TRUE(RunUntil(
        [&] {
            bot.Step();
            sentBack = sentBack || handler->DragCount > 0;
            for (const auto& list : scratch->maskPrefabs)
                for (const auto& stamp : list) listedDead = listedDead || !stamp;
            if (handler->currentCount != order.back()) {
                order.push_back(handler->currentCount);
                // The finished stroke shows filled; the one now open is the only one open.
                EXPECT_TRUE(handler->_masks[static_cast<size_t>(order.back() - 1)]->activeSelf());
                EXPECT_EQ(scratch->stampCount(), 0);
                if (order.back() < strokes) {
                    for (int i = 0; i < strokes; ++i)
                        EXPECT_EQ(Path(i).activeSelf(), i == order.back()) << "stroke " << i + 1;
                }
                if (order.back() == strokes) lastStrokeTime = engine::Time::time();
            }
            if (handler->currentCount == 1 && strokes > 1)
                guideHidden = guideHidden || !firstGuide->activeSelf();
            return bot.done();
        },
        60.0f))
        << "stuck at stroke " << handler->currentCount + 1 << " after " << bot.lastAction();

    std::vector<int> expected;
    for (int i = 0; i <= strokes; ++i) expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(sentBack) << "a finger that stayed on the stroke was sent back";
    EXPECT_FALSE(listedDead) << "a destroyed stamp stayed listed";
    if (strokes > 1) {
        EXPECT_TRUE(guideHidden) << "the first stroke's guide stayed on stroke 2";
    }

    // The finished letter replaces the overlay; the name follows, then the
    // victory: a star on the letter and the shower over the screen.
    EXPECT_TRUE(handler->originalSprite->activeInHierarchy());
    EXPECT_FALSE(front->activeInHierarchy());
    EXPECT_TRUE(GameObject::FindObjectsOfType<minigames::StarBurst>().empty());
    const std::string name(1, static_cast<char>(std::toupper(c.letter)));
    ASSERT_TRUE(RunUntil([&] { return effects->Count(name) == 1; }, 2.0f));
    const float nameTime = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return effects->Count("victory_1") == 1; }, 2.0f));
    EXPECT_NEAR(nameTime - lastStrokeTime, AlphabetPathHandler::NameDelay, 0.05f);
    EXPECT_NEAR(engine::Time::time() - nameTime, AlphabetPathHandler::VictoryDelay, 0.05f);
    EXPECT_GE(effects->Count("tracing_clickandrelease"),
              2 * (c.letter == 'i' || c.letter == 'j' ? 1 : strokes));
    Step();
    const auto stars = GameObject::FindObjectsOfType<minigames::StarBurst>();
    ASSERT_EQ(stars.size(), 21u) << "a star on the finished letter and a shower of 20";
    const Vector3 middle = handler->originalSprite->transform().position();
    int onLetter = 0;
    for (const auto* star : stars)
        onLetter += Vector3::Distance(star->transform().position(), middle) < 1e-3f;
    EXPECT_GE(onLetter, 1);

    // 3.5 s after the victory the game screen loads the next slot, once.
    GameScreenHandler* screen = GameScreenHandler::Instance();
    ASSERT_NE(screen, nullptr);
    const int slot = screen->currentGame();
    RunFor(GameScreenHandler::CompletionDelay - 0.2f);
    EXPECT_EQ(screen->currentGame(), slot);
    RunFor(0.4f);
    EXPECT_EQ(screen->currentGame(), slot + 1);
    RunFor(4.0f);
    EXPECT_EQ(screen->currentGame(), slot + 1);
}

INSTANTIATE_TEST_SUITE_P(Letters, TracingBotTest,
                         testing::Values(BotCase{'A', 1}, BotCase{'E', 2}, BotCase{'W', 3},
                                         BotCase{'O', 4}, BotCase{'S', 5}, BotCase{'i', 6},
                                         BotCase{'j', 7}, BotCase{'m', 8}, BotCase{'g', 9},
                                         BotCase{'a', 10},
                                         // A hasty child: fast and far off the centre line.
                                         BotCase{'S', 11, 14, 24, 0.5f},
                                         BotCase{'w', 12, 14, 24, 0.5f},
                                         // A careful one: slow, with a wide wobble.
                                         BotCase{'G', 13, 0.8f, 2, 0.6f}),
                         [](const testing::TestParamInfo<BotCase>& info) {
                             const char l = info.param.letter;
                             const char* pace = info.param.maxSpeed > 10  ? "_fast"
                                                : info.param.maxSpeed < 3 ? "_slow"
                                                                          : "";
                             return std::string(l >= 'a' ? "small_" : "capital_") + l + pace;
                         });

// ------------------------------------------------------ leaving the stroke

// Presses the current stroke's point and holds it until the press is a drag.
void GrabPoint(testing_harness::Pointer& pointer, GameObject& point) {
    pointer.Press(point.transform().position());
    for (int i = 0; i < 12; ++i) pointer.MoveTo(point.transform().position());
    ASSERT_TRUE(point.GetComponent<DragDropHandler>()->isDragging());
}

// Moves the held finger along the stroke from one fraction of its points to
// another in small steps, one frame each.
void GlideAlong(testing_harness::Pointer& pointer, const std::function<Vector3(float)>& at,
                float from, float to, int steps) {
    for (int i = 1; i <= steps; ++i)
        pointer.MoveTo(at(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
}

// Moves the held finger to a point in small steps, one frame each.
void Glide(testing_harness::Pointer& pointer, Vector3 from, Vector3 to, int steps = 20) {
    for (int i = 1; i <= steps; ++i)
        pointer.MoveTo(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
}

TEST_F(TracingTest, LeavingTheBandSendsThePointBackErasesTheAttemptAndWaitsForANewPress) {
    Open('L');
    testing_harness::Pointer pointer(harness());
    const Vector3 start = Point(0).transform().position();
    GrabPoint(pointer, Point(0));
    Glide(pointer, OnStroke(0, 0), OnStroke(0, 0.5f));
    EXPECT_NEAR(Point(0).transform().position().y, OnStroke(0, 0.5f).y, 0.01f);
    EXPECT_GT(scratch->stampCount(), 5);

    // One step sideways, well off the band: the point comes back to the start.
    const Vector3 off = OnStroke(0, 0.5f) + Vector3{2.5f, 0, 0};
    pointer.MoveTo(off);
    pointer.MoveTo(off);
    EXPECT_EQ(Point(0).transform().position(), start);
    EXPECT_EQ(handler->DragCount, 1);
    EXPECT_EQ(scratch->stampCount(), 0);
    EXPECT_FALSE(scratch->isPressed);
    // Never silently: a soft sound and a wobble of the point.
    EXPECT_EQ(handler->sendBacks(), 1);
    pointer.MoveTo(off);
    EXPECT_EQ(effects->Count(AlphabetPathHandler::SlipClip), 1);

    // Back on the stroke with the same press: nothing follows the finger.
    Glide(pointer, off, OnStroke(0, 0.6f), 10);
    EXPECT_EQ(Point(0).transform().position(), start);
    EXPECT_EQ(scratch->stampCount(), 0);
    pointer.Release();
    EXPECT_EQ(handler->currentCount, 0);

    // A new press re-arms the drag, and the stroke can be traced to its end.
    GrabPoint(pointer, Point(0));
    EXPECT_EQ(handler->DragCount, 0);
    Glide(pointer, OnStroke(0, 0), OnStroke(0, 1), 40);
    pointer.Release();
    EXPECT_EQ(handler->currentCount, 1);
}

// A release halfway sends the point back to the start with a soft sound and
// a wobble, and keeps the colour of the part traced; the next attempt lays
// a new list of stamps and starts its progress over.
TEST_F(TracingTest, ReleaseOffTheEndZoneReturnsThePointKeepsTheColourAndStartsANewStampList) {
    Open('L');
    testing_harness::Pointer pointer(harness());
    const Vector3 marker = GameObject::Find("p1temp")->transform().position();
    GrabPoint(pointer, Point(0));
    Glide(pointer, OnStroke(0, 0), OnStroke(0, 0.6f));
    const int laid = scratch->stampCount();
    ASSERT_GT(laid, 0);
    const int firstList = scratch->listIndex();
    const Vector3 scale = Point(0).transform().localScale();
    pointer.Release();
    EXPECT_EQ(Point(0).transform().position(), marker);
    EXPECT_EQ(handler->initialPosition(), marker);
    EXPECT_EQ(handler->currentCount, 0);
    EXPECT_EQ(handler->progress(), 0);
    EXPECT_EQ(scratch->stampCount(), laid) << "the colour of the part traced stays";
    EXPECT_TRUE(scratch->CreateNewList);
    EXPECT_EQ(handler->sendBacks(), 1);
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        widest = std::max(widest, Point(0).transform().localScale().x - scale.x);
    }
    EXPECT_EQ(effects->Count(AlphabetPathHandler::SlipClip), 1);
    EXPECT_GT(widest, 0.1f) << "the point wobbles";
    EXPECT_NEAR(Point(0).transform().localScale().x, scale.x, 1e-4f) << "and ends as it was";

    GrabPoint(pointer, Point(0));
    Glide(pointer, OnStroke(0, 0), OnStroke(0, 0.3f));
    EXPECT_EQ(scratch->listIndex(), firstList + 1);
    EXPECT_GT(scratch->stampCount(), laid);
    pointer.Release();
    EXPECT_EQ(handler->currentCount, 0) << "a second release halfway is no completion";
}

// The progress carried along a finished stroke does not count for the next
// one: it starts at nothing, grows only with the point carried along it,
// and a release halfway along it completes nothing.
TEST_F(TracingTest, TheProgressOfAStrokeDoesNotCarryIntoTheNext) {
    Open('P');
    testing_harness::Pointer pointer(harness());
    GrabPoint(pointer, Point(0));
    GlideAlong(
        pointer, [&](float f) { return OnStroke(0, f); }, 0, 1, 60);
    const float first = handler->progress();
    pointer.Release();
    ASSERT_EQ(handler->currentCount, 1);
    ASSERT_GT(first, 2);
    EXPECT_EQ(handler->progress(), 0);

    GrabPoint(pointer, Point(1));
    GlideAlong(
        pointer, [&](float f) { return OnStroke(1, f); }, 0, 0.3f, 20);
    const float along = Vector3::Distance(OnStroke(1, 0), OnStroke(1, 0.3f));
    EXPECT_GT(handler->progress(), 0);
    EXPECT_LT(handler->progress(), first);
    EXPECT_LT(handler->progress(), along * 2 + 0.5f);
    pointer.Release();
    EXPECT_EQ(handler->currentCount, 1);
}

// A closed stroke ends where it starts: its end zone counts only once the
// point has been carried round, not for a press and release on the spot or
// a short cut backwards.
TEST_F(TracingTest, AClosedStrokeIsNotDoneWithoutBeingTracedRound) {
    for (char letter : {'O', 'o', 'a'}) {
        SCOPED_TRACE(std::string(1, letter));
        TearDown();
        SetUp();
        Open(letter);
        testing_harness::Pointer pointer(harness());
        GrabPoint(pointer, Point(0));
        pointer.Release();
        EXPECT_EQ(handler->currentCount, 0);
        // Backwards from the start to the end zone, inside the band.
        GrabPoint(pointer, Point(0));
        Glide(pointer, OnStroke(0, 0), OnStroke(0, 0.97f), 10);
        pointer.Release();
        EXPECT_EQ(handler->currentCount, 0);
        GrabPoint(pointer, Point(0));
        GlideAlong(
            pointer, [&](float f) { return OnStroke(0, f); }, 0, 1, 120);
        pointer.Release();
        EXPECT_EQ(handler->currentCount, 1);
    }
}

// -------------------------------------------------------------- the stamps

TEST_F(TracingTest, AFingerHeldStillLaysNoStampsAndAMovingOneLaysThemSpaced) {
    Open('T');
    testing_harness::Pointer pointer(harness());
    GrabPoint(pointer, Point(0));
    const Vector3 at = Point(0).transform().position();
    for (int i = 0; i < 60; ++i) pointer.MoveTo(at);  // a second without moving
    EXPECT_EQ(scratch->stampCount(), 0);

    Glide(pointer, OnStroke(0, 0), OnStroke(0, 0.5f), 60);
    const int laid = scratch->stampCount();
    const float most =
        Vector3::Distance(OnStroke(0, 0), OnStroke(0, 0.5f)) / scratch->minStampDistance;
    EXPECT_GE(laid, static_cast<int>(most * 0.6f));
    EXPECT_LE(laid, static_cast<int>(most) + 1);
    const auto& list = scratch->maskPrefabs[static_cast<size_t>(scratch->listIndex())];
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_GE(
            Vector3::Distance(list[i]->transform().position(), list[i - 1]->transform().position()),
            scratch->minStampDistance - 1e-4f);
    for (int i = 0; i < 60; ++i) pointer.MoveTo(OnStroke(0, 0.5f));
    EXPECT_EQ(scratch->stampCount(), laid);
}

// A letter of five strokes (five bars, top to bottom) built from a table
// entry of its own: every stroke has its own stamp container, so stamps of
// the fifth stroke are laid, listed and alive until the stroke is done. A
// template that lacks the fifth container lays no stamps for it (and says
// so once) instead of listing stamps it destroys.
TEST_F(TracingTest, EveryStrokeHasItsOwnStampContainerUpToTheFifth) {
    content::TracingLetter bars{'E', {}};
    for (int i = 0; i < 5; ++i) {
        const float y = 10.0f - 2.5f * static_cast<float>(i);
        bars.strokes.push_back({{{0, y}, {6, y}}});
    }
    content::CreateMainCamera().AddComponent<engine::Physics2DRaycaster>();
    for (bool lastContainer : {true, false}) {
        SCOPED_TRACE(lastContainer ? "all containers" : "no fifth container");
        GameObject& made = content::BuildTracingLetter(bars, {});
        if (!lastContainer) {
            GameObject& fifth = made.transform().Find("Scratch")->GetChild(3).gameObject();
            engine::DestroyImmediate(&fifth);
        }
        GameObject& letter = engine::Instantiate(made);
        RunFrames(2);
        handler = AlphabetPathHandler::Instance();
        scratch = ScratchCardEffect::Instance();
        ASSERT_NE(handler, nullptr);
        ASSERT_EQ(scratch->transform().childCount(), lastContainer ? 4 : 3);
        testing_harness::Pointer pointer(harness());
        const int errors = log().Count(engine::LogLevel::Error, "no stamp container");
        for (int stroke = 0; stroke < 5; ++stroke) {
            SCOPED_TRACE("stroke " + std::to_string(stroke + 1));
            GrabPoint(pointer, Point(stroke));
            Glide(pointer, OnStroke(stroke, 0), OnStroke(stroke, 0.5f));
            const bool stamped = stroke < 4 || lastContainer;
            EXPECT_EQ(scratch->stampCount() > 0, stamped);
            for (const auto& list : scratch->maskPrefabs)
                for (const auto& stamp : list) {
                    ASSERT_TRUE(stamp) << "a listed stamp was destroyed";
                    EXPECT_EQ(stamp->transform().parent(), scratch->ContainerFor(stroke));
                }
            Glide(pointer, OnStroke(stroke, 0.5f), OnStroke(stroke, 1));
            pointer.Release();
            EXPECT_EQ(handler->currentCount, stroke + 1);
            RunFrames(1);
            EXPECT_EQ(scratch->stampCount(), 0);
            for (int c = 0; c < scratch->transform().childCount(); ++c)
                EXPECT_EQ(scratch->transform().GetChild(c).childCount(), 0);
        }
        EXPECT_TRUE(handler->isComplete());
        EXPECT_EQ(log().Count(engine::LogLevel::Error, "no stamp container for stroke 5"),
                  errors + (lastContainer ? 0 : 1));
        engine::Destroy(letter);
        RunFrames(1);
    }
    // Nothing else went wrong but the missing sound registry of this bare scene.
    EXPECT_EQ(log().Count(engine::LogLevel::Error, ""),
              log().Count(engine::LogLevel::Error, "No sound registry") +
                  log().Count(engine::LogLevel::Error, "no stamp container"));
}

// ------------------------------------------------------------- the loader

TEST_F(TracingTest, TheLoaderShowsTheLetterOfTheSlotInItsCaseOrNothingButTheBackground) {
    struct Case {
        const char* letter;
        const char* shown;  // the letter instance's name, or null
    };
    const Case cases[] = {
        {"C", "Capital_C(Clone)"}, {"c", "Small_c(Clone)"}, {"?", nullptr}, {"", nullptr}};
    content::CreateMainCamera();
    GameObject* game = content::TracingGameTemplate().RunToEnd();
    ASSERT_NE(game, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.letter + "\"");
        GameScreenHandler::CurrentLetter = c.letter;
        const int errors =
            log().Count(engine::LogLevel::Error, "Error Instantiating Alphabet Prefab");
        GameObject& instance = engine::Instantiate(*game);
        RunFrames(2);
        auto* loader = instance.GetComponent<AlphabetLoader>();
        EXPECT_EQ(loader->currentAlphabet(), c.letter);
        if (c.shown) {
            ASSERT_NE(loader->letter(), nullptr);
            EXPECT_EQ(loader->letter()->name(), c.shown);
            EXPECT_EQ(loader->letter()->transform().parent(), &instance.transform());
        } else {
            EXPECT_EQ(loader->letter(), nullptr);
            EXPECT_EQ(log().Count(engine::LogLevel::Error,
                                  std::string("Error Instantiating Alphabet Prefab, Alphabet = ") +
                                      c.letter),
                      errors + 1);
        }
        EXPECT_NE(instance.transform()
                      .Find("Background")
                      ->gameObject()
                      .GetComponent<engine::SpriteRenderer>()
                      ->sprite(),
                  nullptr);
        // The strokes take pointer events while the game lives, and only then.
        EXPECT_NE(engine::Camera::main()->gameObject().GetComponent<engine::Physics2DRaycaster>(),
                  nullptr);
        engine::Destroy(instance);
        RunFrames(2);
        EXPECT_EQ(engine::Camera::main()->gameObject().GetComponent<engine::Physics2DRaycaster>(),
                  nullptr);
    }
}

TEST_F(TracingTest, OneLetterTemplateExistsAtATimeAndItsInstancesOutliveIt) {
    content::CreateMainCamera();
    GameObject* game = content::TracingGameTemplate().RunToEnd();
    ASSERT_NE(game, nullptr);
    const auto& letterTemplate = game->GetComponent<AlphabetLoader>()->letterTemplate;
    ASSERT_TRUE(letterTemplate);

    // The same letter asked twice is made once.
    const GameObject* c = letterTemplate('C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Capital_C");
    EXPECT_EQ(letterTemplate('C'), c);
    // A weak ref tells whether the template still exists.
    const engine::Ref<GameObject> cTemplate(const_cast<GameObject*>(c));
    const int cStrokes = c->transform().Find("Paths")->childCount();

    GameScreenHandler::CurrentLetter = "C";
    GameObject& first = engine::Instantiate(*game);
    RunFrames(2);
    // Another letter, while C's game is still open, replaces C's template.
    GameScreenHandler::CurrentLetter = "d";
    GameObject& second = engine::Instantiate(*game);
    RunFrames(2);
    EXPECT_FALSE(cTemplate);
    EXPECT_EQ(second.GetComponent<AlphabetLoader>()->letter()->name(), "Small_d(Clone)");

    // C's instance keeps its pictures and its strokes.
    GameObject* shown = first.GetComponent<AlphabetLoader>()->letter();
    ASSERT_NE(shown, nullptr);
    const auto* body =
        shown->transform().Find("Body")->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(body->sprite(), nullptr);
    EXPECT_GT(body->sprite()->texture()->width(), 1);
    EXPECT_EQ(shown->transform().Find("Paths")->childCount(), cStrokes);
    engine::Destroy(first);
    engine::Destroy(second);
    RunFrames(2);

    // C can be made again.
    const GameObject* again = letterTemplate('C');
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Capital_C");
    EXPECT_EQ(letterTemplate('?'), nullptr);
}

// ----------------------------------------------------------- the arrows

TEST_F(TracingTest, AnArrowTurnsWithItsPathAndStartsAgainAtTheEnd) {
    GameObject& arrow = GameObject::Create("Arrow");
    auto& move = arrow.AddComponent<ArrowMovement>();
    // Down 2, then right 2, as straight cubic segments.
    move.path = engine::BezierPath(
        {{0, 0}, {0, -0.5f}, {0, -1.5f}, {0, -2}, {0.5f, -2}, {1.5f, -2}, {2, -2}});
    move.speed = 1;
    struct Case {
        float time;
        Vector2 at;
        float rotation;
    };
    const Case cases[] = {{1.0f, {0, -1}, -90}, {3.0f, {1, -2}, 0}, {4.5f, {0, -0.5f}, -90}};
    float now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        RunFor(c.time - now);
        now = c.time;
        EXPECT_NEAR(arrow.transform().position().x, c.at.x, 0.05f);
        EXPECT_NEAR(arrow.transform().position().y, c.at.y, 0.05f);
        EXPECT_NEAR(arrow.transform().rotationZ(), c.rotation, 1.0f);
        EXPECT_LT(move.distance, move.path.length());
    }
}

// ------------------------------------------------- the single-stroke trace

class AlphabetTraceTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        content::CreateMainCamera();
        GameObject& letter = GameObject::Create("Letter");
        GameObject& stroke = GameObject::Create("Stroke", &letter.transform());
        stroke.AddComponent<engine::BoxCollider2D>().SetSize({6, 1});
        // A path handler of this one stroke, which the trace completes.
        GameObject::Create("Handler", &letter.transform())
            .AddComponent<AlphabetPathHandler>()
            .paths = {engine::Ref<GameObject>(stroke)};
        trace = &GameObject::Create("Trace", &letter.transform()).AddComponent<AlphabetTrace>();
        trace->tracePath = engine::Ref<GameObject>(stroke);
        trace->point1 = engine::Ref<GameObject>(End("Point1", -2.5f));
        trace->point2 = engine::Ref<GameObject>(End("Point2", 2.5f));
        GameObject& prefab = GameObject::CreateTemplate("TracePoint");
        prefab.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        trace->tracePointPrefab = engine::Ref<GameObject>(prefab);
        RunFrames(1);
    }
    GameObject& End(const char* name, float x) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition({x, 0, 0});
        g.AddComponent<engine::SpriteRenderer>();
        g.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        return g;
    }
    bool Shown(const engine::Ref<GameObject>& end) const {
        return end->GetComponent<engine::SpriteRenderer>()->enabled();
    }
    AlphabetTrace* trace = nullptr;
};

TEST_F(AlphabetTraceTest, CarryingThePointToTheFarEndCompletesTheStroke) {
    testing_harness::Pointer pointer(harness());
    pointer.Press({-2.5f, 0, 0});
    trace->OnStartTrace(trace->point1.get());
    ASSERT_TRUE(trace->tracePoint);
    EXPECT_FALSE(Shown(trace->point1));
    EXPECT_TRUE(Shown(trace->point2));
    EXPECT_EQ(trace->endPoint, trace->point2);
    for (int i = 1; i <= 25; ++i) pointer.MoveTo({-2.5f + 0.2f * static_cast<float>(i), 0.1f, 0});
    EXPECT_TRUE(trace->isPatternComplete);
    EXPECT_EQ(AlphabetPathHandler::Instance()->currentCount, 1);
    EXPECT_FALSE(Shown(trace->point1));
    EXPECT_FALSE(Shown(trace->point2));
    EXPECT_EQ(trace->tracePoint->transform().parent(), trace->transform().parent());
    pointer.MoveTo({0, 3, 0});  // off the stroke
    pointer.Release();
    EXPECT_TRUE(trace->tracePoint) << "a finished trace keeps its point";
    EXPECT_EQ(AlphabetPathHandler::Instance()->currentCount, 1);
}

TEST_F(AlphabetTraceTest, LeavingTheStrokeOrLiftingEarlyDropsThePoint) {
    for (bool lift : {false, true}) {
        SCOPED_TRACE(lift ? "lifted" : "left the stroke");
        testing_harness::Pointer pointer(harness());
        pointer.Press({2.5f, 0, 0});
        trace->OnStartTrace(trace->point2.get());
        EXPECT_EQ(trace->endPoint, trace->point1);
        pointer.MoveTo({2.0f, 0, 0});
        if (lift)
            pointer.Release();
        else
            pointer.MoveTo({2.0f, 2.0f, 0});
        EXPECT_FALSE(trace->tracePoint);
        EXPECT_TRUE(Shown(trace->point1));
        EXPECT_TRUE(Shown(trace->point2));
        EXPECT_FALSE(trace->isPatternComplete);
        if (!lift) pointer.Release();
    }
    EXPECT_EQ(AlphabetPathHandler::Instance()->currentCount, 0);
}

// The colour of the stamps shows inside the open stroke where the finger
// went, and nowhere outside it (read back from a drawn frame).
TEST_F(TracingTest, TheScratchColourFillsTheTracedPartOfTheStrokeOnly) {
    if (!engine::Renderer::instance())
        engine::Engine::AddModule(std::make_unique<engine::Renderer>());
    ASSERT_TRUE(engine::Renderer::instance()->ok()) << "no headless graphics device";
    Open('L');
    testing_harness::Pointer pointer(harness());
    GrabPoint(pointer, Point(0));
    // Along the stem, a little to the side of its centre line, to 60 %.
    const Vector3 side{0.3f, 0, 0};
    Glide(pointer, OnStroke(0, 0) + side, OnStroke(0, 0.6f) + side, 40);
    Step();
    engine::Renderer::instance()->RenderFrame();
    const auto frame = engine::Renderer::instance()->CaptureFrame();
    auto at = [&](Vector3 world) {
        const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return frame->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const engine::Color stamp = engine::Color::FromBytes(165, 100, 230);  // the L's colour
    auto near = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) < 0.04f && std::fabs(a.g - b.g) < 0.04f &&
               std::fabs(a.b - b.b) < 0.04f;
    };
    for (float f : {0.15f, 0.3f, 0.45f}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(near(at(OnStroke(0, f)), stamp)) << "the traced part is coloured";
        EXPECT_TRUE(near(at(OnStroke(0, f) - side), stamp)) << "across the whole stroke width";
        EXPECT_FALSE(near(at(OnStroke(0, f) + Vector3{1.0f, 0, 0}), stamp))
            << "nothing spills outside";
    }
    EXPECT_FALSE(near(at(OnStroke(0, 0.85f)), stamp)) << "the part ahead stays untraced";
}

}  // namespace
