/*
 * Plays one round of drag-and-drop sorting as a chain of tween callbacks. Start labels and
 * shuffles the items and hands over to the InitializeGame routine, which plays the entry, shows
 * the drag hint and unlocks the items. Each drop then goes through CheckAnswer, either to
 * RightDrop, ItemSunk and ItemGone or to WrongDrop. The colliders of the remaining items serve as
 * the lock: they go off while a drop plays out and on again for the next drag. _objects shrinks
 * with each right drop, while _allObjects and _totalAnswers keep the full set.
 */
#include "minigames/upperlower/SortUpperAndLowerScript.h"

#include <algorithm>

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
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/sorting/SortingGameLoader.h"
#include "services/PluginManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Sets the alpha at once, without a tween, and keeps the colour. Either pointer may be null.
void SetAlpha(engine::SpriteRenderer* sprite, engine::ui::Text* label, float alpha) {
    if (sprite) {
        engine::Color c = sprite->color();
        c.a = alpha;
        sprite->SetColor(c);
    }
    if (label) {
        engine::Color c = label->color();
        c.a = alpha;
        label->SetColor(c);
    }
}

}  // namespace

engine::ui::Canvas* SortUpperAndLowerScript::CanvasOf(const GameObject& item) {
    if (item.transform().childCount() < 1) return nullptr;
    return item.transform().GetChild(0).gameObject().GetComponent<engine::ui::Canvas>();
}

engine::ui::Text* SortUpperAndLowerScript::LabelOf(const GameObject& item) {
    if (item.transform().childCount() < 1) return nullptr;
    const engine::Transform& canvas = item.transform().GetChild(0);
    if (canvas.childCount() < 1) return nullptr;
    return canvas.GetChild(0).gameObject().GetComponent<engine::ui::Text>();
}

engine::ui::Text* SortUpperAndLowerScript::TargetLabelOf(const GameObject& target) {
    return target.GetComponentInChildren<engine::ui::Text>(true);
}

// In each pair of order constants the canvas is above the sprite (30/40, 50/100, 1/2, 5/6), so the
// label stays in front of its own item. Keep that when changing the numbers.
void SortUpperAndLowerScript::SetOrders(GameObject& item, int sprite, int canvas) {
    if (auto* r = item.GetComponent<engine::SpriteRenderer>()) r->SetSortingOrder(sprite);
    if (engine::ui::Canvas* c = CanvasOf(item)) c->SetSortingOrder(canvas);
}

void SortUpperAndLowerScript::FadeItem(GameObject& item, float alpha, float seconds) {
    if (auto* r = item.GetComponent<engine::SpriteRenderer>())
        engine::Tweens::Fade(*r, alpha, seconds);
    if (engine::ui::Text* label = LabelOf(item)) engine::Tweens::Fade(*label, alpha, seconds);
}

