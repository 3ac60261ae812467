// The tangram letter game's templates: one per capital, built from the
// tangram table (content/data/tangram.json), and the slot template whose
// TangramLoader instantiates the current letter's one.
//
// Layout (world units, view x -12.8..12.8, y -7.2..7.2): the letter stands
// on a grid of Cell-sized cells, five high, its bottom at y -3.4 and
// centred at x 0.8; the pieces wait below the screen until their batch
// brings them to the three pads along the bottom (x -5, 0, 5 at y -5.7);
// the mascot walks in from the left and stops at x -10.2. Each piece's
// sprite is its shape filled in its colour with a darker rim; its slot
// shows the same sprite once the piece is in. The dotted image is a pale
// fill of the letter with dots along its outline; the finished picture is
// all pieces drawn together.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/DragDropHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Triangulation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteOutline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/shared/DataTable.h"
#include "minigames/shared/look/DinoRig.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"
#include "minigames/tangram/TangramGame.h"
#include "minigames/tangram/TangramLoader.h"
#include "minigames/tangram/TangramScript.h"
#include "minigames/tangram/TangramTable.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

engine::Ref<GameObject> g_slot;
// One letter's tangram exists at a time: made when its letter is played,
// destroyed when another letter's is made (instances live on unharmed).
TangramTable g_table;
engine::Ref<GameObject> g_tangram;

constexpr float Cell = 1.9f;       // world units per grid cell
constexpr int PixelsPerCell = 64;  // texture resolution
constexpr float PixelsPerUnit = PixelsPerCell / Cell;
constexpr float RimPixels = 3.5f;
constexpr int DotMargin = 6;  // pixels around the dotted outline
constexpr float LetterBottom = -3.4f;
constexpr float LetterCentreX = 0.8f;
constexpr Vector3 WaitingPlace{0, -12, 0};  // below the screen
constexpr float CanvasScale = 0.01f;

constexpr int SlotOrder = 10;
const Color SlotRimColour{0.27f, 0.24f, 0.43f, 0.45f};
constexpr int PieceOrder = TangramScript::ReturnedSpriteOrder;
constexpr int LabelOrder = TangramScript::ReturnedCanvasOrder;

