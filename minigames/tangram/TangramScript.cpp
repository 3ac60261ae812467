/*
 * Runs one letter's round of drag and drop. Start collects slots and pieces, shuffles the pieces
 * into _currentList and starts the routines that bring them on in batches. A drop goes through
 * CheckAns, which either sends the piece on to its slot (RightDrop, then Placed) or back again
 * (WrongDrop). Placed then frees the remaining pieces, starts the next batch or ends the round.
 * _currentList holds the pieces not yet placed, and ToggleRemaining locks their colliders while a
 * batch arrives or a dropped piece is moving, so drops are handled one at a time.
 */
#include "minigames/tangram/TangramScript.h"

#include <algorithm>
#include <sstream>

#include "common/CustomExtensions.h"
#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/GameScreenHandler.h"
#include "minigames/shared/CameraRaycaster.h"
#include "minigames/shared/ColliderLock.h"
#include "minigames/shared/ColliderOverlap.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Changes only the alpha of sprite and label, keeping their colours. A piece lacking either one is
// still handled for the other.
void SetAlpha(GameObject& piece, float alpha) {
    if (auto* r = piece.GetComponent<engine::SpriteRenderer>()) {
        engine::Color c = r->color();
        c.a = alpha;
        r->SetColor(c);
    }
    if (engine::ui::Text* label = TangramScript::LabelOf(piece)) {
        engine::Color c = label->color();
        c.a = alpha;
        label->SetColor(c);
    }
}

}  // namespace

