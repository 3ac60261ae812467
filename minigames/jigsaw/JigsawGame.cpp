// The jigsaw-car game's templates: one jigsaw per letter, built from the
// jigsaw table and the words table, and the game template with the road,
// the green dinosaur's car and its four animation states.
//
// Layout (world units, the camera sees x -12.8..12.8, y -7.2..7.2): the
// pieces come down into a row at y 4 from above the screen; the letter's
// slot lies left of centre and the picture's right of it, both around
// y -0.8; the car waits on the road at the bottom left (x -8).
#include "minigames/jigsaw/JigsawGame.h"
#include "minigames/shared/look/FlatTiles.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "common/DragDropHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Emoji.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/jigsaw/JigsawTable.h"
#include "minigames/shared/look/PiecePictures.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

engine::Ref<GameObject> g_game;
// The table, and the jigsaw of the letter played last.
std::vector<JigsawEntry> g_entries;
engine::Ref<GameObject> g_jigsaw;

// Screen pixels per world unit at 1280 x 720: pictures are made at that
// density so that they are drawn one texture pixel per screen pixel.
constexpr float PixelsPerUnit = 50;
// Glyph size of the letter (pixels per em) and the picture's larger side.
constexpr int LetterPixels = 330;
constexpr int PicturePixels = 230;

constexpr engine::Vector2 LetterCentre{-1.6f, -0.8f};
constexpr engine::Vector2 PictureCentre{6.2f, -0.8f};
constexpr float StartY = 10;  // above the screen
constexpr float RowX[4] = {-7.5f, -2.5f, 2.5f, 7.5f};
constexpr float CarStartX = -17;
constexpr float CarY = -4.9f;

// Drawing orders on the default layer.
constexpr int BackgroundOrder = -20;
constexpr int DottedOrder = 2;
constexpr int SlotOrder = 3;
constexpr int FinishedOrder = 15;

// A polygon collider along the outline of the sprite's drawn pixels.
void AddOutlineCollider(GameObject& object, const engine::Sprite& sprite) {
    object.AddComponent<engine::PolygonCollider2D>().SetPathsFromSprite(sprite);
}

// The texture trimmed to its drawn pixels plus a margin (so that the
// picture's centre is the centre of what is drawn).
std::shared_ptr<engine::Texture2D> Trimmed(const engine::Texture2D& t, int margin) {
    const engine::Rect box = pieces::DrawnBox(t);
    const int w = static_cast<int>(box.width) + 2 * margin;
    const int h = static_cast<int>(box.height) + 2 * margin;
    auto out = engine::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out->SetPixel32(x, y,
                            t.GetPixel32(x + static_cast<int>(box.x) - margin,
                                         y + static_cast<int>(box.y) - margin));
    return out;
}

// Strong colours that stand out on the sky-blue background, one per letter in turn.
engine::Color LetterColour(char letter) {
    static const engine::Color palette[] = {
        engine::Color::FromBytes(230, 57, 70),  engine::Color::FromBytes(240, 120, 20),
        engine::Color::FromBytes(214, 51, 132), engine::Color::FromBytes(123, 63, 190),
        engine::Color::FromBytes(40, 150, 60),  engine::Color::FromBytes(30, 90, 200),
        engine::Color::FromBytes(0, 130, 130),  engine::Color::FromBytes(190, 80, 30),
    };
    return palette[(letter - 'A') % 8];
}