// The ray caster is added before the checks, so OnDestroy has it to remove even when the set-up is
// refused. A refused set-up returns before the items are subscribed or the entry starts, so no
// round begins.
void SortUpperAndLowerScript::Start() {
    _raycaster = minigames::AddCameraRaycaster();
    _currentUpperAlphabet = minigames::UpperLetterText();
    _currentLowerAlphabet = minigames::LowerLetterText();
    _wrongAnims = {wrongAnim1, wrongAnim2};
    if (_currentUpperAlphabet.empty() || !objects || !target) {
        engine::Debug::LogError(
            "SortUpperAndLowerScript: no current letter, item group or targets to play with");
        return;
    }

    // Child order fixes the meaning of the index from here on: 0 is the capital target and 1 the
    // small one. RightDrop and the hint choose by it.
    for (engine::Transform* child : target->transform().children())
        _target.emplace_back(&child->gameObject());
    // Both sizes matter: InitializeGame indexes targetPos with the target's index, and ItemGone
    // reads _target[0] and _target[1] without a size check.
    if (_target.size() != 2 || targetPos.size() != 2) {
        engine::Debug::LogError("SortUpperAndLowerScript: needs exactly two targets and places");
        return;
    }
    if (engine::ui::Text* label = TargetLabelOf(*_target[0])) label->SetText(_currentUpperAlphabet);
    if (engine::ui::Text* label = TargetLabelOf(*_target[1])) label->SetText(_currentLowerAlphabet);

    for (engine::Transform* child : objects->transform().children()) {
        GameObject& item = child->gameObject();
        _objects.emplace_back(&item);
        _allObjects.emplace_back(&item);
        _objectPos.push_back(item.transform().position());
        if (auto* drag = item.GetComponent<DragDropHandler>()) {
            drag->OnBeginDrag.Subscribe(this,
                                        [this](GameObject* o, Vector3 v) { OnDragStart(o, v); });
            drag->OnDrag.Subscribe(this, [this](GameObject* o, Vector3 v) { CheckDrag(o, v); });
            drag->OnCompleteDrag.Subscribe(this,
                                           [this](GameObject* o, Vector3 v) { CheckAnswer(o, v); });
        }
    }

    // The places alone are shuffled, while the letters go by child order. As the places are the
    // items' own, no place is used twice by the shuffle. With 6 items, 0 to 2 get the small letter
    // and 3 to 5 the capital; with 5, n / 2 is 2, so two are small and three capital.
    CustomExtensions::Shuffle(_objectPos);
    const size_t n = _objects.size();
    for (size_t k = 0; k < n; ++k) {
        GameObject& item = *_objects[k];
        item.transform().SetPosition(_objectPos[k]);
        if (engine::ui::Text* label = LabelOf(item))
            label->SetText(k < n / 2 ? _currentLowerAlphabet : _currentUpperAlphabet);
    }
    _totalAnswers = static_cast<int>(n);
    // Nothing can be picked up until InitializeGame switches the colliders on after the entry.
    ToggleRemaining(false);
    StartRoutine(InitializeGame());
}

// Frames pass at each co_await, so the Refs are tested again before use. With both targets and a
// first item present, the waits add up to 1.5 + 2 * 0.3 + 0.5 = 2.6 seconds before the hint
// appears.
engine::Routine SortUpperAndLowerScript::InitializeGame() {
    if (dino) engine::Tweens::MoveX(dino->transform(), dinoPos, 1.5f);
    co_await engine::WaitForSeconds(1.5f);
    PlayMascot(idleAnim);

    for (size_t i = 0; i < _target.size(); ++i) {
        if (!_target[i]) continue;
        engine::Transform& t = _target[i]->transform();
        // Only x jumps to its final value; y stays where the template put it, so that the target
        // can slide from there. The 0.3 s wait is shorter than the 0.5 s slide, so the second
        // target starts while the first is still moving.
        t.SetPosition({targetPos[i].x, t.position().y, 0});
        engine::Tweens::MoveY(t, targetPos[i].y, 0.5f);
        co_await engine::WaitForSeconds(0.3f);
    }

    // A local copy keeps the indices steady across the wait inside the loop, whatever happens to
    // _objects meanwhile.
    const std::vector<Ref<GameObject>> items = _objects;
    for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k]) continue;
        FadeItem(*items[k], 1, 0.5f);
        if (k != 0) continue;
        GameObject& dummy = engine::Instantiate(*items[k], items[k]->transform().position(),
                                                items[k]->transform().rotationZ());
        _dummy = &dummy;
        if (auto* drag = dummy.GetComponent<DragDropHandler>()) drag->SetEnabled(false);
        ToggleCollider(&dummy, false);
        SetAlpha(dummy.GetComponent<engine::SpriteRenderer>(), LabelOf(dummy), 1);
        const engine::ui::Text* label = LabelOf(dummy);
        // The letter form decides where the hint leads. With two or more items the first one
        // carries the small letter and the hint goes to target 1; a single item carries the
        // capital (0 < 1 / 2 is false) and leads to target 0. A missing or empty label counts as
        // small.
        const char first = label && !label->text().empty() ? label->text()[0] : '\0';
        const bool capital = first >= 'A' && first <= 'Z';
        // The target's resting place: the second target is still sliding up now.
        const engine::Vector2 end = targetPos[capital ? 0 : 1];
        _endPos = {end.x, end.y, 0};
        SpawnStar(items[k]->transform().position());
        co_await engine::WaitForSeconds(0.5f);
    }

    if (_dummy) {
        _startPos = _dummy->transform().position();
        if (HandInstruction* hand = HandInstruction::Instance()) {
            _instructionKey = hand->ShowDragInstruction(_startPos, _endPos, 1, 0.1f, _dummy.get());
        } else {
            engine::Debug::LogError("SortUpperAndLowerScript: no HandInstruction in the scene");
            engine::Destroy(_dummy.get());
        }
    }
    // The items are unlocked before the instruction is spoken, so the child need not wait for it
    // to end.
    ToggleRemaining(true);

    if (instructionClip)
        minigames::PlayClip(instructionClip);
    else if (auto* loader = GameObject::FindObjectOfType<SortingGameLoader>())
        minigames::PlayClip(loader->GetInstructionClip());
    else
        engine::Debug::LogError("SortUpperAndLowerScript: no SortingGameLoader in the scene");
}

