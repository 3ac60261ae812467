#include "content/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BezierPath.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/RopeBuilder.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Layers of the showcase's physics: the rope and its letter pass through
// the falling balls (the collision matrix keeps them apart).
constexpr int BallLayer = 0;
constexpr int RopeLayer = 8;

// Moves its object along a path at a steady speed, turned along it, and
// starts again at the beginning when it reaches the end.
class PathFollower final : public engine::ComponentOf<PathFollower> {
public:
    void Update() override {
        _distance += speed * engine::Time::deltaTime();
        Vector2 p = path.GetPointAtDistance(_distance, engine::EndOfPath::Loop);
        transform().SetPosition({p.x, p.y, transform().position().z});
        transform().SetEulerAngles(
            {0, 0, path.GetRotationAtDistance(_distance, engine::EndOfPath::Loop)});
    }
    engine::BezierPath path;
    float speed = 2;  // world units per second

private:
    float _distance = 0;
};

// An arrow pointing along +x: a shaft and a head, white, soft-edged.
std::shared_ptr<engine::Sprite> ArrowSprite() {
    constexpr int W = 72, H = 44;
    auto tex = engine::Texture2D::Create(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f - H / 2.0f;
            // Distance inside the shape (positive inside), for a one-pixel soft edge.
            float shaft = std::min({fx - 2, 40 - fx, 7 - std::fabs(fy)});
            float head = std::min(fx - 36, (W - 2 - fx) * 0.6f - std::fabs(fy) * 0.8f);
            float inside = std::clamp(std::max(shaft, head) + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, inside));
        }
    return engine::Sprite::Create(tex);
}

GameObject& Picture(const std::string& name, std::shared_ptr<engine::Sprite> sprite, Vector3 at,
                    int order) {
    GameObject& go = GameObject::Create(name);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingOrder(order);
    go.transform().SetPosition(at);
    return go;
}

// A mascot whose animator sways its child "Body" (a track by child path)
// while a tween walks the root to and fro: each drives only its own part.
void BuildMascot() {
    GameObject& mascot = GameObject::Create("Mascot");
    mascot.transform().SetPosition({3.5f, -3.6f, 0});
    GameObject& body = Picture("Body", engine::Sprite::FromEmoji("🦕", 220), {3.5f, -3.6f, 0}, 3);
    body.transform().SetParent(&mascot.transform());
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimationState sway{"Sway", 1.6f, true};
    engine::AnimationTrack bodyTrack{"Body"};
    bodyTrack.rotation = {{0, 0}, {0.4f, 8}, {1.2f, -8}, {1.6f, 0}};
    bodyTrack.position = {{0, {0, 0, 0}}, {0.8f, {0, 0.25f, 0}}, {1.6f, {0, 0, 0}}};
    sway.tracks = {bodyTrack};
    controller->states = {sway};
    mascot.AddComponent<engine::Animator>(controller);
    engine::Tweens::MoveX(mascot.transform(), 1.5f, 2.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// The world half: a floor, balls that fall on it, a label, a mascot and a
// star that runs a tween sequence.
void BuildWorld() {
    GameObject& floor =
        Picture("Floor", engine::Sprite::RoundedRect(1800, 60, 30, Color::FromBytes(110, 200, 90)),
                {-3.5f, -5.5f, 0}, 1);
    floor.AddComponent<engine::BoxCollider2D>().SetSize({18, 0.6f});

    const char* balls[] = {"⚽", "🏀", "🎾", "🍎", "🍊", "🍉"};
    for (int i = 0; i < 6; ++i) {
        GameObject& ball = Picture(
            std::string("Ball") + std::to_string(i), engine::Sprite::FromEmoji(balls[i], 100),
            {-10.5f + 1.4f * static_cast<float>(i), 3.0f + 0.9f * static_cast<float>(i % 3), 0}, 2);
        ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.48f);
        auto& body = ball.AddComponent<engine::Rigidbody2D>();
        body.SetAngularVelocity(static_cast<float>(60 * (i % 2 ? 1 : -1)));
    }

    GameObject& title = GameObject::Create("Title");
    auto& label = title.AddComponent<engine::TextMesh>();
    label.SetText("Engine demo");
    label.SetFontSize(110);
    label.SetColor(Color::FromBytes(60, 60, 140));
    title.transform().SetPosition({-3.5f, 5.8f, 0});

    BuildMascot();
    GameObject& star = Picture("Star", engine::Sprite::FromEmoji("⭐", 120), {-9, 1.5f, 0}, 4);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::MoveX(star.transform(), 2, 1.2f).SetEase(engine::Ease::InOutSine));
    s.Join(engine::Tweens::LocalRotateZ(star.transform(), 360, 1.2f));
    s.Append(engine::Tweens::PunchScale(star.transform(), {0.4f, 0.4f, 0}, 0.5f, 3, 1));
    s.Append(engine::Tweens::MoveX(star.transform(), -9, 1.2f).SetEase(engine::Ease::InOutSine));
    s.SetLoops(-1);
}

