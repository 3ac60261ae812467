// The pop-the-balls templates: a nozzle at the bottom middle that shoots
// ten bright balls with a letter on each; they fly and bounce around inside
// the screen walls (full bounce, no friction, no drag, no gravity; BallMotion
// keeps them at a speed a child can follow). Two backdrops, picked at random
// by the loader: a sunny park and a party room. A panda watches from the
// lower left corner (behind the balls) and reacts to the taps.
//
//   y -10    the nozzle's hiding place (rises to -4.8, sinks back after the shots)
//   y -4.3   where the balls leave the nozzle
#include <array>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "minigames/balls/BallMotion.h"
#include "minigames/balls/Balls.h"
#include "minigames/balls/BallsGame.h"
#include "minigames/balls/PopTheballs_GameManager.h"
#include "minigames/balls/PopTheballs_Loader.h"
#include "minigames/balls/PopTheballs_Nozzle.h"
#include "minigames/shared/Mascot.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

engine::Ref<engine::GameObject> g_ballsGame;

// The balls are drawn at orders 10 - 12, each shot ball a step of
// OrderStepPerBall higher; the nozzle they come out of lies over all of them.
constexpr int NozzleOrder =
    10 + balls::PopTheballs_Nozzle::OrderStepPerBall * (balls::PopTheballs_Nozzle::BallCount + 1);

const std::array<engine::Color, 3> BallColours{engine::Color::FromBytes(235, 64, 80),
                                               engine::Color::FromBytes(40, 130, 235),
                                               engine::Color::FromBytes(40, 175, 90)};

// A ball one world unit across at scale 1 (the nozzle scales it 1.5 - 2.5):
// the body (collider, tag) -> "Upright" (keeps the label upright) -> "Label".
engine::GameObject& BallTemplate(int i) {
    engine::GameObject& ball = engine::GameObject::CreateTemplate("Ball_" + std::to_string(i));
    // Pictures drawn at 200 pixels and halved, so that they stay sharp when grown.
    engine::GameObject& picture = Child(ball, "Picture");
    picture.transform().SetLocalScale({0.5f, 0.5f, 1});
    Picture(picture, engine::Sprite::Circle(200), "Default", 10,
            BallColours[static_cast<size_t>(i)]);
    engine::GameObject& shine = Child(ball, "Shine", {-0.3f, 0.3f, 0});
    shine.transform().SetLocalScale({0.08f, 0.08f, 1});
    Picture(shine, engine::Sprite::Circle(200), "Default", 11, engine::Color(1, 1, 1, 0.55f));
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetDrag(0);
    body.SetAngularDrag(0);
    body.SetContinuousCollision(true);
    // Contacts have no friction, so nothing real turns a ball: only rounding
    // in the solver does, and the turn it builds up makes every ball a
    // turned picture, which the software renderer draws as triangles at many
    // times the cost of a straight copy. Without turning, the shine stays
    // where the light comes from.
    body.SetFreezeRotation(true);
    auto& collider = ball.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(0.5f);
    collider.SetBounciness(1);
    collider.SetFriction(0);
    ball.AddComponent<balls::BallMotion>();
    engine::GameObject& upright = Child(ball, "Upright");
    upright.AddComponent<balls::Balls>();
    engine::GameObject& labelObject = Child(upright, "Label", {0, 0.06f, 0});
    auto& label = labelObject.AddComponent<engine::TextMesh>();
    label.SetText("");
    label.SetFontSize(80);
    label.SetColor(engine::Color::white());
    label.SetSortingLayerName("Default");
    label.SetSortingOrder(12);
    return ball;
}

engine::GameObject& Nozzle(engine::GameObject& game) {
    engine::GameObject& nozzle = Child(game, "Nozzle", {0, -10.0f, 0});
    Picture(nozzle,
            engine::Sprite::RoundedRect(190, 300, 40, engine::Color::FromBytes(120, 70, 170)),
            "Default", NozzleOrder);
    engine::GameObject& rim = Child(nozzle, "Rim", {0, 1.35f, 0});
    Picture(rim, engine::Sprite::RoundedRect(250, 70, 30, engine::Color::FromBytes(250, 190, 40)),
            "Default", NozzleOrder + 1);
    engine::GameObject& star = Child(nozzle, "Badge", {0, -0.2f, 0});
    Picture(star, engine::Sprite::FromEmoji("\xE2\xAD\x90", 90), "Default", NozzleOrder + 2);
    return nozzle;
}