engine::Color Darken(engine::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// One side of the jigsaw: a picture cut in two, its slots, dotted outline
// and finished picture, placed around centre.
struct Side {
    std::shared_ptr<engine::Texture2D> picture;
    pieces::Cut cut;
    engine::Vector2 centre;
    PieceRole roles[2];
};

GameObject& BuildJigsaw(const JigsawEntry& entry) {
    GameObject& root = GameObject::CreateTemplate(std::string("Jigsaw_") + entry.letter);
    GameObject& originals = GameObject::Create("OriginalParts", &root.transform());
    GameObject& faded = GameObject::Create("FadedParts", &root.transform());
    GameObject& dotted = GameObject::Create("DottedImages", &root.transform());
    GameObject& finals = GameObject::Create("FinalImages", &root.transform());

    const engine::Color colour = LetterColour(entry.letter);
    std::shared_ptr<engine::Texture2D> letter;
    if (auto font = engine::Font::Default(engine::FontStyle::Bold)) {
        auto coverage = font->Render(std::string(1, entry.letter), LetterPixels);
        if (coverage)
            letter = pieces::Colourise(*Trimmed(*coverage, 4), colour, Darken(colour, 0.6f));
    }
    std::shared_ptr<engine::Texture2D> picture = engine::Emoji::Render(entry.emoji, PicturePixels);
    if (!letter || !picture) {
        engine::Debug::LogError(std::string("Jigsaw ") + entry.letter +
                                ": the letter or the picture could not be drawn");
    }

    const Side sides[2] = {
        {letter, entry.letterCut, LetterCentre, {PieceRole::Upper, PieceRole::Lower}},
        {picture, entry.objectCut, PictureCentre, {PieceRole::First, PieceRole::Second}},
    };
    std::map<PieceRole, GameObject*> pieceOf;
    const engine::Color outline = engine::Color::FromBytes(70, 80, 130);
    for (const Side& side : sides) {
        if (!side.picture) continue;
        const auto cut = pieces::CutInTwo(*side.picture, side.cut, PixelsPerUnit);
        for (int k = 0; k < 2; ++k) {
            const std::string name = PieceName(entry, side.roles[k]);
            const Vector3 home{side.centre.x + cut[k].offset.x, side.centre.y + cut[k].offset.y, 0};

            GameObject& slot = GameObject::Create(name, &faded.transform());
            slot.transform().SetLocalPosition(home);
            Picture(slot, cut[k].sprite, SlotOrder);
            AddOutlineCollider(slot, *cut[k].sprite);

            GameObject& piece = GameObject::Create(name, &originals.transform());
            Picture(piece, cut[k].sprite, JigsawPuzzleScript::RestOrder);
            AddOutlineCollider(piece, *cut[k].sprite);
            piece.AddComponent<DragDropHandler>();
            const float s = JigsawPuzzleScript::RestScale;
            piece.transform().SetLocalScale({s, s, s});
            pieceOf[side.roles[k]] = &piece;
        }
        GameObject& outlinePicture = GameObject::Create(
            side.roles[0] == PieceRole::Upper ? "AlphabetOutline" : "ObjectOutline",
            &dotted.transform());
        outlinePicture.transform().SetLocalPosition({side.centre.x, side.centre.y, 0});
        Picture(outlinePicture, pieces::DottedOutline(*side.picture, outline, PixelsPerUnit),
                DottedOrder);

        GameObject& finished = GameObject::Create(
            side.roles[0] == PieceRole::Upper ? "Alphabet" : entry.word, &finals.transform());
        finished.transform().SetLocalPosition({side.centre.x, side.centre.y, 0});
        Picture(finished, pieces::Whole(side.picture, PixelsPerUnit), FinishedOrder);
    }

    // The pieces wait above the screen in the order they come down, each
    // over its place in the row.
    for (int k = 0; k < 4; ++k) {
        auto it = pieceOf.find(entry.order[static_cast<size_t>(k)]);
        if (it == pieceOf.end()) continue;
        it->second->transform().SetSiblingIndex(k);
        it->second->transform().SetLocalPosition({RowX[k], StartY, 0});
    }
    return root;
}

// The four states of the car: idle bobbing, a happy hop, bumps while
// driving, a wrong shake. Happy and wrong return to idle at their end.
std::shared_ptr<const engine::AnimatorController> CarController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Pimbo_Dino_Green_Car";
    engine::AnimationState idle{JigsawPuzzleScript::idleAnim, 1.6f, true};
    idle.scale = {{0, {1, 1, 1}}, {0.8f, {1.0f, 1.04f, 1}}, {1.6f, {1, 1, 1}}};
    engine::AnimationState happy{JigsawPuzzleScript::happyAnim, 0.8f, false};
    happy.position = {
        {0, {}}, {0.2f, {0, 0.7f, 0}}, {0.4f, {}}, {0.55f, {0, 0.35f, 0}}, {0.7f, {}}};
    happy.rotation = {{0, 0}, {0.2f, 6}, {0.4f, 0}, {0.55f, -4}, {0.7f, 0}};
    engine::AnimationState moving{JigsawPuzzleScript::movingAnim, 0.36f, true};
    moving.position = {{0, {}}, {0.12f, {0, 0.12f, 0}}, {0.24f, {}}, {0.36f, {}}};
    moving.rotation = {{0, 0}, {0.12f, 1.5f}, {0.24f, 0}, {0.36f, 0}};
    engine::AnimationState wrong{JigsawPuzzleScript::wrongAnim, 0.9f, false};
    wrong.rotation = {{0, 0},    {0.15f, -7}, {0.3f, 7}, {0.45f, -6},
                      {0.6f, 5}, {0.75f, -2}, {0.9f, 0}};
    c->states = {idle, happy, moving, wrong};
    c->defaultState = JigsawPuzzleScript::movingAnim;  // it drives in
    c->transitions = {
        {JigsawPuzzleScript::happyAnim, JigsawPuzzleScript::idleAnim, "", "", true, true},
        {JigsawPuzzleScript::wrongAnim, JigsawPuzzleScript::idleAnim, "", "", true, true},
    };
    return c;
}

