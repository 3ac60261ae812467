// Rope letters on the game screen as content builds it (the sorting slots
// pick among the sorting games; these tests keep the rope game): played to
// the end by its bot on several letters in either case, down to the next
// slot, and hand-made drops for the target rules and the re-hanging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "flow/SoundLoader.h"
#include "minigames/rope/RopeABC_Alphabet.h"
#include "minigames/rope/RopeABC_Animation.h"
#include "minigames/rope/RopeABC_Attachment.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/rope/RopeABC_Loader.h"
#include "minigames/rope/RopeBot.h"

using namespace engine;
using rope::RopeABC_Alphabet;
using rope::RopeABC_Animation;
using rope::RopeABC_GameManager;

namespace {

class RopeTest : public drag_games::DragGameTest {
protected:
    // Opens the slot with the letter in the case given and runs until every
    // letter hangs on its rope.
    RopeABC_GameManager* Open(const std::string& letter, const std::string& templateName) {
        OpenGame(std::string(1, static_cast<char>(std::toupper(letter[0]))), templateName);
        GameScreenHandler::CurrentLetter = letter;  // before the slot's game starts
        EXPECT_TRUE(KeepVariantsWith<rope::RopeABC_Loader>());
        RopeABC_GameManager* g = nullptr;
        RunUntil(
            [&] {
                g = InGame<RopeABC_GameManager>();
                return g != nullptr;
            },
            2.0f);
        if (!g) return nullptr;
        EXPECT_TRUE(RunUntil(
            [&] {
                for (RopeABC_Alphabet* a : Letters(*g))
                    if (!Hung(*a)) return false;
                return true;
            },
            2.0f));
        return g;
    }
    static std::vector<RopeABC_Alphabet*> Letters(RopeABC_GameManager& g) {
        std::vector<RopeABC_Alphabet*> out;
        for (const auto& l : g.ropeText)
            if (l && !l->isDestroyRequested()) out.push_back(l->GetComponent<RopeABC_Alphabet>());
        return out;
    }
    static std::vector<HingeJoint2D*> Hinges(const RopeABC_Alphabet& a) {
        return a.rope->GetComponents<HingeJoint2D>();
    }
    // Held by a second hinge on its rope end, tied to its body.
    static bool Hung(const RopeABC_Alphabet& a) {
        const auto h = Hinges(a);
        return h.size() == 2 && h[1]->isActive() &&
               h[1]->connectedBody() == a.gameObject().GetComponent<Rigidbody2D>();
    }
    static std::string Text(const GameObject& o) { return o.GetComponent<TextMesh>()->text(); }
    static RopeABC_Alphabet* WithLabel(RopeABC_GameManager& g, const std::string& text) {
        for (RopeABC_Alphabet* a : Letters(g))
            if (a->Label() == text) return a;
        return nullptr;
    }
    static RopeABC_Animation& Mascot(const Ref<GameObject>& dino) {
        return *dino->GetComponent<RopeABC_Animation>();
    }
};

struct PlayCase {
    const char* letter;
    const char* templateName;
    int wrongMoves;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.templateName << " on " << c.letter;
}

class RopePlay : public RopeTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(RopePlay, TheBotFillsTheCloudsAndTheSlotIsHandedOn) {
    const PlayCase c = GetParam();
    RopeABC_GameManager* g = Open(c.letter, c.templateName);
    ASSERT_NE(g, nullptr);
    const Ref<RopeABC_GameManager> game(*g);
    auto* loader = g->gameObject().GetComponentInParent<rope::RopeABC_Loader>();
    ASSERT_NE(loader, nullptr);
    const Ref<GameObject> slot(*GameScreenHandler::Instance()->currentGamePrefab());
    const std::string capital(1, static_cast<char>(std::toupper(c.letter[0])));
    const std::string small(1, static_cast<char>(std::tolower(c.letter[0])));

    // Whatever case the slot gives: capital cloud left, small right; two
    // capitals among the letters, the rest small.
    EXPECT_EQ(Text(*g->cloudText[0]), capital);
    EXPECT_EQ(Text(*g->cloudText[1]), small);
    int capitals = 0, smalls = 0;
    for (RopeABC_Alphabet* a : Letters(*g)) {
        capitals += a->Label() == capital;
        smalls += a->Label() == small;
    }
    EXPECT_EQ(capitals, 2);
    EXPECT_EQ(smalls, static_cast<int>(g->ropeText.size()) - 2);
    EXPECT_EQ(g->ropes().size(), g->ropeText.size());

