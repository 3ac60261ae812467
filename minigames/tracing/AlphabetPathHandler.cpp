/*
 * Leads the child through a letter one stroke at a time. Start connects the drag and click events,
 * and EnablePath shows only the stroke at currentCount, the index shared by the paths, colliders,
 * lines and masks. During a drag the point must keep touching the stroke's band while its progress
 * along the centre line is measured; on release, both the end's collider and that progress decide
 * whether the stroke counts. pathComplete then moves on to the next stroke or starts the closing
 * routine. In a stroke, child 1 is the end and child 2 is the point to drag, or the dot to click.
 */
#include "minigames/tracing/AlphabetPathHandler.h"

#include <algorithm>
#include <string_view>

#include "common/ClickHandler.h"
#include "common/DragDropHandler.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics2D.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/tracing/ScratchCardEffect.h"

namespace {

// The projection of the point onto the stroke's centre line may move ahead by
// this much per drag frame (a fast finger at a low frame rate) and back by
// this much (a wobble), world units.
constexpr float ProgressAhead = 3.0f;
constexpr float ProgressBehind = 1.5f;
// A stroke counts as carried to its end once the point has come this close
// to the line's end (world units), and at least halfway.
constexpr float ProgressSlack = 2.0f;

// "Small_i(Clone)" becomes "Small_i", so an instantiated letter compares equal to its template's
// name. The length is tested first because the subtraction would wrap around for a shorter name.
std::string_view WithoutCloneSuffix(std::string_view name) {
    constexpr std::string_view Suffix = "(Clone)";
    if (name.size() >= Suffix.size() && name.substr(name.size() - Suffix.size()) == Suffix)
        name.remove_suffix(Suffix.size());
    return name;
}

// Gives null for a missing parent or too few children, so callers need only one test. The index
// must not be negative.
engine::GameObject* ChildAt(engine::GameObject* parent, int index) {
    if (!parent || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(index).gameObject();
}

}  // namespace

AlphabetPathHandler* AlphabetPathHandler::Instance() {
    return _instance.get();
}

// Lets code that knows only the TracedStroke interface reach the current handler.
TracedStroke* TracedStroke::Current() {
    return AlphabetPathHandler::Instance();
}

void AlphabetPathHandler::Awake() {
    _instance = engine::Ref<AlphabetPathHandler>(*this);
}

void AlphabetPathHandler::OnDestroy() {
    // Only the registered handler clears the entry. If a newer one has already taken it in Awake,
    // the old one's end must not remove it.
    if (_instance.get() == this) _instance.Reset();
}

void AlphabetPathHandler::Start() {
    engine::Transform* parent = transform().parent();
    const std::string_view letterName =
        parent ? WithoutCloneSuffix(parent->gameObject().name()) : std::string_view{};
    const bool dotted = letterName == "Small_i" || letterName == "Small_j";
    // The last stroke of a dotted letter is clicked, not dragged: with two paths only path 0 gets
    // the drag events, and the dot is taken from path 1 below.
    const size_t dragged = dotted && !paths.empty() ? paths.size() - 1 : paths.size();
    for (size_t i = 0; i < dragged; ++i) {
        engine::GameObject* point = ChildAt(paths[i].get(), 2);
        auto* drag = point ? point->GetComponent<DragDropHandler>() : nullptr;
        if (!drag) {
            engine::Debug::LogError("AlphabetPathHandler: stroke " + std::to_string(i + 1) +
                                    " has no point with a DragDropHandler");
            continue;
        }
        drag->OnBeginDrag.Subscribe(
            this, [this](engine::GameObject* p, engine::Vector3 o) { OnDragStart(p, o); });
        drag->OnDrag.Subscribe(
            this, [this](engine::GameObject* p, engine::Vector3 pos) { CheckDrag(p, pos); });
        drag->OnCompleteDrag.Subscribe(
            this, [this](engine::GameObject* p, engine::Vector3 o) { CheckAns(p, o); });
    }
    if (dotted && paths.size() > 1) {
        engine::GameObject* dot = ChildAt(paths[1].get(), 2);
        if (auto* click = dot ? dot->GetComponent<ClickHandler>() : nullptr)
            click->SetAction([this](engine::GameObject* d) { CheckIfClicked(d); }, this);
        else
            engine::Debug::LogError("AlphabetPathHandler: the dot of " + std::string(letterName) +
                                    " has no ClickHandler");
    }
    // A path without a collider still gets an empty entry, because skipping it would shift the
    // later colliders away from their strokes.
    pathColliders.clear();
    for (const auto& path : paths) {
        engine::Collider2D* collider = path ? path->GetComponent<engine::Collider2D>() : nullptr;
        pathColliders.push_back(collider ? engine::Ref<engine::Collider2D>(*collider)
                                         : engine::Ref<engine::Collider2D>());
    }
    EnablePath(currentCount);
}

// Acts only during the second stroke, and only when the first child of frontObj has exactly one
// child, which it then hides.
void AlphabetPathHandler::Update() {
    if (currentCount != 1 || !frontObj) return;
    engine::GameObject* first = ChildAt(frontObj.get(), 0);
    if (first && first->transform().childCount() == 1)
        first->transform().GetChild(0).gameObject().SetActive(false);
}

// Everything is hidden before the index is checked, so an index out of range leaves no stroke
// showing. The point's position is noted before it can be dragged, as this is where a slip returns
// it.
void AlphabetPathHandler::EnablePath(int index) {
    for (const auto& path : paths)
        if (path) path->SetActive(false);
    if (index < 0 || index >= static_cast<int>(paths.size()) || !paths[index]) return;
    paths[index]->SetActive(true);
    if (engine::GameObject* point = ChildAt(paths[index].get(), 2))
        _initialPos = point->transform().position();
    _progress = 0;
}

// Null when no stroke is current or the stroke has no collider; CheckDrag treats that like a point
// off the band.
engine::Collider2D* AlphabetPathHandler::GetCurrentPathCollider() const {
    if (currentCount < 0 || currentCount >= static_cast<int>(pathColliders.size())) return nullptr;
    return pathColliders[currentCount].get();
}

void AlphabetPathHandler::OnDragStart(engine::GameObject* /*point*/,
                                      engine::Vector3 /*originalPos*/) {
    minigames::PlayClip(ClickClip);
}

// A slip raises DragCount, and while it is not zero further drag events are ignored here, so a
// finger still held down does not pull the returned point away again.
void AlphabetPathHandler::CheckDrag(engine::GameObject* point, engine::Vector3 pos) {
    if (DragCount != 0 || !point) return;
    auto* pointCollider = point->GetComponent<engine::Collider2D>();
    engine::Collider2D* path = GetCurrentPathCollider();
    // The contact as the point stands before this frame's move: a point that
    // was carried off the band last frame is sent back now.
    if (!pointCollider || !path || !engine::Physics2D::IsTouching(*pointCollider, *path)) {
        ++DragCount;
        SendBack(*point, _initialPos, true);
        return;
    }
    // The move comes after the contact test, so this position is itself tested on the next drag
    // event.
    point->transform().SetPosition(pos);
    TrackProgress(pos);
    if (ScratchCardEffect* scratch = ScratchCardEffect::Instance()) scratch->isPressed = true;
}

void AlphabetPathHandler::CheckAns(engine::GameObject* point, engine::Vector3 /*originalPos*/) {
    minigames::PlayClip(ClickClip);
    if (!point || currentCount >= static_cast<int>(paths.size())) return;
    auto* pointCollider = point->GetComponent<engine::Collider2D>();
    engine::GameObject* end = ChildAt(paths[currentCount].get(), 1);
    auto* endCollider = end ? end->GetComponent<engine::Collider2D>() : nullptr;
    // Touching the end is not enough: on a closed stroke the end lies beside the start, and a
    // release there would count before anything was traced.
    if (pointCollider && endCollider &&
        engine::Physics2D::IsTouching(*pointCollider, *endCollider) && CarriedFarEnough()) {
        engine::Destroy(point);
        pathComplete();
        return;
    }
    engine::GameObject* p1 = engine::GameObject::Find("p1");
    engine::GameObject* p1temp = engine::GameObject::Find("p1temp");
    // Without both objects the point stays where it was released and its progress is kept.
    if (!p1 || !p1temp) return;
    // Replaces the position noted by EnablePath, so later slips on this stroke return here as
    // well.
    _initialPos = p1temp->transform().position();
    // The colour of the part traced stays; the next attempt starts a new
    // stamp list (and from the start, so its progress starts over).
    SendBack(*p1, _initialPos, false);
    if (ScratchCardEffect* scratch = ScratchCardEffect::Instance()) scratch->CreateNewList = true;
}

// Serves both failures: a slip off the band erases the attempt, a release too early keeps it.
// Progress goes back to zero with the point, otherwise the next attempt could finish on distance
// covered by this one.
void AlphabetPathHandler::SendBack(engine::GameObject& point, engine::Vector3 to,
                                   bool eraseAttempt) {
    point.transform().SetPosition(to);
    _progress = 0;
    if (ScratchCardEffect* scratch = ScratchCardEffect::Instance()) {
        scratch->isPressed = false;
        if (eraseAttempt) scratch->ClearTrace();
    }
    ++_sendBacks;
    minigames::PlayClip(SlipClip);
    Wobble(point);
}

void AlphabetPathHandler::Wobble(engine::GameObject& point) {
    // A scale punch: it never moves the point, so a new press may drag it at once.
    if (_wobble.IsActive()) _wobble.Kill(true);
    _wobble = engine::Tweens::PunchScale(point.transform(), {WobblePunch, WobblePunch, 0},
                                         WobbleSeconds, WobbleVibrato, 1.0f);
}

// A click counts as a whole stroke and completes whichever one is current. This relies on
// EnablePath keeping the dot's stroke hidden until its turn.
void AlphabetPathHandler::CheckIfClicked(engine::GameObject* dot) {
    if (_complete) return;
    if (dot) engine::Destroy(dot);
    pathComplete();
}

void AlphabetPathHandler::pathComplete() {
    if (currentCount >= static_cast<int>(paths.size())) return;  // the letter is already done
    // The mask belongs to the stroke just finished, so it must be shown before currentCount moves
    // on.
    if (currentCount < static_cast<int>(_masks.size()) && _masks[currentCount])
        _masks[currentCount]->SetActive(true);
    if (ScratchCardEffect* scratch = ScratchCardEffect::Instance()) scratch->DeleteMaskPrefabs();
    // With two strokes the first completion gives 1 and enables path 1; the second gives 2, which
    // equals the number of paths and ends the letter.
    ++currentCount;
    if (currentCount == static_cast<int>(paths.size())) {
        _complete = true;
        StartRoutine(Completion());
    } else {
        EnablePath(currentCount);
    }
}

engine::Routine AlphabetPathHandler::Completion() {
    // The last stroke is hidden here because EnablePath, which hides the earlier ones, is not
    // called after it.
    if (!paths.empty() && paths.back()) paths.back()->SetActive(false);
    if (frontObj) frontObj->SetActive(false);
    if (originalSprite) originalSprite->SetActive(true);
    co_await engine::WaitForSeconds(NameDelay);
    if (const char letter = minigames::FirstLetter()) minigames::PlayLetterName(letter);
    co_await engine::WaitForSeconds(VictoryDelay);
    // The finished letter gets its star and the screen the same shower of
    // stars as every other game's victory (one small star alone was a
    // meagre reward for the hardest game); the display starts the completion.
    if (originalSprite) SpawnStar(originalSprite->transform().position());
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = VictoryClip});
}

