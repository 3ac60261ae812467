/*
 * Plays a drag-and-drop puzzle whose pieces are matched to slots by equal object names. Awake
 * takes the letter, Start instantiates its template, sorts the children into lists and subscribes
 * to the drag events, and InitializeGame brings the pieces in, unlocks them and shows the hint.
 * From then on the events drive the game: CheckAnswer ends in RightDrop or WrongDrop, whose tween
 * chains start by locking the pieces. They share _originalParts, because ToggleRemaining switches
 * just the colliders of pieces still in it. The fourth placed piece leads through Placed to
 * CompletePuzzle.
 */
#include "minigames/jigsaw/JigsawPuzzleScript.h"

#include <algorithm>
#include <cctype>

#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameScreenHandler.h"
#include "flow/SoundLoader.h"
#include "minigames/shared/CameraRaycaster.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"
#include "services/PluginManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// The first "_"-separated field of a name and the one after it.
std::string Field(const std::string& name, int index) {
    // Each turn moves start past one more underscore: for "Jigsaw_A", index 0 gives "Jigsaw" and
    // index 1 gives "A". A name with too few underscores gives an empty string.
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t cut = name.find('_', start);
        if (cut == std::string::npos) return {};
        start = cut + 1;
    }
    const size_t end = name.find('_', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void SetOrder(GameObject& piece, int order) {
    if (auto* r = piece.GetComponent<engine::SpriteRenderer>()) r->SetSortingOrder(order);
}

void Remove(std::vector<Ref<GameObject>>& list, const GameObject* object) {
    std::erase_if(list, [object](const Ref<GameObject>& r) { return r.get() == object; });
}

}  // namespace

bool JigsawPuzzleScript::IsAlphabetPiece(const GameObject& piece) {
    return Field(piece.name(), 0) == "alphabet";
}

GameObject* JigsawPuzzleScript::SlotOf(const GameObject& piece) const {
    for (const auto& slot : _fadedParts)
        if (slot && slot->name() == piece.name()) return slot.get();
    return nullptr;
}

void JigsawPuzzleScript::Awake() {
    _currentGameAlphabet = GameScreenHandler::CurrentLetter;
}

void JigsawPuzzleScript::Start() {
    // Comes before the early returns so that OnDestroy has the ray caster to hand back even when
    // no jigsaw was made.
    _raycaster = minigames::AddCameraRaycaster();
    if (_currentGameAlphabet.empty()) {
        engine::Debug::LogError("JigsawPuzzleScript: no current letter, no jigsaw to play");
        return;
    }
    // A letter "b" becomes "B", which matches a template named "Jigsaw_B". The cast to unsigned
    // char is needed because toupper is undefined for most negative values.
    const std::string capital(
        1, static_cast<char>(std::toupper(static_cast<unsigned char>(_currentGameAlphabet[0]))));
    const GameObject* prefab = nullptr;
    for (const auto& candidate : allJigsawPrefabs) {
        if (candidate && Field(candidate->name(), 1) == capital) {
            prefab = candidate.get();
            break;
        }
    }
    if (!prefab && jigsawTemplate) prefab = jigsawTemplate(capital[0]);
    if (!prefab) {
        engine::Debug::LogError("JigsawPuzzleScript: no jigsaw template for the letter " + capital);
        return;
    }
    GameObject& jigsaw = engine::Instantiate(*prefab, Vector3{0, 0, 0}, 0);
    jigsaw.transform().SetParent(&transform(), true);
    _jigsawObjects = &jigsaw;
    engine::Transform& root = jigsaw.transform();
    // Guards the four GetChild calls below; a jigsaw that fails here stays in the scene but gets
    // no drag subscriptions and no entry.
    if (root.childCount() < 4) {
        engine::Debug::LogError("JigsawPuzzleScript: the jigsaw " + prefab->name() +
                                " has fewer than four children");
        return;
    }

    for (engine::Transform* child : root.GetChild(0).children()) {
        GameObject& piece = child->gameObject();
        _originalParts.emplace_back(&piece);
        if (auto* drag = piece.GetComponent<DragDropHandler>()) {
            drag->OnBeginDrag.Subscribe(this,
                                        [this](GameObject* p, Vector3 v) { OnDragStart(p, v); });
            drag->OnDrag.Subscribe(this, [this](GameObject* p, Vector3 v) { CheckDrag(p, v); });
            drag->OnCompleteDrag.Subscribe(this,
                                           [this](GameObject* p, Vector3 v) { CheckAnswer(p, v); });
        }
        ToggleCollider(&piece, false);
    }
    for (engine::Transform* child : root.GetChild(1).children()) {
        GameObject& slot = child->gameObject();
        _fadedParts.emplace_back(&slot);
        // Hidden through zero alpha rather than by deactivating it, since CheckAnswer still needs
        // the slot's collider to test for contact.
        if (auto* r = slot.GetComponent<engine::SpriteRenderer>())
            r->SetColor(engine::Color(1, 1, 1, 0));
    }
    for (engine::Transform* child : root.GetChild(2).children())
        _dottedImages.emplace_back(&child->gameObject());
    for (engine::Transform* child : root.GetChild(3).children()) {
        _finalImages.emplace_back(&child->gameObject());
        child->gameObject().SetActive(false);
    }
    StartRoutine(InitializeGame());
}