    auto* bot = new autoplay::RopeBot(*g, autoplay::BotOptions{c.wrongMoves});
    bots->bot.reset(bot);
    ASSERT_TRUE(RunUntil([&] { return loader->completionsStarted() == 1; }, 30.0f))
        << "last: " << bot->lastAction();
    EXPECT_EQ(g->rightDrops(), RopeABC_GameManager::RightDropsToWin);
    EXPECT_EQ(g->wrongDrops(), c.wrongMoves);
    EXPECT_EQ(g->placedLetterCounter, 0);
    // The bot's wrong moves take a capital to the small cloud: only its mascot answers.
    EXPECT_EQ(Mascot(g->dinoRight).wrongCount(), c.wrongMoves);
    EXPECT_EQ(Mascot(g->dinoLeft).wrongCount(), 0);
    EXPECT_EQ(Mascot(g->dinoLeft).rightCount() + Mascot(g->dinoRight).rightCount(), 4);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(effects->Count("tangram_drop"), 4 + c.wrongMoves);
    EXPECT_EQ(effects->Count(SoundLoader::Instance()->GetAlphabetClip(capital[0])->name()), 4);
    EXPECT_EQ(effects->Count("cheers"), 1);

    // The game removes itself after 1 s; the loader's completion goes on and
    // the game screen moves to the next slot, once, 3.5 s after the victory.
    const float victoryAt = Time::time();
    GameScreenHandler* screen = GameScreenHandler::Instance();
    const int slotIndex = screen->currentGame();
    ASSERT_TRUE(RunUntil([&] { return !game; }, 1.2f));
    EXPECT_TRUE(slot) << "the slot stays until the game screen replaces it";
    ASSERT_TRUE(RunUntil([&] { return screen->currentGame() != slotIndex; }, 3.0f))
        << "the next slot loads";
    EXPECT_NEAR(Time::time() - victoryAt, GameScreenHandler::CompletionDelay, 0.05f);
    RunFor(1.5f);
    EXPECT_EQ(screen->currentGame(), slotIndex + 1);
}

INSTANTIATE_TEST_SUITE_P(Letters, RopePlay,
                         testing::Values(PlayCase{"a", "SortingGame_0", 0},
                                         PlayCase{"B", "SortingGame_1", 1},
                                         PlayCase{"d", "SortingGame_0", 0},
                                         PlayCase{"M", "SortingGame_1", 2},
                                         PlayCase{"z", "SortingGame_0", 1}),
                         [](const auto& info) { return std::string(info.param.letter); });

// On a 4:3 tablet the view reaches above the beam (the 16:9 layout hides the
// top of the screen there): every rope hangs from the beam, none pokes out
// over it into the sky.
TEST_F(RopeTest, EveryRopeHangsFromTheBeamOnATablet) {
    struct ScreenBack {
        ~ScreenBack() { Screen::Reset(); }
    } screenBack;
    Screen::SetResolution(1024, 768);
    RopeABC_GameManager* g = Open("m", "SortingGame_0");
    ASSERT_NE(g, nullptr);
    const GameObject* beam = GameObject::Find("Beam");
    ASSERT_NE(beam, nullptr);
    const Bounds b = beam->GetComponent<SpriteRenderer>()->bounds();
    int segments = 0;
    for (SpriteRenderer* r : GameObject::FindObjectsOfType<SpriteRenderer>()) {
        if (r->gameObject().layer() != g->ropeSettings.layer) continue;
        ++segments;
        EXPECT_LE(r->bounds().max.y, b.max.y + 0.01f)
            << r->gameObject().name() << " shows above the beam";
    }
    EXPECT_GT(segments, 0) << "no rope drawn";
}

// After the win the manager's letters and clouds go, but the mascots stay
// and hop, with stars, until the game screen replaces the slot.
TEST_F(RopeTest, AfterTheWinTheMascotsCheerUntilTheSlotIsReplaced) {
    RopeABC_GameManager* g = Open("m", "SortingGame_0");
    ASSERT_NE(g, nullptr);
    const Ref<RopeABC_GameManager> game(*g);
    auto* loader = g->gameObject().GetComponentInParent<rope::RopeABC_Loader>();
    const Ref<GameObject> slot(*GameScreenHandler::Instance()->currentGamePrefab());
    const Ref<GameObject> left = g->dinoLeft, right = g->dinoRight;
    bots->bot = std::make_unique<autoplay::RopeBot>(*g, autoplay::BotOptions{});
    ASSERT_TRUE(RunUntil([&] { return loader->completionsStarted() == 1; }, 30.0f));
    const int hops = Mascot(left).rightCount();
    ASSERT_TRUE(RunUntil([&] { return !game; }, 1.2f));
    ASSERT_TRUE(left && right) << "the mascots stay on the stage";
    RunFor(1.0f);
    EXPECT_GT(Mascot(left).rightCount(), hops) << "they hop on";
    ExpectStageAlive([&] { return !slot; }, 1.5f);
    EXPECT_FALSE(left);
}

// The bot owes wrong moves but every capital is already in its cloud (as a
// monkey may leave the game): it makes them with small letters instead of
// waiting for a capital that will never come back.
TEST_F(RopeTest, TheBotMakesItsWrongMovesWithWhatIsLeft) {
    RopeABC_GameManager* g = Open("r", "SortingGame_0");
    ASSERT_NE(g, nullptr);
    auto* loader = g->gameObject().GetComponentInParent<rope::RopeABC_Loader>();
    for (int k = 0; k < 2; ++k) {
        RopeABC_Alphabet* capital = WithLabel(*g, "R");
        ASSERT_NE(capital, nullptr);
        DragTo(capital->transform().position(), g->cloudText[0]->transform().position());
        RunFor(0.3f);
    }
    ASSERT_EQ(WithLabel(*g, "R"), nullptr);
    ASSERT_EQ(g->rightDrops(), 2);
    bots->bot = std::make_unique<autoplay::RopeBot>(*g, autoplay::BotOptions{2});
    ASSERT_TRUE(RunUntil([&] { return loader->completionsStarted() == 1; }, 30.0f))
        << "last: " << bots->bot->lastAction();
    EXPECT_EQ(bots->bot->wrongMovesMade(), 2);
    EXPECT_EQ(effects->Count("try_again"), 2);
}

TEST_F(RopeTest, WrongDropsAnswerTheMascotsConcernedAndTheLetterIsHungAgain) {
    RopeABC_GameManager* g = Open("k", "SortingGame_0");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(g->ropeSettings.layer, g->letterLayer));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(g->ropeSettings.layer, g->ropeSettings.layer));
    RopeABC_Animation& left = Mascot(g->dinoLeft);
    RopeABC_Animation& right = Mascot(g->dinoRight);

    // Dropped far from both targets: both mascots answer; pulled off its rope,
    // it goes home after 0.8 s and hangs again 0.3 s (plus the hinge's 0.2 s) later.
    RopeABC_Alphabet* small = WithLabel(*g, "k");
    ASSERT_NE(small, nullptr);
    const Vector3 home = small->initialPos;
    DragTo(home, {0, -4.5f, 0});
    EXPECT_FALSE(Hung(*small)) << "the pull broke the hinge";
    EXPECT_EQ(left.wrongCount(), 1);
    EXPECT_EQ(right.wrongCount(), 1);
    RunFor(0.85f);
    EXPECT_NEAR(Vector3::Distance(small->transform().position(), home), 0, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return Hung(*small); }, 1.0f));

    // A capital within the small mascot's box (2.5 across, 5.5 up): only that mascot.
    RopeABC_Alphabet* capital = WithLabel(*g, "K");
    ASSERT_NE(capital, nullptr);
    const Vector3 dino = g->dinoRight->transform().position();
    DragTo(capital->initialPos, dino + Vector3{-2.3f, 5.2f, 0});
    EXPECT_EQ(right.wrongCount(), 2);
    EXPECT_EQ(left.wrongCount(), 1);
    EXPECT_EQ(g->rightDrops(), 0);
    ASSERT_TRUE(RunUntil([&] { return Hung(*capital); }, 2.0f));

    // Hanging a letter that still hangs adds no second hinge.
    auto* end = capital->rope->GetComponent<rope::RopeABC_Attachment>();
    capital->StartRoutine(end->AttachObj());
    RunFor(0.3f);
    EXPECT_EQ(Hinges(*capital).size(), 2u);

    // The right cloud takes its letter: it moves there and is removed 0.1 s later.
    DragTo(small->transform().position(), g->cloudText[1]->transform().position());
    EXPECT_EQ(g->rightDrops(), 1);
    EXPECT_EQ(right.rightCount(), 1);
    const Ref<GameObject> placed(small->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !placed; }, 0.3f));
}