void AlphabetPathHandler::SpawnStar(engine::Vector3 position) {
    minigames::SpawnStar(spawnStar.get(), position);
}

// The lines are stored in the stroke's own space and converted on each call. An empty result means
// the stroke has no line, and progress then plays no part in judging it.
std::vector<engine::Vector2> AlphabetPathHandler::CurrentLineWorld() const {
    std::vector<engine::Vector2> out;
    if (currentCount >= static_cast<int>(strokeLines.size()) ||
        currentCount >= static_cast<int>(paths.size()) || !paths[currentCount])
        return out;
    const engine::Transform& stroke = paths[currentCount]->transform();
    for (engine::Vector2 p : strokeLines[currentCount])
        out.push_back(stroke.TransformPoint(engine::Vector3(p)).XY());
    return out;
}

// Finds the nearest place on the line within a window around the present progress. At progress 4
// the window runs from 2.5 to 7, so where a stroke crosses or closes on itself, a part 10 units
// along is ignored even if it lies nearer.
void AlphabetPathHandler::TrackProgress(engine::Vector3 worldPos) {
    const std::vector<engine::Vector2> line = CurrentLineWorld();
    if (line.size() < 2) return;
    const engine::Vector2 p = worldPos.XY();
    const float lo = _progress - ProgressBehind, hi = _progress + ProgressAhead;
    // Starting from the present progress leaves it unchanged when no segment falls in the window.
    float bestDistance = 1e30f, bestAlong = _progress, start = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const engine::Vector2 a = line[i - 1], d = line[i] - a;
        const float length = d.Magnitude();
        const float end = start + length;
        // Skipping segments of no length avoids a division by zero. The other two tests ensure
        // that tLo does not exceed tHi, which std::clamp requires.
        if (length > 0 && end >= lo && start <= hi) {
            const float tLo = std::max(0.0f, (lo - start) / length);
            // For the window 2.5 to 7 and a segment from 6 to 10, tHi is (7 - 6) / 4 = 0.25, so
            // the match cannot pass 7.
            const float tHi = std::min(1.0f, (hi - start) / length);
            const float t =
                std::clamp(engine::Vector2::Dot(p - a, d) / (length * length), tLo, tHi);
            const float distance = engine::Vector2::Distance(p, a + d * t);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestAlong = start + length * t;
            }
        }
        start = end;
    }
    // Progress never falls within an attempt; a wobble backwards finds its match behind but keeps
    // the furthest distance.
    _progress = std::max(_progress, bestAlong);
}

