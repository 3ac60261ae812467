/*
 * Builds the tracing game's root template and, on demand, one template per letter from the shared
 * stroke table. DrawLetter first makes all images of a letter; BuildLetter then assembles the
 * object tree, calling BuildPath for each stroke, and wires the parts into the AlphabetPathHandler
 * and ScratchCardEffect. The stroke index ties everything together: paths, filled pictures, stamp
 * containers and centre lines must all keep the table's stroke order. The root hands
 * LetterTemplate to the loader, which thereby gets letters from a cache that holds one at a time,
 * while pictures shared between letters are kept per palette colour.
 */
#include "minigames/tracing/TracingGame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/ClickHandler.h"
#include "common/DragDropHandler.h"
#include "engine/animation/BezierPath.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"
#include "minigames/tracing/AlphabetLoader.h"
#include "minigames/tracing/AlphabetPathHandler.h"
#include "minigames/tracing/ArrowMovement.h"
#include "minigames/tracing/ScratchCardEffect.h"
#include "minigames/tracing/TracingPictures.h"

namespace content {
namespace {

namespace pic = tracing_pictures;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

using S = TracingSizes;

// Drawing order inside a letter.
enum Order {
    BodyOrder = 0,
    GuideOrder = 3,  // dotted line; its arrows one above
    StampOrder = 5,  // the colour covers the guide it traces over
    // Above the stamps, so a finished stroke's even picture covers any colour still lying under
    // it.
    FilledOrder = 6,
    LetterOrder = 7,
    EndOrder = 15,
    PointOrder = 20
};

const Color Ink = Color::FromBytes(120, 100, 170);    // outlines and guides
const Color Paper = Color::FromBytes(255, 253, 246);  // the letter's body
const Color Palette[] = {
    Color::FromBytes(244, 80, 92),   Color::FromBytes(255, 150, 40),
    Color::FromBytes(70, 190, 90),   Color::FromBytes(60, 140, 240),
    Color::FromBytes(165, 100, 230), Color::FromBytes(240, 100, 180),
    Color::FromBytes(30, 180, 180),
};

// Arrow speed, world units per second, and arrows per stroke.
constexpr float ArrowWorldSpeed = 1.5f;
constexpr int ArrowsPerStroke = 2;
// Turns sharper than this (degrees) get a round joint in the band collider.
constexpr float JointTurn = 20.0f;

// Expects an English letter. A capital and its small letter get the same colour, and the seven
// colours repeat: 'h' has index 7, and 7 % 7 gives the colour of 'a'.
Color LetterColour(char letter) {
    const int index = (letter >= 'a' ? letter - 'a' : letter - 'A');
    return Palette[index % static_cast<int>(std::size(Palette))];
}

std::string LetterName(char letter) {
    return (letter >= 'a' ? std::string("Small_") : std::string("Capital_")) + letter;
}

// An eight-sided outline that contains the whole circle of the given radius: the corners are
// pushed out so that the sides, not the corners, lie at that distance. For a radius of 1 the
// corners are at about 1.08. Starting at 22.5 degrees turns flat sides towards the axes.
std::vector<Vector2> Octagon(Vector2 centre, float inscribedRadius) {
    const float r = inscribedRadius / std::cos(3.14159265f / 8);
    std::vector<Vector2> out;
    for (int i = 0; i < 8; ++i) {
        const float a = 3.14159265f / 8 + static_cast<float>(i) * 3.14159265f / 4;
        out.push_back(centre + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return out;
}

// The band a finger may cover around a stroke: one quad per segment (a
// little longer, so neighbours overlap) and a round joint at its ends and
// sharp turns.
void AddBand(engine::PolygonCollider2D& band, const TracingStroke& stroke) {
    int path = 0;
    const auto& p = stroke.points;
    // A dot has no segments, so a single octagon around its one point is the whole band.
    if (stroke.dot) {
        band.SetPath(path++, Octagon(p[0], S::DotTapRadius));
        return;
    }
    for (size_t i = 1; i < p.size(); ++i) {
        const Vector2 d = (p[i] - p[i - 1]).Normalized();
        const Vector2 n{-d.y * S::BandRadius, d.x * S::BandRadius};
        // Each quad reaches 0.08 past both of its ends. Gentle turns have no joint and rely on
        // this overlap to stay connected.
        const Vector2 a = p[i - 1] - d * 0.08f, b = p[i] + d * 0.08f;
        band.SetPath(path++, {a - n, b - n, b + n, a + n});
    }
    for (size_t i = 0; i < p.size(); ++i) {
        // The ends are settled first, so the turn is measured only at inner points, where both
        // neighbours exist. A corner of 90 degrees gets a joint, a bend of 10 does not; an L of
        // three points thus ends up with two quads and three octagons.
        bool joint = i == 0 || i + 1 == p.size();
        if (!joint) {
            const Vector2 u = (p[i] - p[i - 1]).Normalized(), v = (p[i + 1] - p[i]).Normalized();
            // Rounding can bring the dot product of two unit vectors slightly above 1, where acos
            // gives no number; the clamp prevents that.
            joint = std::acos(std::clamp(Vector2::Dot(u, v), -1.0f, 1.0f)) * 57.2958f > JointTurn;
        }
        if (joint) band.SetPath(path++, Octagon(p[i], S::BandRadius));
    }
}

// Pictures several letters share (one of each per colour), made on the main thread.
struct SharedPictures {
    // A single arrow serves all letters because it is drawn in the guide colour, not in a letter's
    // own.
    std::shared_ptr<engine::Sprite> arrow;
    // Keyed by palette index, so letters of the same colour find the same picture.
    std::map<int, std::shared_ptr<engine::Sprite>> balls, dots, rings;
    std::map<int, engine::Ref<GameObject>> stamps;
};

// Everything drawn for one letter (drawn without the engine).
struct LetterImages {
    pic::Image body, finished;
    // Set only for letters with a dot, which needs its own image because its radius differs from
    // that of the lines.
    std::optional<pic::Image> bodyDot, finishedDot;
    std::vector<pic::Image> filled;  // per stroke
    std::vector<pic::Image> guides;  // per stroke (empty for the dot)
};

// The middle of the box around a letter's points, letter units: the
// finished letter stands there, so its star bursts in the letter's middle.
Vector2 LetterMiddle(const TracingLetter& letter) {
    // The corners start inside out, so the first point replaces both. Points from (0, 0) to (2, 4)
    // give (1, 2); with no points the two limits cancel out to the origin.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const TracingStroke& s : letter.strokes)
        for (Vector2 p : s.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    return (lo + hi) / 2;
}

// Works on its own copy of the lines, so DrawLetter can still use the unmoved ones.
std::vector<std::vector<Vector2>> Moved(std::vector<std::vector<Vector2>> lines, Vector2 by) {
    for (auto& line : lines)
        for (Vector2& p : line) p += by;
    return lines;
}

float RadiusOf(const TracingStroke& s) {
    return s.dot ? S::DotRadius : S::StrokeRadius;
}

LetterImages DrawLetter(const TracingLetter& letter) {
    const Color colour = LetterColour(letter.letter);
    std::vector<std::vector<Vector2>> lines, dots;
    for (const TracingStroke& s : letter.strokes) (s.dot ? dots : lines).push_back(s.points);
    LetterImages out;
    out.body = pic::LinesImage(lines, {Paper, S::StrokeRadius, Ink, 0.12f});
    const Vector2 middle = LetterMiddle(letter);
    // Drawn around the origin, because BuildLetter places the finished letter's object at this
    // same middle; the two shifts cancel out and the picture lands exactly over the body.
    out.finished = pic::LinesImage(Moved(lines, -middle), {colour, S::StrokeRadius, Ink, 0.14f});
    if (!dots.empty()) {
        out.bodyDot = pic::LinesImage(dots, {Paper, S::DotRadius, Ink, 0.12f});
        out.finishedDot = pic::LinesImage(Moved(dots, -middle), {colour, S::DotRadius, Ink, 0.14f});
    }
    for (const TracingStroke& s : letter.strokes) {
        // One entry per stroke, dots included, and without an outline: BuildLetter uses the same
        // shape as the filled picture and as the mask for the stamps.
        out.filled.push_back(pic::LinesImage({s.points}, {colour, RadiusOf(s)}));
        // The dot gets an empty image to keep the guides in step with the stroke index.
        out.guides.push_back(s.dot ? pic::Image{}
                                   : pic::DottedLineImage(s.points, 0.45f, 0.09f, Ink));
    }
    return out;
}

template <class Make>
const std::shared_ptr<engine::Sprite>& Shared(std::map<int, std::shared_ptr<engine::Sprite>>& map,
                                              int key, Make make) {
    // The picture is made only when the key is missing. The returned reference stays valid while
    // other keys are added, since a std::map does not move its entries.
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(key, make()).first;
    return it->second;
}

GameObject& StampTemplate(Color colour) {
    // A line of a single point gives a round spot. It is drawn only inside a sprite mask, so
    // stamps near the edge of the stroke do not spill over it.
    GameObject& stamp = GameObject::CreateTemplate("Stamp");
    Picture(stamp, pic::Lines({{Vector2{}}}, {colour, S::StampRadius}), StampOrder)
        .SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    return stamp;
}

// The stroke as a Bézier path of straight cubic segments (corners stay sharp).
engine::BezierPath StrokePath(const std::vector<Vector2>& points) {
    // Needs at least one point. Each segment adds two control points at its thirds and its end:
    // from (0, 0) to (3, 0) these are (1, 0), (2, 0) and (3, 0). Three points therefore give seven
    // controls, and the even spacing keeps each piece straight.
    std::vector<Vector2> controls{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector2 a = points[i - 1], d = points[i] - a;
        controls.push_back(a + d / 3);
        controls.push_back(a + d * (2.0f / 3));
        controls.push_back(points[i]);
    }
    return engine::BezierPath(std::move(controls));
}

void AddArrows(GameObject& guide, const TracingStroke& stroke, float scale,
               SharedPictures& shared) {
    const engine::BezierPath path = StrokePath(stroke.points);
    if (!shared.arrow) shared.arrow = pic::Arrow(0.7f, Ink);
    const auto& arrow = shared.arrow;
    for (int i = 0; i < ArrowsPerStroke; ++i) {
        GameObject& a = Child(guide, "Arrow_" + std::to_string(i + 1));
        Picture(a, arrow, GuideOrder + 1);
        auto& move = a.AddComponent<ArrowMovement>();
        move.path = path;
        // The path is in letter units, which the root's scale shrinks or enlarges. At a scale of
        // 0.5 the arrow runs 3 letter units a second to cover 1.5 in the world.
        move.speed = ArrowWorldSpeed / scale;
        // Spreads the arrows evenly: on a path of length 6 the two start at 0 and 3. As both run
        // at the same speed, they keep that spacing.
        move.distance = path.length() * static_cast<float>(i) / ArrowsPerStroke;
        // Puts the arrow in place now, so it does not show at the path's origin before its first
        // Update.
        const Vector2 at = path.GetPointAtDistance(move.distance, engine::EndOfPath::Loop);
        a.transform().SetLocalPosition({at.x, at.y, 0});
    }
}

GameObject& BuildPath(GameObject& paths, const TracingLetter& letter, size_t index, float scale,
                      GameObject& front, const pic::Image& guideImage,
                      const std::shared_ptr<engine::Sprite>& shape, SharedPictures& shared) {
    const Color colour = LetterColour(letter.letter);
    const int key = (letter.letter >= 'a' ? letter.letter - 'a' : letter.letter - 'A') %
                    static_cast<int>(std::size(Palette));
    const TracingStroke& stroke = letter.strokes[index];
    GameObject& path = Child(paths, "Path_" + std::to_string(index + 1));
    path.SetLayer(2);  // Ignore Raycast: the band takes no pointer events of its own
    AddBand(path.AddComponent<engine::PolygonCollider2D>(), stroke);

    const Vector2 start = stroke.points.front(), end = stroke.points.back();
    // The order of the children matters: the end zone must be child 1 and the point or dot child
    // 2, because the handler and the bot find them by index. The guide is therefore created even
    // for a dot, where it stays empty.
    GameObject& guide = Child(path, "Guide");
    if (!stroke.dot) {
        // The first stroke's guide belongs to the overlay; the others open with their stroke.
        GameObject& holder = index == 0 ? Child(front, "Guide") : guide;
        Picture(Child(holder, "Line"), pic::ToSprite(guideImage), GuideOrder);
        AddArrows(guide, stroke, scale, shared);
    }

    // A dot gets an end zone too, without a ring, to keep the child numbering. Its layer keeps it
    // from catching presses meant for a point lying on it, as happens in a closed stroke whose
    // start and end meet.
    GameObject& endZone = Child(path, "End", {end.x, end.y, 0});
    endZone.SetLayer(2);
    endZone.AddComponent<engine::CircleCollider2D>().SetRadius(S::EndRadius);
    if (!stroke.dot)
        Picture(endZone, Shared(shared.rings, key, [&] { return pic::Ring(0.5f, 0.14f, colour); }),
                EndOrder);

    if (stroke.dot) {
        GameObject& dot = Child(path, "Dot", {start.x, start.y, 0});
        // The tap radius is set apart from the drawn radius and is the same one the dot's band
        // uses.
        dot.AddComponent<engine::CircleCollider2D>().SetRadius(S::DotTapRadius);
        dot.AddComponent<ClickHandler>();
        Picture(dot, Shared(shared.dots, key, [&] { return pic::Ball(S::DotRadius, colour); }),
                PointOrder);
    } else {
        GameObject& point = Child(path, "p1", {start.x, start.y, 0});
        point.AddComponent<engine::CircleCollider2D>().SetRadius(S::PointRadius);
        point.AddComponent<DragDropHandler>();
        Picture(
            point,
            Shared(shared.balls, key, [&] { return pic::Ball(S::PointRadius + 0.05f, colour); }),
            PointOrder);
    }
    // Added after the three children found by index, so it does not shift them. It keeps the start
    // position while the point itself is dragged about.
    Child(path, "p1temp", {start.x, start.y, 0});
    // The stroke's shape: the stamps show only inside it, and only while it is open.
    if (!stroke.dot) Child(path, "Mask").AddComponent<engine::SpriteMask>(shape);
    // Every stroke is built closed; the handler's EnablePath opens them one at a time.
    path.SetActive(false);
    return path;
}

GameObject& BuildLetter(const TracingLetter& letter, const TracingGrid& grid,
                        const LetterImages& images, SharedPictures& shared) {
    const bool small = letter.letter >= 'a' && letter.letter <= 'z';
    const float scale = small ? S::SmallScale : S::CapitalScale;
    const Color colour = LetterColour(letter.letter);

    // Only the points are measured, not the width of the strokes, which adds the same amount on
    // both sides and so leaves the middle where it is.
    float minX = 1e9f, maxX = -1e9f;
    for (const TracingStroke& s : letter.strokes)
        for (Vector2 p : s.points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);

    GameObject& root = GameObject::CreateTemplate(LetterName(letter.letter));
    // Capitals stand on one baseline; small letters on one grid centred
    // between the descender and the top line.
    const float baseline =
        small ? -(grid.descender + grid.topline) / 2 * scale : S::CapitalBaseline;
    // Moves the middle of the letter's width to x = 0: points from 1 to 3 at a scale of 0.5 give
    // an offset of -1. For small letters a descender at -1 and a top line at 3 have their middle
    // at 1, so the baseline goes to -0.5 and that middle lands on y = 0.
    root.transform().SetLocalPosition({-(minX + maxX) / 2 * scale, baseline, 0});
    root.transform().SetLocalScale({scale, scale, 1});

    GameObject& body = Child(root, "Body");
    Picture(body, pic::ToSprite(images.body), BodyOrder);
    if (images.bodyDot) Picture(Child(body, "Dot"), pic::ToSprite(*images.bodyDot), BodyOrder);

    GameObject& filled = Child(root, "Filled");
    std::vector<std::shared_ptr<engine::Sprite>> strokeShapes;
    for (size_t i = 0; i < letter.strokes.size(); ++i) {
        // Kept for BuildPath, which masks the stamps with this very sprite; what the child colours
        // and the filled picture that replaces it thus have the same outline.
        strokeShapes.push_back(pic::ToSprite(images.filled[i]));
        GameObject& f = Child(filled, "Filled_" + std::to_string(i + 1));
        Picture(f, strokeShapes.back(), FilledOrder);
        f.SetActive(false);
    }

    GameObject& scratchObject = Child(root, "Scratch");
    auto& scratch = scratchObject.AddComponent<ScratchCardEffect>();
    const int key = (letter.letter >= 'a' ? letter.letter - 'a' : letter.letter - 'A') %
                    static_cast<int>(std::size(Palette));
    // The lookup adds an empty entry for a new colour, which is then filled. Later letters of that
    // colour reuse the stamp template.
    if (!shared.stamps[key]) shared.stamps[key] = engine::Ref<GameObject>(StampTemplate(colour));
    scratch.maskPrefab = shared.stamps[key];
    // Starts at the second stroke, since the first uses the scratch object itself. A letter of
    // three strokes gets two children, and they must be created in stroke order.
    for (size_t i = 1; i < letter.strokes.size(); ++i)
        Child(scratchObject, "Stroke_" + std::to_string(i + 1));

    // Has to exist before the strokes are built, because BuildPath hangs the first stroke's dotted
    // line on it.
    GameObject& front = Child(root, "Front");
    GameObject& paths = Child(root, "Paths");
    std::vector<engine::Ref<GameObject>> pathRefs;
    for (size_t i = 0; i < letter.strokes.size(); ++i)
        pathRefs.emplace_back(
            BuildPath(paths, letter, i, scale, front, images.guides[i], strokeShapes[i], shared));

    const Vector2 middle = LetterMiddle(letter);
    GameObject& finished = Child(root, "Letter", {middle.x, middle.y, 0});
    Picture(finished, pic::ToSprite(images.finished), LetterOrder);
    if (images.finishedDot)
        Picture(Child(finished, "Dot"), pic::ToSprite(*images.finishedDot), LetterOrder);
    finished.SetActive(false);

    // A direct child of the letter's root: the bot takes the letter's name from the handler's
    // parent.
    GameObject& handlerObject = Child(root, "Handler");
    auto& handler = handlerObject.AddComponent<AlphabetPathHandler>();
    handler.paths = pathRefs;
    handler.originalSprite = engine::Ref<GameObject>(finished);
    handler.spawnStar = engine::Ref<GameObject>(StarTemplate());
    handler.frontObj = engine::Ref<GameObject>(front);
    // Takes the pictures in child order, which is the stroke order they were created in, so _masks
    // and paths share their index.
    for (int i = 0; i < filled.transform().childCount(); ++i)
        handler._masks.emplace_back(filled.transform().GetChild(i).gameObject());
    // A dot still adds an entry, an empty one, so later strokes keep their index. The empty line
    // is also what tells the bot to tap instead of drag.
    for (const TracingStroke& s : letter.strokes)
        handler.strokeLines.push_back(s.dot ? std::vector<Vector2>{} : s.points);
    return root;
}

}  // namespace

// Builds a new template on every call and does not touch the cache, so its pictures and its stamp
// template are not shared with letters made by LetterTemplate.
GameObject& BuildTracingLetter(const TracingLetter& letter, const TracingGrid& grid) {
    SharedPictures shared;
    return BuildLetter(letter, grid, DrawLetter(letter), shared);
}

namespace {

// The one letter template that exists at a time: made when its letter is
// played, replaced (and the previous one destroyed) when another letter is.
// The pictures several letters share stay, one per colour.
struct LetterCache {
    char letter = '\0';
    engine::Ref<GameObject> made;
    SharedPictures shared;
};

// Created on first use and kept until the program ends; TracingGameTemplate empties it before it
// builds a new root.
LetterCache& Cache() {
    static LetterCache cache;
    return cache;
}

// Returns null when the stroke table or the letter is missing. The pointer is good only until
// another letter is asked for, since that destroys this template; asking for the same letter again
// returns the same one.
const GameObject* LetterTemplate(char c) {
    const TracingStrokeTable* table = SharedTracingStrokes();
    if (!table) return nullptr;
    LetterCache& cache = Cache();
    if (cache.made && cache.letter == c) return cache.made.get();
    const auto& list = c >= 'a' ? table->small : table->capitals;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [c](const TracingLetter& l) { return l.letter == c; });
    // Checked before anything is destroyed, so an unknown letter leaves the cached one in place.
    if (it == list.end()) return nullptr;
    // Destroyed at once, not at the end of the frame, so the old letter is gone before the new one
    // is drawn and built.
    if (cache.made) engine::DestroyImmediate(cache.made.get());
    cache.letter = c;
    cache.made =
        engine::Ref<GameObject>(BuildLetter(*it, table->grid, DrawLetter(*it), cache.shared));
    return cache.made.get();
}

}  // namespace

engine::TemplateBuild TracingGameTemplate() {
    static engine::Ref<GameObject> cached;
    static bool failed = false;
    // The reference is empty before the first build and again once the root has been destroyed; in
    // both cases the code below builds a new root.
    if (cached) co_return cached.get();
    if (failed) co_return nullptr;
    const TracingStrokeTable* table = SharedTracingStrokes();
    if (!table) {
        // Remembered, so later calls return null without asking for the table again.
        failed = true;
        co_return nullptr;
    }
    // A fresh engine: the pictures of the last one go with it.
    Cache() = LetterCache{};

    GameObject& root = GameObject::CreateTemplate("TracingGame_0");
    // The last three names must match the handler's ClickClip, SlipClip and VictoryClip, or those
    // clips are not prepared here.
    DecodeClipsAhead(
        root, {"tracing_instruction", "tracing_clickandrelease", "tracing_slip", "victory_1"});
    auto& loader = root.AddComponent<AlphabetLoader>();
    // Only the function is handed over; no letter is drawn until the loader calls it.
    loader.letterTemplate = LetterTemplate;

    GameObject& background = Child(root, "Background");
    auto& bg = background.AddComponent<engine::SpriteRenderer>();
    bg.SetSortingLayerName("Background");
    loader.bgSpriteRenderer = engine::Ref<engine::SpriteRenderer>(bg);
    loader.bgSprites = {
        pic::Backdrop(Color::FromBytes(170, 225, 255), Color::FromBytes(225, 245, 255),
                      Color(1, 1, 1, 0.35f)),
        pic::Backdrop(Color::FromBytes(190, 240, 200), Color::FromBytes(240, 255, 230),
                      Color(1, 1, 1, 0.35f)),
        pic::Backdrop(Color::FromBytes(255, 215, 190), Color::FromBytes(255, 245, 225),
                      Color(1, 1, 1, 0.35f)),
    };
    loader.instructionClip = minigames::LibraryClip("tracing_instruction");
    // Stored last, so that later calls get only a root whose loader is fully set up.
    cached = engine::Ref<GameObject>(root);
    co_return &root;
}

}  // namespace content