// A letter grabbed again while it shakes after a wrong drop follows the
// finger; its old return neither pulls it home nor hangs it meanwhile.
TEST_F(RopeTest, ALetterGrabbedDuringItsReturnFollowsTheFinger) {
    RopeABC_GameManager* g = Open("p", "SortingGame_0");
    ASSERT_NE(g, nullptr);
    RopeABC_Alphabet* small = WithLabel(*g, "p");
    ASSERT_NE(small, nullptr);
    const Vector3 home = small->initialPos;
    DragTo(home, {0, -4.5f, 0});
    ASSERT_EQ(g->wrongDrops(), 1);
    RunFor(0.3f);  // mid-shake
    ASSERT_TRUE(small->isReturning());
    finger->Press(small->transform().position());
    RunFor(0.15f);
    const Vector3 held{-1.5f, -3.5f, 0};
    finger->MoveTo(held);
    // Every frame past the old return's 0.8 s and its re-hanging it stays
    // under the finger: no shake, no jump home.
    float furthest = 0;
    for (int frame = 0; frame < 72; ++frame) {
        finger->MoveTo(held);
        furthest = std::max(furthest, Vector3::Distance(small->transform().position(), held));
    }
    EXPECT_FALSE(small->isReturning());
    EXPECT_LT(furthest, 0.05f);
    EXPECT_FALSE(Hung(*small));
    finger->Release();
    EXPECT_EQ(g->wrongDrops(), 2) << "judged where the finger let go";
    ASSERT_TRUE(RunUntil([&] { return Hung(*small); }, 2.0f)) << "the new return hangs it";
    EXPECT_NEAR(Vector3::Distance(small->transform().position(), home), 0, 0.3f);
}