// Runs at the start of every drag, not just the first, and ends the hint as soon as the child
// takes over.
void SortUpperAndLowerScript::OnDragStart(GameObject*, Vector3) {
    if (HandInstruction* hand = HandInstruction::Instance()) hand->HideInstruction(_instructionKey);
    minigames::PlayClip("sorting_click");
}

// The script moves the item itself, to the position the handler passes in. The drag orders 50/100
// lift it above the resting items at 30/40.
void SortUpperAndLowerScript::CheckDrag(GameObject* item, Vector3 position) {
    if (!item) return;
    item->transform().SetPosition(position);
    SetOrders(*item, DragSpriteOrder, DragCanvasOrder);
}

// An item may touch both targets, so a mismatch does not end the search: "b" touching "B" and "b"
// fails at index 0 and is right at index 1. The comparison is case-sensitive, which is the whole
// point of the game. Touching no target, or having no collider or label, ends as a wrong drop.
void SortUpperAndLowerScript::CheckAnswer(GameObject* item, Vector3 originalPos) {
    if (!item) return;
    const auto* itemCollider = item->GetComponent<engine::Collider2D>();
    const engine::ui::Text* label = LabelOf(*item);
    for (size_t i = 0; i < _target.size(); ++i) {
        const GameObject* t = _target[i].get();
        const auto* targetCollider = t ? t->GetComponent<engine::Collider2D>() : nullptr;
        if (!itemCollider || !targetCollider || !targetCollider->IsTouching(*itemCollider))
            continue;
        const engine::ui::Text* targetLabel = TargetLabelOf(*t);
        if (label && targetLabel && label->text() == targetLabel->text()) {
            RightDrop(*item, i);
            return;
        }
    }
    WrongDrop(*item, originalPos);
}

void SortUpperAndLowerScript::RightDrop(GameObject& item, size_t targetIndex) {
    minigames::PlayLetterName(minigames::FirstLetter());
    PlayMascot(happyAnim);
    // Must come before the erase: the dropped item is then locked along with the rest, and later
    // unlocking passes it by because it has left _objects.
    ToggleRemaining(false);
    std::erase_if(_objects, [&item](const Ref<GameObject>& r) { return r.get() == &item; });

    const Vector3 t = _target[targetIndex]->transform().position();
    const float x = targetIndex == 0 ? t.x + objMoveCenter : t.x - objMoveCenter;
    // The tween outlives this call, so the callback holds a Ref, which can be tested, and not the
    // reference to the item.
    Ref<GameObject> ref(&item);
    engine::Tweens::Move(item.transform(), {x, t.y + objMoveUp, 0}, 0.25f).OnComplete([this, ref] {
        ItemSunk(ref);
    });
}

