// The boat picture game on the game screen as content builds it (the object
// slots pick among the object games; these tests keep the boat game):
// played to the end by its bot on several letters, hand-made drops for the
// spot rules, and a game left midway that must not spoil the next one.
#include <gtest/gtest.h>

#include <cctype>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "flow/SoundLoader.h"
#include "minigames/boat/BoatBot.h"
#include "minigames/boat/BoatGame_Boat.h"
#include "minigames/boat/BoatGame_CorrectImage.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/boat/BoatGame_ImageOrder.h"
#include "minigames/boat/BoatGame_OtherImage.h"
#include "minigames/boat/BoatGame_PlayerAnimation.h"

using namespace engine;
using boat::BoatGame_CorrectImage;
using boat::BoatGame_GameManager;

namespace {

class BoatTest : public drag_games::DragGameTest {
protected:
    // Opens the slot on the letter and runs until every picture is draggable.
    BoatGame_GameManager* Open(const std::string& letter, const std::string& templateName) {
        BoatGame_GameManager* g = OpenGameOf<BoatGame_GameManager>(letter, templateName);
        if (!g) return nullptr;
        EXPECT_TRUE(RunUntil([&] { return Correct(*g).size() == 2 && Draggable(*g); }, 6.0f));
        RunFor(0.25f);  // the drawing order follows the drags 0.2 s later
        return g;
    }
    static std::vector<GameObject*> Pictures(BoatGame_GameManager& g, bool correct) {
        std::vector<GameObject*> out;
        if (!g.spawnedImage) return out;
        for (Transform* c : g.spawnedImage->transform().children()) {
            GameObject& p = c->gameObject();
            auto* image = p.GetComponent<BoatGame_CorrectImage>();
            if (correct ? image && image->enabled()
                        : p.GetComponent<boat::BoatGame_OtherImage>() != nullptr)
                out.push_back(&p);
        }
        return out;
    }
    static std::vector<GameObject*> Correct(BoatGame_GameManager& g) { return Pictures(g, true); }
    static std::vector<GameObject*> Others(BoatGame_GameManager& g) { return Pictures(g, false); }
    static bool Draggable(BoatGame_GameManager& g) {
        for (bool c : {true, false})
            for (GameObject* p : Pictures(g, c))
                if (!p->GetComponent<DragDropHandler>()) return false;
        return true;
    }
    static std::vector<BoatGame_CorrectImage*> OnBoat(BoatGame_GameManager& g) {
        std::vector<BoatGame_CorrectImage*> out;
        if (g.boat)
            for (Transform* c : g.boat->transform().children())
                if (auto* image = c->gameObject().GetComponent<BoatGame_CorrectImage>())
                    out.push_back(image);
        return out;
    }
    static std::string MascotState(BoatGame_GameManager& g) {
        auto* mascot = g.gameObject().GetComponentInChildren<boat::BoatGame_PlayerAnimation>();
        return mascot->animator->currentStateName();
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

class BoatPlay : public BoatTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(BoatPlay, TheBotLoadsBothPicturesAndTheBoatSailsOff) {
    const PlayCase c = GetParam();
    BoatGame_GameManager* g = Open(c.letter, c.templateName);
    ASSERT_NE(g, nullptr);
    const Ref<BoatGame_GameManager> game(*g);
    const Ref<GameObject> slot(*GameScreenHandler::Instance()->currentGamePrefab());
    const char upper = static_cast<char>(std::toupper(c.letter[0]));

    // The boat shows the letter as the slot gives it and has sailed to x 0;
    // the set is the capital's, the hand carries a correct picture's copy.
    ASSERT_TRUE(g->boat);
    EXPECT_EQ(g->boat->name(), "Boat");
    EXPECT_EQ(g->boat->GetComponent<boat::BoatGame_Boat>()->boatText->text(),
              std::string(1, c.letter[0]));
    EXPECT_NEAR(g->boat->transform().position().x, 0, 1e-3f);
    EXPECT_EQ(g->spawnedImage->name().rfind(std::string("BoatPictures_") + upper, 0), 0u);
    EXPECT_EQ(Others(*g).size(), 2u);
    ASSERT_GE(g->InstructionKey, 0);
    EXPECT_TRUE(HandInstruction::Instance()->GetHand(g->InstructionKey).MObject);
    for (GameObject* p : Correct(*g)) EXPECT_NEAR(p->transform().position().y, 1.9f, 1e-3f);

    autoplay::BoatBot* bot = new autoplay::BoatBot(*g, autoplay::BotOptions{c.wrongMoves});
    bots->bot.reset(bot);
    ASSERT_TRUE(RunUntil([&] { return game->completionsStarted() == 1; }, 30.0f))
        << "last: " << bot->lastAction();
    const float victoryAt = Time::time();
    EXPECT_EQ(g->wrongDrops(), c.wrongMoves);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(effects->Count("boat_drop"), 2);
    EXPECT_EQ(effects->Count("click"), 2 + c.wrongMoves);
    EXPECT_EQ(effects->Count("victory_2"), 1);
    for (int id : {1, 2})
        EXPECT_EQ(effects->Count(SoundLoader::Instance()->GetObjectClip(upper, id)->name()), 1)
            << "object name " << id;
    EXPECT_FALSE(HandInstruction::Instance()->GetHand(g->InstructionKey).MObject);

    // Both pictures ride the boat at the two spots, undraggable; the class-wide state is clear.
    const std::vector<BoatGame_CorrectImage*> cargo = OnBoat(*g);
    ASSERT_EQ(cargo.size(), 2u);
    std::vector<float> xs;
    for (BoatGame_CorrectImage* image : cargo) {
        EXPECT_TRUE(image->isRightPos);
        EXPECT_FALSE(image->gameObject().GetComponent<DragDropHandler>());
        EXPECT_NEAR(image->transform().position().y, g->SpotPosition(0).y, 1e-3f);
        xs.push_back(image->transform().position().x);
    }
    EXPECT_NEAR(std::abs(xs[0] - xs[1]), Vector3::Distance(g->SpotPosition(0), g->SpotPosition(1)),
                1e-3f);
    EXPECT_EQ(BoatGame_CorrectImage::placedPieceCount, 0);
    EXPECT_FALSE(BoatGame_CorrectImage::pos1Fill || BoatGame_CorrectImage::pos2Fill);

    // The others fade and the boat sails off with its cargo; the next slot loads.
    RunFor(2.0f);
    for (GameObject* p : Others(*g))
        EXPECT_NEAR(p->GetComponent<SpriteRenderer>()->color().a, 0, 1e-3f);
    EXPECT_LT(cargo[0]->transform().position().x, xs[0] - 1);
    ExpectOneHandOver(victoryAt);
    EXPECT_FALSE(slot);
}

INSTANTIATE_TEST_SUITE_P(Letters, BoatPlay,
                         testing::Values(PlayCase{"A", "UpperObjectGame_0", 0},
                                         PlayCase{"b", "LowerObjectGame_0", 1},
                                         PlayCase{"d", "LowerObjectGame_0", 0},
                                         PlayCase{"M", "UpperObjectGame_0", 2},
                                         PlayCase{"z", "LowerObjectGame_0", 1}),
                         [](const auto& info) { return std::string(info.param.letter); });

// The bot owes a wrong move but no other picture is in reach (a monkey or a
// child may leave them anywhere): it drops a right picture away from the
// boat instead of waiting for one.
TEST_F(BoatTest, TheBotMakesItsWrongMoveWithWhatIsInReach) {
    BoatGame_GameManager* g = Open("K", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    const Ref<BoatGame_GameManager> game(*g);
    for (GameObject* p : Others(*g)) p->transform().SetPosition({0, -30, 0});
    bots->bot = std::make_unique<autoplay::BoatBot>(*g, autoplay::BotOptions{1});
    ASSERT_TRUE(RunUntil([&] { return game->completionsStarted() == 1; }, 30.0f))
        << "last: " << bots->bot->lastAction();
    EXPECT_EQ(g->wrongDrops(), 1);
    EXPECT_EQ(effects->Count("try_again"), 1);
}

TEST_F(BoatTest, TheHandComesAtFourSecondsAndThePicturesDragAtFourAndAHalf) {
    BoatGame_GameManager* g = OpenGameOf<BoatGame_GameManager>("P", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    const float start = Time::time() - Time::deltaTime();  // its first frame has run
    ASSERT_TRUE(RunUntil([&] { return g->picturesShown(); }, 5.0f));
    EXPECT_NEAR(Time::time() - start, 4.0f, 0.05f);
    EXPECT_FALSE(Draggable(*g));
    ASSERT_TRUE(RunUntil([&] { return Draggable(*g); }, 1.0f));
    EXPECT_NEAR(Time::time() - start, 4.5f, 0.05f);
    EXPECT_NEAR(g->spawnedImage->transform().position().y, 10.9f, 1e-3f);
}

TEST_F(BoatTest, SpotRulesWrongDropsAndDrawingOrder) {
    BoatGame_GameManager* g = Open("K", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    const Vector3 spot0 = g->SpotPosition(0), spot1 = g->SpotPosition(1);
    const int hand = g->InstructionKey;

    // An other picture: wrong, the hand stays, the mascot droops, home at scale 2 after 0.8 s.
    GameObject* other = Others(*g).front();
    const Vector3 otherHome = other->transform().position();
    const int order = boat::BoatGame_ImageOrder::order;
    DragTo(otherHome, spot0);
    EXPECT_EQ(other->GetComponent<SpriteRenderer>()->sortingOrder(), order);
    EXPECT_TRUE(HandInstruction::Instance()->GetHand(hand).MObject);
    EXPECT_EQ(MascotState(*g), boat::BoatGame_PlayerAnimation::WrongState);
    EXPECT_EQ(g->wrongDrops(), 1);
    RunFor(0.85f);
    EXPECT_NEAR(Vector3::Distance(other->transform().position(), otherHome), 0, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform().localScale().x, 2);

    // Released within 2.2 of both spots: spot 0 wins while free; the hand goes.
    GameObject* first = Correct(*g)[0];
    GameObject* second = Correct(*g)[1];
    const Vector3 between = (spot0 + spot1) * 0.5f;
    DragTo(first->transform().position(), between);
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->sortingOrder(), order + 1);
    EXPECT_FALSE(HandInstruction::Instance()->GetHand(hand).MObject);
    EXPECT_NEAR(Vector3::Distance(first->transform().position(), spot0), 0, 1e-3f);
    EXPECT_TRUE(BoatGame_CorrectImage::pos1Fill);
    EXPECT_EQ(&first->transform().parent()->gameObject(), g->boat.get());
    Step();
    EXPECT_EQ(MascotState(*g), boat::BoatGame_PlayerAnimation::DancingState);

    // The placed picture no longer drags; a correct one dropped on the taken
    // spot (far from the free one) is wrong and goes home.
    const Vector3 secondHome = second->transform().position();
    DragTo(spot0 + Vector3{-1.5f, 0, 0}, spot0 + Vector3{-1.5f, 1.5f, 0});
    EXPECT_NEAR(Vector3::Distance(first->transform().position(), spot0), 0, 1e-3f);
    DragTo(secondHome, spot0 + Vector3{-0.5f, 0, 0});
    EXPECT_EQ(g->wrongDrops(), 2);
    EXPECT_EQ(BoatGame_CorrectImage::placedPieceCount, 1);
    RunFor(0.85f);
    EXPECT_NEAR(Vector3::Distance(second->transform().position(), secondHome), 0, 1e-3f);
    EXPECT_FLOAT_EQ(second->transform().localScale().x, 2);

    DragTo(secondHome, spot1);
    EXPECT_EQ(OnBoat(*g).size(), 2u);
    EXPECT_EQ(g->completionsStarted(), 0) << "the ending waits 2 s";
    ASSERT_TRUE(RunUntil([&] { return g->completionsStarted() == 1; }, 2.1f));
}

TEST_F(BoatTest, AGameLeftMidwayDoesNotSpoilTheNext) {
    BoatGame_GameManager* g = Open("C", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    DragTo(Correct(*g)[0]->transform().position(), g->SpotPosition(0));
    ASSERT_EQ(BoatGame_CorrectImage::placedPieceCount, 1);
    ASSERT_TRUE(BoatGame_CorrectImage::pos1Fill);

    // The child leaves (the game's objects go); the next boat game needs both pictures again.
    const Ref<BoatGame_GameManager> left(*g);
    Destroy(GameScreenHandler::Instance()->currentGamePrefab());
    ASSERT_TRUE(RunUntil([&] { return !left; }, 1.0f));
    g = Open("D", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(BoatGame_CorrectImage::placedPieceCount, 0);
    EXPECT_FALSE(BoatGame_CorrectImage::pos1Fill || BoatGame_CorrectImage::pos2Fill);
    DragTo(Correct(*g)[0]->transform().position(), g->SpotPosition(0));
    EXPECT_EQ(OnBoat(*g).size(), 1u) << "spot 0 was free";
    RunFor(2.5f);
    EXPECT_EQ(g->completionsStarted(), 0) << "one picture does not end the game";
    const Ref<BoatGame_GameManager> game(*g);
    bots->bot = std::make_unique<autoplay::BoatBot>(*g, autoplay::BotOptions{});
    ASSERT_TRUE(RunUntil([&] { return game->completionsStarted() == 1; }, 10.0f));
    EXPECT_EQ(OnBoat(*g).size(), 2u);
}

// A letter's picture set is made only when it is played and only one
// exists at a time; a game still open keeps its pictures when another
// letter's set replaces its template.
TEST_F(BoatTest, OneLetterTemplateExistsAtATimeAndItsInstancesOutliveIt) {
    BoatGame_GameManager* g = Open("c", "LowerObjectGame_0");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->images.empty());
    ASSERT_TRUE(g->imageTemplate);
    const GameObject* c = g->imageTemplate('C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "BoatPictures_C");
    EXPECT_EQ(g->imageTemplate('C'), c);  // made once
    const Ref<GameObject> cTemplate(const_cast<GameObject*>(c));

    const GameObject* d = g->imageTemplate('D');
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name(), "BoatPictures_D");
    EXPECT_FALSE(cTemplate);
    ASSERT_TRUE(g->spawnedImage);
    ASSERT_EQ(g->spawnedImage->transform().childCount(), 4);
    for (int k = 0; k < 4; ++k) {
        const auto* picture =
            g->spawnedImage->transform().GetChild(k).gameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(picture->sprite(), nullptr);
        EXPECT_GT(picture->sprite()->texture()->width(), 1);
    }
    RunFor(0.5f);  // the open game plays on
    EXPECT_TRUE(g->spawnedImage);
    EXPECT_EQ(g->imageTemplate('?'), nullptr);
}

}  // namespace

namespace {

// One owner for each picture's motion: a picture grabbed again while it
// shakes after a wrong drop follows the finger, and its return never pulls
// it back afterwards (for a correct picture that lands on the boat in the
// meantime, nor for an other picture held by the finger).
TEST_F(BoatTest, AGrabDuringTheReturnTakesThePictureBack) {
    BoatGame_GameManager* g = Open("K", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    const Vector3 spot0 = g->SpotPosition(0);

    GameObject* picture = Correct(*g)[0];
    const Vector3 home = picture->transform().position();
    const Vector3 away{-9, -3, 0};  // far from both spots: wrong
    ASSERT_GT(Vector3::Distance(away, spot0), 3);
    ASSERT_GT(Vector3::Distance(away, g->SpotPosition(1)), 3);
    DragTo(home, away);
    ASSERT_EQ(g->wrongDrops(), 1);
    RunFor(0.3f);  // mid-shake
    DragTo(picture->transform().position(), spot0);
    EXPECT_EQ(g->wrongDrops(), 1) << "judged where the finger let go";
    EXPECT_EQ(OnBoat(*g).size(), 1u);
    RunFor(1.0f);  // past the old return's 0.8 s
    EXPECT_NEAR(Vector3::Distance(picture->transform().position(), spot0), 0, 1e-3f);
    EXPECT_FLOAT_EQ(picture->transform().localScale().x, 1);
    EXPECT_EQ(&picture->transform().parent()->gameObject(), g->boat.get());

    GameObject* other = Others(*g).front();
    const Vector3 otherHome = other->transform().position();
    DragTo(otherHome, away);
    RunFor(0.3f);
    const Vector3 held{4, -1, 0};
    finger->Press(other->transform().position());
    RunFor(0.15f);  // a drag now
    finger->MoveTo(held);
    RunFor(0.8f);
    finger->MoveTo(held);
    EXPECT_NEAR(Vector3::Distance(other->transform().position(), held), 0, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform().localScale().x, 1);
    finger->Release();
    RunFor(0.85f);
    EXPECT_NEAR(Vector3::Distance(other->transform().position(), otherHome), 0, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform().localScale().x, 2);
}

// The hand does not carry its copy onto the boat while a finger holds an
// other picture (which does not hide it); it starts over at the release.
TEST_F(BoatTest, TheHandStopsWhileAFingerHoldsAPicture) {
    BoatGame_GameManager* g = Open("S", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    HandInstruction* hands = HandInstruction::Instance();
    const int key = g->InstructionKey;
    GameObject* hand = hands->GetHand(key).MObject.get();
    ASSERT_NE(hand, nullptr);

    GameObject* other = Others(*g).front();
    finger->Press(other->transform().position());
    RunFor(0.2f);
    EXPECT_TRUE(hands->isPaused(key));
    EXPECT_FALSE(hand->activeInHierarchy()) << "no copy moves beside the held picture";
    finger->MoveTo({2, -2, 0});
    RunFor(1.5f);
    EXPECT_FALSE(hand->activeInHierarchy());
    finger->Release();
    Step();
    EXPECT_FALSE(hands->isPaused(key));
    ASSERT_TRUE(hands->GetHand(key).MObject);
    EXPECT_TRUE(hand->activeInHierarchy());
    const Vector3 at = hand->transform().position();
    RunFor(1.5f);
    EXPECT_GT(Vector3::Distance(hand->transform().position(), at), 0.5f) << "it moves again";

    // A correct picture grabbed hides it for good, as before.
    finger->Press(Correct(*g)[0]->transform().position());
    RunFor(0.2f);
    finger->Release();
    Step();
    EXPECT_FALSE(hands->GetHand(key).MObject);
}

}  // namespace