void Backdrop(engine::GameObject& game, bool party) {
    engine::GameObject& wall = Child(game, "Backdrop");
    // Flat tiles stretched over the view: 33.75 × 21 units cover a 20:9 phone
    // (32 wide) and a 4:3 tablet (19.2 high).
    AddFlatTiles(
        wall, "Fill", {0, 0, 0}, {33.75f, 21},
        party ? engine::Color::FromBytes(250, 225, 245) : engine::Color::FromBytes(200, 235, 255),
        "Background", 0);
    if (party) {
        const std::array<engine::Vector3, 4> spots{
            {{-8.4f, 5.6f, 0}, {11.2f, 5.6f, 0}, {11.4f, -5.8f, 0}, {0, 6.0f, 0}}};
        const std::array<const char*, 4> emoji{"\xF0\x9F\x8E\x88", "\xF0\x9F\x8E\x89",
                                               "\xF0\x9F\x8E\x81", "\xF0\x9F\x8E\x8A"};
        for (size_t k = 0; k < spots.size(); ++k)
            Picture(Child(wall, "Decoration", spots[k]), engine::Sprite::FromEmoji(emoji[k], 150),
                    "Background", 1);
    } else {
        // Top edge at y -5.5, down past the bottom of a 4:3 view.
        AddFlatTiles(wall, "Grass", {0, -7.7f, 0}, {36, 4.4f},
                     engine::Color::FromBytes(120, 205, 95), "Background", 1);
        Picture(Child(wall, "Sun", {10.8f, 5.5f, 0}),
                engine::Sprite::FromEmoji("\xE2\x98\x80\xEF\xB8\x8F", 200), "Background", 2);
        Picture(Child(wall, "Cloud", {-8.2f, 5.4f, 0}),
                engine::Sprite::FromEmoji("\xE2\x98\x81\xEF\xB8\x8F", 200), "Background", 2);
        Picture(Child(wall, "Tree", {11.0f, -5.0f, 0}),
                engine::Sprite::FromEmoji("\xF0\x9F\x8C\xB3", 220), "Background", 2);
    }
}

engine::GameObject& GameVariant(const std::string& name, bool party,
                                const std::vector<engine::Ref<engine::GameObject>>& looks) {
    engine::GameObject& game = engine::GameObject::CreateTemplate(name);
    Backdrop(game, party);
    engine::GameObject& mascot = Child(game, "Mascot", {-10.6f, -5.3f, 0});
    Picture(mascot, engine::Sprite::FromEmoji("\xF0\x9F\x90\xBC", 230), "Background", 3);
    mascot.AddComponent<minigames::Mascot>();
    auto& nozzle = Nozzle(game).AddComponent<balls::PopTheballs_Nozzle>();
    nozzle.ballPrefabs = looks;
    engine::GameObject& manager = Child(game, "GameManager");
    manager.AddComponent<balls::PopTheballs_GameManager>().spawnStar = StarTemplate();
    return game;
}

}  // namespace

engine::TemplateBuild BallsGameTemplate() {
    if (g_ballsGame) co_return g_ballsGame.get();
    std::vector<engine::Ref<engine::GameObject>> looks;
    for (int i = 0; i < 3; ++i) {
        looks.emplace_back(BallTemplate(i));
        co_await engine::BuildPiece{};
    }
    engine::GameObject& root = engine::GameObject::CreateTemplate("PopTheBalls");
    DecodeClipsAhead(root, {"poptheball_instruction", "poptheball_pop", "poptheball_popall",
                            "try_again", "victory_1"});
    auto& loader = root.AddComponent<balls::PopTheballs_Loader>();
    loader.allPrefabs.emplace_back(GameVariant("PopTheBallsPark", false, looks));
    co_await engine::BuildPiece{};
    loader.allPrefabs.emplace_back(GameVariant("PopTheBallsParty", true, looks));
    g_ballsGame = engine::Ref<engine::GameObject>(root);
    co_return &root;
}

}  // namespace content