// Every shape of the table in a colour of its own (in the table's name
// order), so interchangeable pieces look alike and others differ.
Color ShapeColour(const TangramTable& table, const std::string& shape) {
    static const Color colours[] = {
        Color::FromBytes(240, 90, 90),   Color::FromBytes(255, 170, 50),
        Color::FromBytes(250, 215, 60),  Color::FromBytes(110, 200, 90),
        Color::FromBytes(60, 170, 230),  Color::FromBytes(150, 110, 230),
        Color::FromBytes(240, 110, 190), Color::FromBytes(40, 190, 170),
        Color::FromBytes(255, 130, 90),  Color::FromBytes(120, 140, 240),
        Color::FromBytes(200, 160, 60),  Color::FromBytes(90, 200, 140),
    };
    const auto it = table.shapes.find(shape);
    const auto index = static_cast<size_t>(std::distance(table.shapes.begin(), it));
    return colours[index % std::size(colours)];
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - (a.x + t * ab.x), dy = p.y - (a.y + t * ab.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Fills the polygon (pixels, origin at the grid's bottom-left) into the
// pixel grid: its colour with a darker rim along the edges.
void FillPolygon(std::vector<engine::Color32>& px, int w, int h, const std::vector<Vector2>& poly,
                 Color colour, bool rimOnly = false) {
    const engine::Color32 fill =
        rimOnly ? engine::Color32{0, 0, 0, 0} : engine::Color32::From(colour);
    const engine::Color32 rim =
        engine::Color32::From(rimOnly ? colour : Color::Lerp(colour, Color::black(), 0.3f));
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector2 p : poly) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const std::vector<std::vector<Vector2>> outline{poly};
    for (int y = std::max(0, static_cast<int>(minY)); y < std::min(h, static_cast<int>(maxY) + 1);
         ++y)
        for (int x = std::max(0, static_cast<int>(minX));
             x < std::min(w, static_cast<int>(maxX) + 1); ++x) {
            const Vector2 c{x + 0.5f, y + 0.5f};
            if (!engine::Triangulation::Contains(outline, c)) continue;
            float d = 1e9f;
            for (size_t i = 0; i < poly.size(); ++i)
                d = std::min(d, SegmentDistance(c, poly[i], poly[(i + 1) % poly.size()]));
            px[static_cast<size_t>(y) * w + x] = d < RimPixels ? rim : fill;
        }
}

struct PieceArt {
    std::shared_ptr<engine::Sprite> sprite;
    Vector2 centre;   // of its box, grid cells
    Vector2 labelAt;  // the label's place from the box centre, world units
};

PieceArt DrawPiece(const std::vector<Vector2>& shape, Vector2 at, Color colour,
                   bool rimOnly = false) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    Vector2 centroid{0, 0};
    for (Vector2 p : shape) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        centroid.x += p.x / shape.size(), centroid.y += p.y / shape.size();
    }
    const int w = static_cast<int>(std::lround((maxX - minX) * PixelsPerCell));
    const int h = static_cast<int>(std::lround((maxY - minY) * PixelsPerCell));
    std::vector<Vector2> local;
    for (Vector2 p : shape)
        local.push_back({(p.x - minX) * PixelsPerCell, (p.y - minY) * PixelsPerCell});
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h, engine::Color32{0, 0, 0, 0});
    FillPolygon(px, w, h, local, colour, rimOnly);
    auto texture = engine::Texture2D::FromPixels(w, h, px);
    PieceArt art;
    art.sprite = engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, PixelsPerUnit);
    const Vector2 boxCentre{(minX + maxX) / 2, (minY + maxY) / 2};
    art.centre = {at.x + boxCentre.x, at.y + boxCentre.y};
    art.labelAt = {(centroid.x - boxCentre.x) * Cell, (centroid.y - boxCentre.y) * Cell};
    return art;
}

// The dotted outline: a pale fill of the letter with dots along its outline.
std::shared_ptr<engine::Sprite> DrawDotted(const TangramEntry& e,
                                           const std::vector<std::vector<Vector2>>& polys) {
    // A margin around the letter keeps the dots on its edges whole.
    const int w = e.width * PixelsPerCell + 2 * DotMargin;
    const int h = e.height * PixelsPerCell + 2 * DotMargin;
    std::vector<engine::Color32> mask(static_cast<size_t>(w) * h, engine::Color32{0, 0, 0, 0});
    for (const auto& poly : polys) {
        std::vector<Vector2> moved;
        for (Vector2 p : poly) moved.push_back({p.x + DotMargin, p.y + DotMargin});
        FillPolygon(mask, w, h, moved, Color::white());
    }
    std::vector<engine::Color32> px(mask.size(), engine::Color32{0, 0, 0, 0});
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i].a > 0) px[i] = engine::Color32{255, 255, 255, 110};
    engine::OutlineSettings settings;
    settings.tolerance = 0.5f;
    const engine::Color32 dot{70, 60, 110, 255};
    constexpr float Spacing = 15, Radius = 4.5f;
    for (const auto& outline : engine::SpriteOutline::TracePixels(mask, w, h, settings)) {
        float carry = 0;
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            for (float t = carry; t < len; t += Spacing) {
                const Vector2 c{a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len};
                for (int y = static_cast<int>(c.y - Radius); y <= static_cast<int>(c.y + Radius);
                     ++y)
                    for (int x = static_cast<int>(c.x - Radius);
                         x <= static_cast<int>(c.x + Radius); ++x)
                        if (x >= 0 && y >= 0 && x < w && y < h &&
                            std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) <= Radius)
                            px[static_cast<size_t>(y) * w + x] = dot;
                carry = t + Spacing - len;
            }
            if (len <= carry) carry -= len;
        }
    }
    auto texture = engine::Texture2D::FromPixels(w, h, px);
    const float m = static_cast<float>(DotMargin);
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  {m / w, m / h}, PixelsPerUnit);
}