engine::Routine JigsawPuzzleScript::InitializeGame() {
    if (car) engine::Tweens::MoveX(car->transform(), CarStopX, 2);
    PlayClip("car_enter");
    co_await engine::WaitForSeconds(2);
    PlayMascot(idleAnim);

    // The loop suspends between pieces, so it walks a copy that stays valid if _originalParts
    // changes meanwhile.
    const std::vector<Ref<GameObject>> pieces = _originalParts;
    for (const auto& piece : pieces) {
        // A move lasts 0.6 seconds but the next starts after 0.4, so neighbours overlap by 0.2:
        // four pieces start at 0, 0.4, 0.8 and 1.2 seconds.
        if (piece) engine::Tweens::MoveY(piece->transform(), PieceRestY, 0.6f);
        co_await engine::WaitForSeconds(0.4f);
    }
    // No wait follows up to the end of the routine, so _instructionKey is set before a drag can
    // begin and OnDragStart has the key to hide.
    ToggleRemaining(true);

    engine::Transform* lower =
        _jigsawObjects ? _jigsawObjects->transform().FindPath("OriginalParts/alphabet_lower")
                       : nullptr;
    engine::Transform* lowerSlot =
        _jigsawObjects ? _jigsawObjects->transform().FindPath("FadedParts/alphabet_lower")
                       : nullptr;
    if (!lower || !lowerSlot) {
        engine::Debug::LogError(
            "JigsawPuzzleScript: the jigsaw has no alphabet_lower piece and slot");
        co_return;
    }
    GameObject& dummy =
        engine::Instantiate(lower->gameObject(), lower->position(), lower->rotationZ());
    _dummyObj = &dummy;
    // The copy serves the hint alone: with collider and drag handler off it can't be picked up,
    // and as it is not in _originalParts, ToggleRemaining never wakes it.
    ToggleCollider(&dummy, false);
    if (auto* drag = dummy.GetComponent<DragDropHandler>()) drag->SetEnabled(false);
    _startPos = dummy.transform().position();
    _endPos = lowerSlot->position();
    if (HandInstruction* hand = HandInstruction::Instance()) {
        _instructionKey = hand->ShowDragInstruction(_startPos, _endPos, 1, 0.1f, &dummy);
    } else {
        engine::Debug::LogError("JigsawPuzzleScript: no HandInstruction in the scene");
        engine::Destroy(dummy);
    }
}

void JigsawPuzzleScript::OnDragStart(GameObject*, Vector3) {
    if (HandInstruction* hand = HandInstruction::Instance()) hand->HideInstruction(_instructionKey);
    PlayClip("jigsaw_clickanddrop");
}

void JigsawPuzzleScript::CheckDrag(GameObject* piece, Vector3 position) {
    if (!piece) return;
    piece->transform().SetPosition(position);
    piece->transform().SetLocalScale({PlacedScale, PlacedScale, PlacedScale});
    SetOrder(*piece, DragOrder);
}

// Tests the piece against the slots until one both touches it and bears its name. Touching a
// foreign slot plays the click but does not end the search, so a piece lying across two slots is
// still accepted if one is its own. A piece without a collider, or with no matching contact, goes
// to WrongDrop.
void JigsawPuzzleScript::CheckAnswer(GameObject* piece, Vector3 originalPos) {
    if (!piece) return;
    auto* pieceCollider = piece->GetComponent<engine::Collider2D>();
    for (const auto& slotRef : _fadedParts) {
        GameObject* slot = slotRef.get();
        if (!slot || !pieceCollider) continue;
        auto* slotCollider = slot->GetComponent<engine::Collider2D>();
        if (!slotCollider || !slotCollider->IsTouching(*pieceCollider)) continue;
        PlayClip("jigsaw_clickanddrop");
        if (slot->name() != piece->name()) continue;
        RightDrop(*piece, *slot);
        return;
    }
    WrongDrop(*piece, originalPos);
}