// A letter stroke half filled: the letter's own pixels mask a scribble of
// colour, so the colour stays inside the letter as a child's finger paints it.
void BuildMaskedStroke() {
    const Vector3 at{-1.6f, 0.3f, 0};
    std::shared_ptr<engine::Sprite> letter = engine::Sprite::FromText("S", 400);
    GameObject& guide = Picture("StrokeGuide", letter, at, 1);
    guide.GetComponent<engine::SpriteRenderer>()->SetColor(Color(1, 1, 1, 0.9f));
    GameObject& mask = GameObject::Create("StrokeMask");
    mask.transform().SetPosition(at);
    mask.AddComponent<engine::SpriteMask>(letter);

    GameObject& scratch = GameObject::Create("StrokeScratch");
    scratch.transform().SetPosition(at);
    auto& paint = scratch.AddComponent<engine::LineRenderer>();
    // Back and forth across the lower half of the letter.
    std::vector<Vector3> scribble;
    for (int i = 0; i <= 6; ++i) {
        const float y = -1.6f + 0.27f * static_cast<float>(i);
        scribble.emplace_back(i % 2 ? 1.8f : -1.8f, y, 0);
    }
    paint.SetPositions(std::move(scribble));
    paint.SetWidth(0.5f);
    paint.SetColors(Color::FromBytes(255, 120, 40), Color::FromBytes(240, 60, 120));
    paint.SetCapStyle(engine::LineCap::Round);
    paint.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    paint.SetSortingOrder(2);
}

// A line sagging between two pegs, narrowing towards its free end.
void BuildHangingLine() {
    GameObject& rope = GameObject::Create("Rope");
    auto& line = rope.AddComponent<engine::LineRenderer>();
    std::vector<Vector3> points;
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16;
        points.emplace_back(-12 + 4.5f * t, 6.4f - 1.6f * 4 * t * (1 - t), 0);
    }
    line.SetPositions(std::move(points));
    line.SetWidth(0.22f, 0.14f);
    line.SetColors(Color::FromBytes(150, 95, 45), Color::FromBytes(200, 140, 70));
    line.SetCapStyle(engine::LineCap::Round);
    line.SetSortingOrder(1);
    Picture("PegLeft", engine::Sprite::Circle(40, Color::FromBytes(90, 60, 40)), {-12, 6.4f, 0}, 2);
    Picture("PegRight", engine::Sprite::Circle(40, Color::FromBytes(90, 60, 40)), {-7.5f, 6.4f, 0},
            2);
}

// A concave letter: a "U" whose collider is traced from its picture, so the
// balls dropped over it settle inside its cup.
void BuildConcaveLetter() {
    GameObject& letter =
        Picture("LetterU", engine::Sprite::FromText("U", 300, Color::FromBytes(240, 120, 40)),
                {0, -4.05f, 0}, 2);
    auto& collider = letter.AddComponent<engine::PolygonCollider2D>();
    if (auto* r = letter.GetComponent<engine::SpriteRenderer>(); r && r->sprite())
        collider.SetPathsFromSprite(*r->sprite());
    const char* drops[] = {"🔴", "🟡", "🔵", "🟢"};
    for (int i = 0; i < 4; ++i) {
        GameObject& ball = Picture(std::string("Drop") + std::to_string(i),
                                   engine::Sprite::FromEmoji(drops[i], 40),
                                   {-0.3f + 0.2f * static_cast<float>(i), 0.5f + 0.6f * i, 0}, 3);
        ball.SetLayer(BallLayer);
        ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
        ball.AddComponent<engine::Rigidbody2D>();
    }
}

// A rope of hinged segments hanging from the top of the screen, holding a
// letter by a breakable hinge; the letter was given a push and swings.
void BuildRope() {
    engine::Physics2D::IgnoreLayerCollision(RopeLayer, BallLayer);
    GameObject& letter = Picture(
        "RopeLetter", engine::Sprite::FromText("A", 280, Color::FromBytes(200, 60, 120)), {}, 5);
    letter.SetLayer(RopeLayer);
    auto& collider = letter.AddComponent<engine::PolygonCollider2D>();
    auto* renderer = letter.GetComponent<engine::SpriteRenderer>();
    float top = 0.7f;
    if (renderer && renderer->sprite()) {
        collider.SetPathsFromSprite(*renderer->sprite());
        top = renderer->sprite()->bounds().max.y;
    }
    auto& body = letter.AddComponent<engine::Rigidbody2D>();
    body.SetMass(0.5f);
    engine::RopeSettings rope;
    rope.name = "Rope";
    rope.anchor = {1.5f, 7.2f};
    rope.segmentCount = 12;
    rope.segmentLength = 0.26f;
    rope.segmentWidth = 0.14f;
    rope.layer = RopeLayer;
    rope.load = &body;
    rope.loadAnchor = {0, top - 0.05f};
    rope.breakForce = 80;
    rope.sortingOrder = 4;
    engine::RopeBuilder::Build(rope);
    body.SetVelocity({5, 0});
}