// Returns the part between the first and second underscore, or up to the end when there is no
// second: "R_Square_2" has them at 1 and 8, so six characters from index 2 give "Square". A name
// without an underscore gives an empty string. SlotFor matches pieces to slots by this text, so
// the naming scheme must stay the same on both.
std::string TangramScript::ShapeOf(const std::string& name) {
    const size_t first = name.find('_');
    if (first == std::string::npos) return "";
    const size_t second = name.find('_', first + 1);
    return name.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

// Relies on the canvas being the piece's first child; another child put before it would make this
// return null.
engine::ui::Canvas* TangramScript::CanvasOf(const GameObject& piece) {
    if (piece.transform().childCount() < 1) return nullptr;
    return piece.transform().GetChild(0).gameObject().GetComponent<engine::ui::Canvas>();
}

// Goes down two levels, first child of the first child, so it depends on the same child order as
// CanvasOf.
engine::ui::Text* TangramScript::LabelOf(const GameObject& piece) {
    if (piece.transform().childCount() < 1) return nullptr;
    const engine::Transform& canvas = piece.transform().GetChild(0);
    if (canvas.childCount() < 1) return nullptr;
    return canvas.GetChild(0).gameObject().GetComponent<engine::ui::Text>();
}

// Sprite and canvas are sorted separately, so both orders have to change together; otherwise the
// label could end up behind its own piece or above another one.
void TangramScript::SetOrders(GameObject& piece, int sprite, int canvas) {
    if (auto* r = piece.GetComponent<engine::SpriteRenderer>()) r->SetSortingOrder(sprite);
    if (engine::ui::Canvas* c = CanvasOf(piece)) c->SetSortingOrder(canvas);
}

void TangramScript::Start() {
    // Added before the early return below and kept in _raycaster, which OnDestroy needs to remove
    // it.
    _raycaster = minigames::AddCameraRaycaster();
    _wrongAnims = {wrongAnim1, wrongAnim2};
    _objectsSpawnPos = {{-5, -5.7f, 0}, {0, -5.7f, 0}, {5, -5.7f, 0}};
    if (!alphabetsFaded || !alphabetsOriginal) {
        engine::Debug::LogError("TangramScript: no slots or pieces to play with");
        return;
    }
    for (engine::Transform* child : alphabetsFaded->transform().children())
        _alphabetsFadedList.emplace_back(&child->gameObject());

    for (engine::Transform* child : alphabetsOriginal->transform().children()) {
        GameObject& piece = child->gameObject();
        _alphabetsOriginalList.emplace_back(&piece);
        float factor = 1;
        if (auto* r = piece.GetComponent<engine::SpriteRenderer>()) {
            // The bounds are read before the scale is set. Dividing by the larger side makes that
            // side DesiredSize long and keeps the proportions: a piece 3.8 wide and 1.9 high gets
            // DesiredSize / 3.8 on both axes. A piece with no extent keeps factor 1, which avoids
            // a division by zero.
            const Vector3 size = r->bounds().size();
            const float larger = std::max(size.x, size.y);
            if (larger > 0) factor = DesiredSize / larger;
            std::ostringstream sizeText, factorText;
            sizeText << "(" << size.x << ", " << size.y << ", " << size.z << ")";
            factorText << factor;
            engine::Debug::Log("------" + piece.name() + "------------------------------------");
            engine::Debug::Log("original size: " + sizeText.str());
            engine::Debug::Log("Scale Value: " + factorText.str());
        }
        piece.transform().SetLocalScale({factor, factor, factor});
        _currentList.emplace_back(&piece);
        if (auto* drag = piece.GetComponent<DragDropHandler>()) {
            drag->OnBeginDrag.Subscribe(this,
                                        [this](GameObject* p, Vector3 v) { OnDragStart(p, v); });
            drag->OnDrag.Subscribe(this, [this](GameObject* p, Vector3 v) { CheckDrag(p, v); });
            drag->OnCompleteDrag.Subscribe(this,
                                           [this](GameObject* p, Vector3 v) { CheckAns(p, v); });
        }
    }
    _totalCount = static_cast<int>(_alphabetsOriginalList.size());
    CustomExtensions::Shuffle(_currentList);

    if (finalImage) finalImage->SetActive(false);
    // The slots are hidden by alpha and stay active, because SlotFor needs their colliders. Placed
    // makes a slot's sprite opaque once its piece is in.
    for (const auto& slot : _alphabetsFadedList)
        if (auto* r = slot->GetComponent<engine::SpriteRenderer>()) r->SetColor({1, 1, 1, 0});
    // Locks the pieces until SpawnObjects has brought in the first batch.
    ToggleRemaining(false);

    const std::string letter = GameScreenHandler::CurrentLetter;
    for (engine::ui::Canvas* canvas :
         alphabetsOriginal->GetComponentsInChildren<engine::ui::Canvas>(true))
        canvas->SetSortingLayerName("Foreground");
    // The template builder writes "A" on each label as a placeholder; the letter being played
    // replaces it here.
    for (engine::ui::Text* label :
         alphabetsOriginal->GetComponentsInChildren<engine::ui::Text>(true)) {
        label->SetText(letter);
        label->SetColor({1, 1, 1, 1});
    }
    // The labels are set opaque above; the pieces come in transparent and
    // their batch fades sprite and label in together.
    for (const auto& piece : _alphabetsOriginalList) SetAlpha(*piece, 0);
    StartRoutine(InitializeGame());
}

engine::Routine TangramScript::InitializeGame() {
    if (dino) engine::Tweens::MoveX(dino->transform(), dinoPosX, 1.5f);
    // Waits as long as the walk takes, so the mascot stands still before it turns idle and the
    // first pieces appear.
    co_await engine::WaitForSeconds(1.5f);
    PlayMascot(idleAnim);
    StartRoutine(SpawnObjects());
}

// Takes the first entries of _currentList as the next batch. Placed has erased the earlier ones by
// then, so no index into the list has to be remembered. The colliders stay locked until the whole
// batch has been brought in.
engine::Routine TangramScript::SpawnObjects() {
    ++_batches;
    _miniAnsCount = 0;
    // Every batch gets its own demonstration (a child who has placed the
    // first batch may not see where the next pieces go in the outline):
    // the hand shows the batch's first piece until a piece of it is dragged.
    _showTutorials = true;
    // Clearing the reference at once lets the !_copy test below pick a piece of the new batch.
    if (_copy) engine::Destroy(_copy.get());
    _copy.Reset();
    // The last batch may be smaller. BatchSize must not exceed the three entries of
    // _objectsSpawnPos, which the loop indexes by place in the batch.
    _objectsToSpawn = std::min(BatchSize, static_cast<int>(_currentList.size()));
    const std::vector<Ref<GameObject>> batch(_currentList.begin(),
                                             _currentList.begin() + _objectsToSpawn);
    for (size_t i = 0; i < batch.size(); ++i) {
        // The routine pauses between pieces, so one may have been destroyed since the batch was
        // copied.
        if (!batch[i]) continue;
        GameObject& piece = *batch[i];
        piece.transform().SetPosition(_objectsSpawnPos[i]);
        if (auto* r = piece.GetComponent<engine::SpriteRenderer>())
            engine::Tweens::Fade(*r, 1, 0.5f);
        if (engine::ui::Text* label = LabelOf(piece)) engine::Tweens::Fade(*label, 1, 0.5f);
        // True only for the first live piece of the batch, since _copy is set from then on.
        if (_showTutorials && !_copy) {
            GameObject& copy = engine::Instantiate(piece, piece.transform().position(),
                                                   piece.transform().rotationZ());
            // The exact name matters: the matching slot is looked up by it below.
            copy.SetName(piece.name());
            _copy = &copy;
        }
        // Staggers the pieces, with fades that overlap. In a batch of three they start at 0, 0.3
        // and 0.6 s and the colliders come on at 0.9 s, while the third fade still runs until 1.1
        // s.
        co_await engine::WaitForSeconds(0.3f);
    }
    ToggleRemaining(true);

    if (_showTutorials && _copy) {
        // The copy is only for show: with its drag handler and collider off it cannot be picked up
        // in place of the real piece. It was made just as the fade began, so its alpha has to be
        // set to 1 by hand.
        if (auto* drag = _copy->GetComponent<DragDropHandler>()) drag->SetEnabled(false);
        ToggleCollider(_copy.get(), false);
        SetAlpha(*_copy, 1);
        _startPosition = _copy->transform().position();
        _copy->transform().SetPosition({0, 0, 0});
        engine::Transform* slot = alphabetsFaded->transform().Find(_copy->name());
        // With no slot of that name the demonstration starts and ends at the pad.
        _endPosition = slot ? slot->position() : _startPosition;
        if (HandInstruction* hand = HandInstruction::Instance()) {
            _instructionKey =
                hand->ShowDragInstruction(_startPosition, _endPosition, 1, 0.1f, _copy.get());
        } else {
            engine::Debug::LogError("TangramScript: no HandInstruction in the scene");
        }
    }
}

void TangramScript::OnDragStart(GameObject* piece, Vector3) {
    minigames::PlayClip("click");
    if (!piece) return;
    // The pad size is saved before the piece takes its size in the letter, and WrongDrop restores
    // it. One field is enough because only one piece is handled at a time.
    _currentObjectScale = piece->transform().localScale();
    piece->transform().SetLocalScale({objectScale, objectScale, objectScale});
}

void TangramScript::CheckDrag(GameObject* piece, Vector3 position) {
    if (HandInstruction* hand = HandInstruction::Instance()) hand->HideInstruction(_instructionKey);
    _showTutorials = false;
    if (!piece) return;
    piece->transform().SetPosition(position);
    // Lifts sprite and label while the piece is dragged; WrongDrop lowers them again once the
    // piece is back.
    SetOrders(*piece, DragSpriteOrder, DragCanvasOrder);
}

void TangramScript::CheckAns(GameObject* piece, Vector3 pos) {
    if (!piece) return;
    if (GameObject* slot = SlotFor(*piece))
        RightDrop(*piece, *slot);
    else
        WrongDrop(*piece, pos);
}

GameObject* TangramScript::SlotFor(const GameObject& piece) const {
    // Of the free slots of the piece's shape that touch it, the one it covers
    // most, and of equal ones the one whose centre is nearest. (The first one
    // touching would often be a neighbour of the same shape that meets the
    // piece only along an edge or at a corner.)
    const auto* pieceCollider = piece.GetComponent<engine::Collider2D>();
    if (!pieceCollider) return nullptr;
    const std::string shape = ShapeOf(piece.name());
    const Vector3 at = pieceCollider->bounds().center();
    GameObject* best = nullptr;
    float bestArea = 0, bestDistance = 0;
    // Nothing here asks whether a slot is filled: the loop relies on Placed having switched that
    // slot's collider off.
    for (const auto& slotRef : _alphabetsFadedList) {
        GameObject* slot = slotRef.get();
        const auto* slotCollider = slot ? slot->GetComponent<engine::Collider2D>() : nullptr;
        if (!slotCollider || ShapeOf(slot->name()) != shape ||
            !slotCollider->IsTouching(*pieceCollider))
            continue;
        const float area = minigames::OverlapArea(*pieceCollider, *slotCollider);
        const float distance = Vector3::Distance(slotCollider->bounds().center(), at);
        constexpr float SameArea = 1e-3f;
        // Areas within 0.001 of each other count as equal, and then the nearer centre wins.
        if (!best || area > bestArea + SameArea ||
            (area > bestArea - SameArea && distance < bestDistance)) {
            best = slot;
            // Keeps the largest area seen even when a nearer slot with a slightly smaller one
            // wins, so ties cannot drift downwards. After 2.0 and 1.9995, a slot with 1.9988 is
            // still refused; measured against 1.9995 it would have passed as equal.
            bestArea = std::max(area, bestArea);
            bestDistance = distance;
        }
    }
    return best;
}

void TangramScript::RightDrop(GameObject& piece, GameObject& slot) {
    // The drop sound at the drop, the letter's name once it has sounded
    // (both through the effect player, so the sounds switch silences them).
    const std::shared_ptr<engine::AudioClip> drop = minigames::NamedClip("tangram_drop");
    // Without a drop clip the delay is zero, so the letter's name is still spoken.
    const float dropLength = drop ? drop->length() : 0.0f;
    minigames::PlayClip(drop);
    Invoke([] { minigames::PlayLetterName(minigames::FirstLetter()); }, dropLength);
    PlayMascot(happyAnim);
    // The piece is still in _currentList here, so it is locked along with the others. They stay
    // locked until Placed, which keeps a second piece from being dropped on this slot while its
    // collider is still on.
    ToggleRemaining(false);
    Ref<GameObject> pieceRef(&piece);
    Ref<GameObject> slotRef(&slot);
    // The steps are chained: a 0.3 s move, then the star, the label's fade and the pulse together,
    // and Placed when the pulse ends. The callbacks hold Refs and test them, as the objects may be
    // gone by then.
    engine::Tweens::Move(piece.transform(), slot.transform().position(), 0.3f)
        .OnComplete([this, pieceRef, slotRef] {
            if (!pieceRef) return;
            SpawnStar(pieceRef->transform().position());
            if (engine::ui::Text* label = LabelOf(*pieceRef)) engine::Tweens::Fade(*label, 0, 0.5f);
            minigames::PulseRight(*pieceRef).OnComplete(
                [this, pieceRef, slotRef] { Placed(pieceRef, slotRef); });
        });
}

void TangramScript::Placed(Ref<GameObject> piece, Ref<GameObject> slot) {
    ++_miniAnsCount;
    ++_ansCount;
    // Also drops entries whose object no longer exists. This has to come before the next
    // SpawnObjects, which takes its batch from the front of the list.
    std::erase_if(_currentList,
                  [&piece](const Ref<GameObject>& r) { return !r || r.get() == piece.get(); });
    if (piece) piece->SetActive(false);
    if (slot) {
        if (auto* r = slot->GetComponent<engine::SpriteRenderer>()) r->SetColor({1, 1, 1, 1});
        ToggleCollider(slot.get(), false);
    }
    // _miniAnsCount restarts with each batch while _ansCount runs through the round. With seven
    // pieces in batches of three, the third and sixth placements start a new batch and the seventh
    // ends the round.
    if (_miniAnsCount != _objectsToSpawn) {
        ToggleRemaining(true);
    } else if (_ansCount == _totalCount) {
        PlayMascot(jumpingAnim);
        if (finalImage) finalImage->SetActive(true);
        if (dottedImage) dottedImage->SetActive(false);
        // The finished picture takes the place of the filled slots, which would otherwise be drawn
        // as well.
        for (const auto& s : _alphabetsFadedList)
            if (s) s->SetActive(false);
        if (GameObject* placeholders = GameObject::Find("Placeholders"))
            placeholders->SetActive(false);
        Invoke([this] { VictoryAnim(); }, 1);
    } else {
        StartRoutine(SpawnObjects());
    }
}

void TangramScript::WrongDrop(GameObject& piece, Vector3 pos) {
    minigames::PlayClip(minigames::WrongClip);
    // Shuffling and taking the front picks one of the two wrong animations at random; the same one
    // can come twice in a row.
    CustomExtensions::Shuffle(_wrongAnims);
    PlayMascot(_wrongAnims.front());
    ToggleRemaining(false);
    piece.transform().SetLocalScale(_currentObjectScale);
    Ref<GameObject> ref(&piece);
    // After the shake the piece glides to pos, the position handed over by the drag event. It
    // keeps its raised orders until it arrives, so it passes over the other pieces, and only then
    // are the colliders switched on again.
    minigames::ShakeWrong(piece).OnComplete([this, ref, pos] {
        if (!ref) return;
        engine::Tweens::Move(ref->transform(), pos, 0.5f).OnComplete([this, ref] {
            if (ref) SetOrders(*ref, ReturnedSpriteOrder, ReturnedCanvasOrder);
            ToggleRemaining(true);
        });
    });
}

void TangramScript::ToggleCollider(GameObject* object, bool status) {
    minigames::ToggleCollider(object, status);
}

void TangramScript::ToggleRemaining(bool status) {
    // Covers every unplaced piece, including those still waiting for a later batch.
    for (const auto& piece : _currentList) ToggleCollider(piece.get(), status);
}

void TangramScript::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

void TangramScript::SpawnStar(Vector3 position) {
    minigames::SpawnStar(spawnStar.get(), position);
}

void TangramScript::VictoryAnim() {
    ++_victories;
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_3", .starCount = 15});
}

// Ignores a missing animator or an empty state name, so callers need not check either.
void TangramScript::PlayMascot(const std::string& state) {
    if (dinoAnim && !state.empty()) dinoAnim->Play(state);
}