void JigsawPuzzleScript::RightDrop(GameObject& piece, GameObject& slot) {
    PlayMascot(happyAnim);
    // Must come before the Remove below: this switches off the dropped piece's collider too, and
    // once the piece has left _originalParts no later ToggleRemaining(true) turns it on, so a
    // placed piece stays put.
    ToggleRemaining(false);
    (IsAlphabetPiece(piece) ? _alphabetParts : _objectParts).emplace_back(&piece);
    Remove(_originalParts, &piece);

    // The callbacks hold Refs because the objects may be gone by the time the tweens end; Placed
    // runs after 0.3 + 0.5 = 0.8 seconds.
    Ref<GameObject> pieceRef(&piece);
    Ref<GameObject> slotRef(&slot);
    engine::Tweens::Move(piece.transform(), slot.transform().position(), 0.3f)
        .OnComplete([this, pieceRef, slotRef] {
            if (!pieceRef) return;
            engine::Tweens::PunchScale(pieceRef->transform(), {0.2f, 0.2f, 0.2f}, 0.5f, 2, 1)
                .OnComplete([this, pieceRef, slotRef] { Placed(pieceRef, slotRef); });
        });
}

// Counts the piece once it has landed, then finishes a pair, finishes the game or hands the turn
// back. Placing letter, object, letter gives counts 1/0, 1/1 and 2/1, so the third drop shows the
// letter picture; the fourth gives 2/2 and completes the puzzle.
void JigsawPuzzleScript::Placed(Ref<GameObject> pieceRef, Ref<GameObject> slotRef) {
    if (!pieceRef) return;
    GameObject& piece = *pieceRef;
    SpawnStar(piece.transform().position());
    SetOrder(piece, RestOrder);
    if (slotRef) slotRef->SetActive(false);

    const char letter = _currentGameAlphabet.empty() ? 'A' : _currentGameAlphabet[0];
    SoundLoader* sounds = SoundLoader::Instance();
    auto finishPair = [&](std::vector<Ref<GameObject>>& placed, size_t picture,
                          std::shared_ptr<engine::AudioClip> clip) {
        if (picture < _finalImages.size() && _finalImages[picture])
            _finalImages[picture]->SetActive(true);
        for (const auto& p : placed)
            if (p) p->SetActive(false);
        if (PluginManager* services = PluginManager::Instance()) services->PlaySound(clip);
    };
    if (IsAlphabetPiece(piece)) {
        if (++_alphabetAnswerCount == 2)
            finishPair(_alphabetParts, 0, sounds ? sounds->GetAlphabetClip(letter) : nullptr);
        else
            ToggleRemaining(true);
    } else {
        if (++_objectAnswerCount == 2)
            finishPair(_objectParts, 1, sounds ? sounds->GetObjectClip(letter, 1) : nullptr);
        else
            ToggleRemaining(true);
    }
    // Also gives back the pieces left over after the first finished pair, which finishPair itself
    // does not unlock.
    if (_alphabetAnswerCount == 2 && _objectAnswerCount == 2)
        CompletePuzzle();
    else
        ToggleRemaining(true);
}

// Keeps the unplaced pieces locked for the shake and the way back, 0.75 + 0.4 = 1.15 seconds. The
// piece never left _originalParts, so the final ToggleRemaining(true) frees it with the rest.
void JigsawPuzzleScript::WrongDrop(GameObject& piece, Vector3 originalPos) {
    PlayClip("try_again");
    PlayMascot(wrongAnim);
    ToggleRemaining(false);
    piece.transform().SetLocalScale({RestScale, RestScale, RestScale});
    Ref<GameObject> pieceRef(&piece);
    engine::Tweens::PunchPosition(piece.transform(), {0.2f, 0, 0}, 0.75f, 10, 1)
        .OnComplete([this, pieceRef, originalPos] {
            if (!pieceRef) return;
            engine::Tweens::Move(pieceRef->transform(), originalPos, 0.4f)
                .OnComplete([this, pieceRef] {
                    if (pieceRef) SetOrder(*pieceRef, RestOrder);
                    ToggleRemaining(true);
                });
        });
}

void JigsawPuzzleScript::CompletePuzzle() {
    for (const auto& dotted : _dottedImages)
        if (dotted) dotted->SetActive(false);
    PlayClip("car_exit");
    if (car) engine::Tweens::MoveX(car->transform(), CarExitX, 6);
    PlayMascot(movingAnim);
    // The victory starts 2 seconds into the car's 6-second drive, so the two overlap.
    Invoke([this] { VictoryAnim(); }, 2);
}

void JigsawPuzzleScript::ToggleCollider(GameObject* object, bool status) {
    if (!object) return;
    if (auto* c = object->GetComponent<engine::Collider2D>()) c->SetEnabled(status);
}

void JigsawPuzzleScript::ToggleRemaining(bool status) {
    for (const auto& piece : _originalParts) ToggleCollider(piece.get(), status);
}

void JigsawPuzzleScript::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

void JigsawPuzzleScript::SpawnStar(Vector3 position) {
    minigames::SpawnStar(spawnStar.get(), position);
}

void JigsawPuzzleScript::VictoryAnim() {
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_1", .starCount = 20});
}

void JigsawPuzzleScript::PlayClip(const std::string& name) {
    minigames::PlayClip(name);
}

void JigsawPuzzleScript::PlayMascot(const std::string& state) {
    if (carAnim) carAnim->Play(state);
}