// Called once the item hangs above its target; the sinking begins here. It falls from the drag
// orders to 5/6, so the others must go down to 1/2 for the time being, or at 30/40 they would be
// drawn over it.
void SortUpperAndLowerScript::ItemSunk(Ref<GameObject> item) {
    if (!item) return;
    for (const auto& other : _objects)
        if (other) SetOrders(*other, BehindSpriteOrder, BehindCanvasOrder);
    SetOrders(*item, SinkingSpriteOrder, SinkingCanvasOrder);
    engine::Tweens::MoveY(item->transform(), item->transform().position().y - objMoveDown, 0.25f)
        .OnComplete([this, item] {
            if (!item) return;
            for (const auto& other : _objects)
                if (other) SetOrders(*other, RestSpriteOrder, RestCanvasOrder);
            SpawnStar(item->transform().position());
            if (auto* r = item->GetComponent<engine::SpriteRenderer>())
                engine::Tweens::Fade(*r, 0, 0.5f);
            // The label's fade carries the chain on. An item without a label must call ItemGone
            // directly, or it would never be counted and the round could not end.
            if (engine::ui::Text* label = LabelOf(*item))
                engine::Tweens::Fade(*label, 0, 0.5f).OnComplete([this, item] { ItemGone(item); });
            else
                ItemGone(item);
        });
}

// Counts even if the item itself has vanished, so the total can still be reached. With 6 items,
// the first five calls unlock the rest and the sixth starts the finale.
void SortUpperAndLowerScript::ItemGone(Ref<GameObject> item) {
    if (item) item->SetActive(false);
    ++_answerCount;
    if (_answerCount != _totalAnswers) {
        ToggleRemaining(true);
        return;
    }
    PlayMascot(jumpingAnim);
    if (_target[0])
        engine::Tweens::MoveX(_target[0]->transform(),
                              _target[0]->transform().position().x + targetMoveFinal, 1);
    // The victory hangs on the second target's tween alone, so it starts once, after the 1 s
    // slide.
    if (_target[1])
        engine::Tweens::MoveX(_target[1]->transform(),
                              _target[1]->transform().position().x - targetMoveFinal, 1)
            .OnComplete([this] { VictoryAnim(); });
}

// The item stays in _objects, so it is locked while it shakes and flies back and is unlocked with
// the others. It keeps its drag orders until it lands, so it passes in front of the resting items.
void SortUpperAndLowerScript::WrongDrop(GameObject& item, Vector3 originalPos) {
    minigames::PlayClip(minigames::WrongClip);
    CustomExtensions::Shuffle(_wrongAnims);
    PlayMascot(_wrongAnims.front());
    ToggleRemaining(false);
    Ref<GameObject> ref(&item);
    minigames::ShakeWrong(item).OnComplete([this, ref, originalPos] {
        if (!ref) return;
        engine::Tweens::Move(ref->transform(), originalPos, 0.5f).OnComplete([this, ref] {
            // Stands outside the test of ref, so the other items are unlocked even if this one
            // disappeared on its way back.
            ToggleRemaining(true);
            if (ref) SetOrders(*ref, RestSpriteOrder, RestCanvasOrder);
        });
    });
}

void SortUpperAndLowerScript::ToggleCollider(GameObject* object, bool status) {
    minigames::ToggleCollider(object, status);
}

void SortUpperAndLowerScript::ToggleRemaining(bool status) {
    for (const auto& item : _objects) ToggleCollider(item.get(), status);
}

void SortUpperAndLowerScript::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

void SortUpperAndLowerScript::SpawnStar(Vector3 position) {
    minigames::SpawnStar(spawnStar.get(), position);
}

void SortUpperAndLowerScript::VictoryAnim() {
    ++_victories;
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_2", .starCount = 20});
    // The mascot jumps on and a few stars keep coming until the next slot's
    // panel closes over the stage (else it stands still for the 3.5 s wait).
    minigames::StartEncore(*this, spawnStar.get());
}

// A missing animator or an empty state name is passed over, so a template may leave states unset.
void SortUpperAndLowerScript::PlayMascot(const std::string& state) {
    if (dinoAnim && !state.empty()) dinoAnim->Play(state);
}