std::shared_ptr<engine::Sprite> DrawFinal(const TangramTable& table, const TangramEntry& e,
                                          const std::vector<std::vector<Vector2>>& polys) {
    const int w = e.width * PixelsPerCell, h = e.height * PixelsPerCell;
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h, engine::Color32{0, 0, 0, 0});
    for (size_t k = 0; k < polys.size(); ++k)
        FillPolygon(px, w, h, polys[k], ShapeColour(table, e.pieces[k].shape));
    auto texture = engine::Texture2D::FromPixels(w, h, px);
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  {0, 0}, PixelsPerUnit);
}

GameObject& Child(GameObject& parent, const std::string& name, Vector3 at) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    return o;
}

void AddLabel(GameObject& piece, Vector2 at) {
    GameObject& canvasObject = Child(piece, "Canvas", {at.x, at.y, 0});
    canvasObject.transform().SetLocalScale({CanvasScale, CanvasScale, 1});
    canvasObject.AddComponent<engine::ui::RectTransform>().SetSizeDelta(
        {Cell / CanvasScale, Cell / CanvasScale});
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::WorldSpace);
    canvas.SetSortingOrder(LabelOrder);
    GameObject& labelObject = GameObject::Create("Label", &canvasObject.transform());
    auto& rect = labelObject.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& label = labelObject.AddComponent<engine::ui::Text>("A");
    label.SetFontSize(static_cast<int>(0.62f * Cell / CanvasScale));
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    label.SetRaycastTarget(false);
    label.SetColor({1, 1, 1, 0});
}