// The road along the bottom of the screen, on grass that reaches the sides of
// a 20:9 view (x ±16) and the bottom of a 4:3 one (y -9.6).
void BuildRoad(GameObject& parent) {
    GameObject& road = GameObject::Create("Road", &parent.transform());
    AddFlatTiles(road, "Grass", {0, -7.7f, 0}, {36, 4.4f}, engine::Color::FromBytes(120, 200, 90),
                 "Default", BackgroundOrder);
    AddFlatTiles(road, "Asphalt", {0, -6.0f, 0}, {36, 0.8f}, engine::Color::FromBytes(95, 100, 115),
                 "Default", BackgroundOrder + 1);
    for (int i = 0; i < 11; ++i) {
        GameObject& dash = GameObject::Create("Dash", &road.transform());
        dash.transform().SetLocalPosition({-15 + 3.0f * i, -6.0f, 0});
        Picture(dash,
                engine::Sprite::RoundedRect(60, 10, 5, engine::Color::FromBytes(250, 250, 240)),
                BackgroundOrder + 2);
    }
}

// The car with the green dinosaur at the wheel. The animator sits on a
// child so that its offsets add to the car's drive along x.
GameObject& BuildCar(GameObject& parent, engine::Ref<engine::Animator>& animator) {
    GameObject& car = GameObject::Create("Car", &parent.transform());
    car.transform().SetLocalPosition({CarStartX, CarY, 0});
    GameObject& rig = GameObject::Create("Pimbo_Dino_Green_Car", &car.transform());
    GameObject& dino = GameObject::Create("Dino", &rig.transform());
    dino.transform().SetLocalPosition({0.3f, 0.75f, 0});
    auto& dinoSprite = Picture(dino, engine::Sprite::FromEmoji("\xF0\x9F\xA6\x96", 150), 8);
    dinoSprite.SetFlipX(true);
    GameObject& body = GameObject::Create("Body", &rig.transform());
    auto& bodySprite = Picture(body, engine::Sprite::FromEmoji("\xF0\x9F\x9A\x97", 220), 9);
    bodySprite.SetFlipX(true);
    animator = &rig.AddComponent<engine::Animator>(CarController());
    return car;
}

}  // namespace

engine::TemplateBuild JigsawGameTemplate() {
    if (g_game) co_return g_game.get();
    std::vector<JigsawEntry> table;
    try {
        table = LoadJigsawTable();
    } catch (const DataTableError& e) {
        engine::Debug::LogError(std::string("Jigsaw car: ") + e.what());
        co_return nullptr;
    }
    GameObject& root = GameObject::CreateTemplate("JigsawCar");
    DecodeClipsAhead(root,
                     {"car_enter", "car_exit", "jigsaw_clickanddrop", "try_again", "victory_1"});
    auto& script = root.AddComponent<JigsawPuzzleScript>();
    BuildRoad(root);
    co_await engine::BuildPiece{};
    script.car = &BuildCar(root, script.carAnim);
    script.spawnStar = &StarTemplate();
    // One letter's jigsaw exists at a time: made when the letter is played,
    // destroyed when another letter's is made (instances live on unharmed).
    g_entries = std::move(table);
    g_jigsaw = {};
    script.jigsawTemplate = [](char capital) -> const GameObject* {
        if (g_jigsaw && g_jigsaw->name() == std::string("Jigsaw_") + capital) return g_jigsaw.get();
        const auto it =
            std::find_if(g_entries.begin(), g_entries.end(),
                         [capital](const JigsawEntry& e) { return e.letter == capital; });
        if (it == g_entries.end()) return nullptr;
        if (g_jigsaw) engine::DestroyImmediate(g_jigsaw.get());
        g_jigsaw = &BuildJigsaw(*it);
        return g_jigsaw.get();
    };
    g_game = &root;
    co_return &root;
}

}  // namespace content