// An arrow running along a smooth Bézier path through four points, turned
// along it, over a dotted trail of the path.
void BuildBezierArrow() {
    engine::BezierPath path = engine::BezierPath::Through(
        {{-10.5f, -2.0f}, {-8.2f, 1.2f}, {-5.6f, -1.6f}, {-3.2f, 1.6f}});
    auto dot = engine::Sprite::Circle(14, Color::FromBytes(255, 255, 255, 170));
    int dots = static_cast<int>(path.length() / 0.35f);
    for (int i = 0; i <= dots; ++i) {
        Vector2 p = path.GetPointAtDistance(path.length() * static_cast<float>(i) / dots);
        Picture("PathDot", dot, {p.x, p.y, 0}, 1);
    }
    GameObject& arrow = Picture("Arrow", ArrowSprite(), {}, 6);
    arrow.transform().SetLocalScale({1.5f, 1.5f, 1});
    arrow.GetComponent<engine::SpriteRenderer>()->SetColor(Color::FromBytes(60, 60, 140));
    auto& follower = arrow.AddComponent<PathFollower>();
    follower.path = path;
    follower.speed = 2.5f;
}

// The interface half: a button that plays a sound, a toggle whose state a
// label shows, and a paged scroll view of letters.
void BuildInterface(engine::Camera& camera) {
    engine::ui::Canvas& canvas = kit::CreateCanvas("Canvas", camera, 10);
    engine::Transform& root = canvas.transform();

    GameObject& sound = GameObject::Create("Sound");
    auto& source = sound.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    std::shared_ptr<engine::AudioClip> pop = engine::AudioClip::LoadFromFile(
        engine::Application::assetsPath() + "/audio/effects/poptheball_pop.ogg");
    if (pop) source.PlayOneShot(pop, 1);

    engine::ui::Button& button =
        kit::CreateButton(root, "SoundButton", Color::FromBytes(255, 170, 60), {1, 1}, {-260, -120},
                          {380, 140}, "", "Pop!", 64);
    engine::Ref<engine::AudioSource> sourceRef(source);
    button.onClick.AddListener(&source, [sourceRef, pop] {
        if (sourceRef && pop) sourceRef->PlayOneShot(pop, 1);
    });

    engine::ui::RectTransform& toggleRect =
        kit::CreateRect(root, "Toggle", {1, 1}, {-260, -300}, {380, 130});
    auto& toggleBack = toggleRect.gameObject().AddComponent<engine::ui::Image>(
        engine::Sprite::RoundedRect(380, 130, 40));
    toggleBack.SetColor(Color::FromBytes(255, 255, 255));
    auto& toggle = toggleRect.gameObject().AddComponent<engine::ui::Toggle>();
    engine::ui::RectTransform& check =
        kit::CreateRect(toggleRect.transform(), "Check", {0, 0.5f}, {70, 0}, {80, 80});
    auto& mark = check.gameObject().AddComponent<engine::ui::Image>(engine::Sprite::Circle(80));
    mark.SetColor(Color::FromBytes(110, 200, 90));
    mark.SetRaycastTarget(false);
    toggle.SetGraphic(&mark);
    GameObject& stateLabel =
        kit::CreateLabel(toggleRect.transform(), "State", "On", 56, Color::FromBytes(60, 60, 140),
                         {0.5f, 0.5f}, {50, 0}, {240, 110});
    engine::Ref<engine::ui::Text> stateText(stateLabel.GetComponent<engine::ui::Text>());
    toggle.onValueChanged.AddListener(&toggle, [stateText](bool on) {
        if (stateText) stateText->SetText(on ? "On" : "Off");
    });

    engine::ui::RectTransform& view =
        kit::CreateRect(root, "ScrollView", {1, 0}, {-260, 190}, {340, 280});
    view.gameObject().AddComponent<engine::ui::Image>().SetColor(Color(1, 1, 1, 0.35f));
    engine::ui::RectTransform& content =
        kit::CreateRect(view.transform(), "Content", {0.5f, 0.5f}, {0, 0}, {240, 240});
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    auto& snap = view.gameObject().AddComponent<engine::ui::ScrollSnap>();
    snap.SetContent(&content);
    snap.SetPanelWidth(340);
    for (int i = 0; i < 5; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        kit::CreateButton(content.transform(), letter, kit::Rainbow(i, 5), {0.5f, 0.5f}, {0, 0},
                          {240, 240}, "", letter, 150);
    }
}

}  // namespace

void BuildDemoScene() {
    GameObject& cameraObject = CreateMainCamera();
    BuildWorld();
    BuildMaskedStroke();
    BuildHangingLine();
    BuildConcaveLetter();
    BuildRope();
    BuildBezierArrow();
    BuildInterface(*cameraObject.GetComponent<engine::Camera>());
}

void RegisterDemoScene() {
    engine::SceneManager::RegisterScene(DemoSceneNumber, "Demo", BuildDemoScene);
}

}  // namespace content