GameObject& BuildTangram(const TangramTable& table, const TangramEntry& e) {
    GameObject& root = GameObject::CreateTemplate(std::string("Tangram_") + e.letter);
    auto& script = root.AddComponent<TangramScript>();
    const Vector3 origin{LetterCentreX - e.width * Cell / 2, LetterBottom, 0};

    // Top edge at y -5.6; wide and deep enough for a 20:9 phone (x ±16) and a
    // 4:3 tablet (y down to -9.6).
    AddFlatTiles(root, "Grass", {0, -7.9f, 0}, {36, 4.6f}, Color::FromBytes(120, 200, 90),
                 "Default", -20);
    GameObject& placeholders = Child(root, "Placeholders", {});
    for (int i = 0; i < 3; ++i)
        Child(placeholders, "Pad_" + std::to_string(i), {-5.0f + 5.0f * i, -5.7f, 0})
            .AddComponent<engine::SpriteRenderer>(
                engine::Sprite::RoundedRect(300, 300, 60, Color{1, 1, 1, 0.45f}))
            .SetSortingOrder(-5);

    std::vector<std::vector<Vector2>> polys;  // pixels, from the grid's bottom-left
    for (const TangramPiece& p : e.pieces) {
        std::vector<Vector2> poly;
        for (Vector2 q : table.shapes.at(p.shape))
            poly.push_back({(q.x + p.at.x) * PixelsPerCell, (q.y + p.at.y) * PixelsPerCell});
        polys.push_back(std::move(poly));
    }
    GameObject& dotted = Child(root, "DottedImage", origin);
    dotted.AddComponent<engine::SpriteRenderer>(DrawDotted(e, polys)).SetSortingOrder(0);
    GameObject& final = Child(root, "FinalImage", origin);
    final.AddComponent<engine::SpriteRenderer>(DrawFinal(table, e, polys))
        .SetSortingOrder(SlotOrder);

    GameObject& slots = Child(root, "FadedAlphabets", {});
    GameObject& pieces = Child(root, "OriginalAlphabets", {});
    for (size_t k = 0; k < e.pieces.size(); ++k) {
        const TangramPiece& p = e.pieces[k];
        const std::string name = TangramPieceName(e.letter, p.shape, k);
        const PieceArt art = DrawPiece(table.shapes.at(p.shape), p.at, ShapeColour(table, p.shape));
        const Vector3 at{origin.x + art.centre.x * Cell, origin.y + art.centre.y * Cell, 0};

        GameObject& slot = Child(slots, name, at);
        auto& slotSprite = slot.AddComponent<engine::SpriteRenderer>(art.sprite);
        slotSprite.SetSortingOrder(SlotOrder);
        slot.AddComponent<engine::PolygonCollider2D>().SetPathsFromSprite(*art.sprite);
        // The slot's own sprite stays invisible until its piece is in; this
        // faint rim shows the child where each empty slot lies in the letter
        // (the filled slot's sprite covers it).
        const PieceArt rim = DrawPiece(table.shapes.at(p.shape), p.at, SlotRimColour, true);
        Child(slot, "Outline", {})
            .AddComponent<engine::SpriteRenderer>(rim.sprite)
            .SetSortingOrder(SlotOrder - 1);

        GameObject& piece = Child(pieces, name, WaitingPlace);
        auto& pieceSprite = piece.AddComponent<engine::SpriteRenderer>(art.sprite);
        pieceSprite.SetSortingOrder(PieceOrder);
        pieceSprite.SetColor({1, 1, 1, 0});  // a batch fades it in
        piece.AddComponent<engine::PolygonCollider2D>().SetPathsFromSprite(*art.sprite);
        piece.AddComponent<DragDropHandler>();
        AddLabel(piece, art.labelAt);
    }

    script.idleAnim = "Dino_Idle";
    script.walkingAnim = "Dino_Walk";
    script.jumpingAnim = "Dino_Jumping";
    script.happyAnim = "Dino_Happy";
    script.wrongAnim1 = "Dino_Wrong";
    script.wrongAnim2 = "Dino_Wrong2";
    engine::Animator* animator = nullptr;
    script.dino = &BuildDino(root, {-17, -3.4f, 0},
                             {script.idleAnim, script.walkingAnim, script.jumpingAnim,
                              script.happyAnim, script.wrongAnim1, script.wrongAnim2},
                             animator);
    script.dinoAnim = animator;
    script.alphabetsFaded = &slots;
    script.alphabetsOriginal = &pieces;
    script.dottedImage = &dotted;
    script.finalImage = &final;
    script.spawnStar = &StarTemplate();
    script.dinoPosX = -10.2f;
    script.objectScale = 1;  // a dragged piece has its size in the letter
    return root;
}

}  // namespace

engine::TemplateBuild TangramGameTemplate() {
    if (g_slot) co_return g_slot.get();
    TangramTable table;
    try {
        table = LoadTangramTable();
    } catch (const DataTableError& e) {
        engine::Debug::LogError(std::string("Tangram: ") + e.what());
        co_return nullptr;
    }
    GameObject& slot = GameObject::CreateTemplate("TangramLetter");
    DecodeClipsAhead(slot, {"tangram_drop", "try_again", "victory_3"});
    auto& loader = slot.AddComponent<TangramLoader>();
    g_table = std::move(table);
    g_tangram = {};
    loader.tangramTemplate = [](char capital) -> const GameObject* {
        if (g_tangram && g_tangram->name() == std::string("Tangram_") + capital)
            return g_tangram.get();
        const auto it =
            std::find_if(g_table.letters.begin(), g_table.letters.end(),
                         [capital](const TangramEntry& e) { return e.letter == capital; });
        if (it == g_table.letters.end()) return nullptr;
        if (g_tangram) engine::DestroyImmediate(g_tangram.get());
        g_tangram = &BuildTangram(g_table, *it);
        return g_tangram.get();
    };
    g_slot = &slot;
    co_return g_slot.get();
}

}  // namespace content