// Searches the whole line without the progress window. With fewer than two points the given
// position comes back unchanged, and on a tie the earlier segment wins.
engine::Vector2 AlphabetPathHandler::NearestOnCurrentStroke(engine::Vector2 world) const {
    const std::vector<engine::Vector2> line = CurrentLineWorld();
    engine::Vector2 best = world;
    float bestDistance = 1e30f;
    for (size_t i = 1; i < line.size(); ++i) {
        const engine::Vector2 a = line[i - 1], d = line[i] - a;
        const float length2 = engine::Vector2::Dot(d, d);
        // A segment of no length is treated as its first point, which avoids dividing by zero.
        const float t = length2 > 0
                            ? std::clamp(engine::Vector2::Dot(world - a, d) / length2, 0.0f, 1.0f)
                            : 0.0f;
        const engine::Vector2 q = a + d * t;
        const float distance = engine::Vector2::Distance(world, q);
        if (distance < bestDistance) bestDistance = distance, best = q;
    }
    return best;
}

bool AlphabetPathHandler::CarriedFarEnough() const {
    const std::vector<engine::Vector2> line = CurrentLineWorld();
    if (line.size() < 2) return true;
    float length = 0;
    for (size_t i = 1; i < line.size(); ++i)
        length += engine::Vector2::Distance(line[i - 1], line[i]);
    return _progress >= std::max(0.5f * length, length - ProgressSlack);
}