// Like the other sorting games the rope game shows what to do: once the
// letters hang, the hand carries a copy of a capital to the capital cloud
// and the game's own instruction is spoken; the first pick-up hides it.
TEST_F(RopeTest, TheHandAndTheInstructionShowWhatToDo) {
    RopeABC_GameManager* g = Open("R", "SortingGame_1");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(RunUntil([&] { return g->instructionShown(); }, 2.0f));
    EXPECT_EQ(effects->Count("rope_instruction"), 1);
    EXPECT_EQ(effects->Count("seesaw_instruction"), 0);
    HandInstruction* hands = HandInstruction::Instance();
    ASSERT_GE(g->InstructionKey, 0);
    GameObject* hand = hands->GetHand(g->InstructionKey).MObject.get();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->transform().childCount() > 0, true);
    // The hand carries a lifeless copy of a capital.
    GameObject* copy = nullptr;
    for (Transform* c : hand->transform().children())
        if (c->gameObject().GetComponent<TextMesh>()) copy = &c->gameObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Text(*copy), "R");
    EXPECT_FALSE(ColliderOn(copy));
    const float toCloud =
        Vector3::Distance(copy->transform().position(), g->cloudText[0]->transform().position());
    RunFor(1.6f);
    EXPECT_LT(
        Vector3::Distance(copy->transform().position(), g->cloudText[0]->transform().position()),
        toCloud - 1)
        << "it is carried towards the capital cloud";
    EXPECT_EQ(Letters(*g).size(), 5u) << "the copy is no game letter";

    RopeABC_Alphabet* letter = Letters(*g).front();
    DragTo(letter->transform().position(), {0, -4.5f, 0});
    EXPECT_FALSE(hands->GetHand(g->InstructionKey).MObject);
}

}  // namespace
