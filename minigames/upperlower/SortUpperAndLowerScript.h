// The upper and lower sorting game: the mascot walks in, two targets slide
// up into place (the left one labelled with the current letter as a capital,
// the right one with the small letter), and letter items fade in at shuffled
// places, the first half of them (in child order) showing the small letter
// and the rest the capital. The child drags each item into the target of
// its letter form; it dives into the target and vanishes. When all are
// sorted the targets slide apart, the mascot jumps and the victory follows.
//
// Template layout: every child of `objects` is an item with a sprite, a 2D
// collider and a DragDropHandler; its child 0 is a world-space canvas whose
// child 0 is the label. The item group stays at the world origin,
// unrotated and unscaled (an item's local position is its world position).
// `target` holds exactly two targets, the capital one first; each has a 2D
// collider and a text label below it (the first label among its children).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/media/AudioClip.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace engine

/// The upper and lower sorting mini-game.
class SortUpperAndLowerScript final : public engine::ComponentOf<SortUpperAndLowerScript> {
public:
    /// Sorting orders of an item's sprite and canvas at rest, while dragged,
    /// while another item sinks into a target, and while it sinks itself.
    static constexpr int RestSpriteOrder = 30;
    static constexpr int RestCanvasOrder = 40;
    static constexpr int DragSpriteOrder = 50;
    static constexpr int DragCanvasOrder = 100;
    static constexpr int BehindSpriteOrder = 1;
    static constexpr int BehindCanvasOrder = 2;
    static constexpr int SinkingSpriteOrder = 5;
    static constexpr int SinkingCanvasOrder = 6;

    // --- set by the template builder ---
    /// The mascot, moved along x at entry.
    engine::Ref<engine::GameObject> dino;
    /// Holds the letter items as children.
    engine::Ref<engine::GameObject> objects;
    /// Holds the two targets: first the capital one, then the small-letter one.
    engine::Ref<engine::GameObject> target;
    /// Star burst.
    engine::Ref<engine::GameObject> spawnStar;
    /// The mascot's states.
    engine::Ref<engine::Animator> dinoAnim;
    /// Per target: its x, and the y to which it slides at entry.
    std::vector<engine::Vector2> targetPos;
    /// Sideways offset of an item above its target (+ capital, - small).
    float objMoveCenter = 0;
    /// How far an item sinks into its target.
    float objMoveDown = 0;
    /// Height above the target's position where an item first goes.
    float objMoveUp = 0;
    /// How far the targets slide apart at the end.
    float targetMoveFinal = 0;
    /// World x at which the mascot stops.
    float dinoPos = 0;
    /// Names of the mascot's states (happy and wrong return to idle by themselves).
    std::string idleAnim, walkingAnim, jumpingAnim, happyAnim, wrongAnim1, wrongAnim2;
    /// This game's own spoken instruction. The sorting slot's loader holds
    /// the see-saw's sentence for the whole slot ("big letters on one side"),
    /// which asks for something else than this game does; each sorting game
    /// says its own, so the loader's clip is played only when this is unset.
    std::shared_ptr<engine::AudioClip> instructionClip;

    SortUpperAndLowerScript() = default;
    /// A copy keeps the set-up fields and starts with no game.
    SortUpperAndLowerScript(const SortUpperAndLowerScript& o)
        : ComponentOf(o),
          dino(o.dino),
          objects(o.objects),
          target(o.target),
          spawnStar(o.spawnStar),
          dinoAnim(o.dinoAnim),
          targetPos(o.targetPos),
          objMoveCenter(o.objMoveCenter),
          objMoveDown(o.objMoveDown),
          objMoveUp(o.objMoveUp),
          targetMoveFinal(o.targetMoveFinal),
          dinoPos(o.dinoPos),
          idleAnim(o.idleAnim),
          walkingAnim(o.walkingAnim),
          jumpingAnim(o.jumpingAnim),
          happyAnim(o.happyAnim),
          wrongAnim1(o.wrongAnim1),
          wrongAnim2(o.wrongAnim2),
          instructionClip(o.instructionClip) {}

    /// Labels the targets and items, shuffles the items' places and starts the entry.
    void Start() override;
    /// Takes the camera's ray caster away again.
    void OnDestroy() override;
    std::string TypeName() const override { return "SortUpperAndLowerScript"; }

    /// The label of an item (child 0 of child 0), or null.
    static engine::ui::Text* LabelOf(const engine::GameObject& item);
    /// The canvas of an item (child 0), or null.
    static engine::ui::Canvas* CanvasOf(const engine::GameObject& item);
    /// The label of a target (the first text among its children), or null.
    static engine::ui::Text* TargetLabelOf(const engine::GameObject& target);

    // --- read-only views (bots, tests) ---
    /// Items not yet sorted.
    const std::vector<engine::Ref<engine::GameObject>>& remaining() const { return _objects; }
    /// Every item, in child order.
    const std::vector<engine::Ref<engine::GameObject>>& allItems() const { return _allObjects; }
    /// The two targets, capital first.
    const std::vector<engine::Ref<engine::GameObject>>& targets() const { return _target; }
    int answerCount() const { return _answerCount; }
    int totalAnswers() const { return _totalAnswers; }
    int instructionKey() const { return _instructionKey; }
    const std::string& currentUpperAlphabet() const { return _currentUpperAlphabet; }
    const std::string& currentLowerAlphabet() const { return _currentLowerAlphabet; }
    /// The tutorial's drag: start and end.
    engine::Vector3 tutorialStart() const { return _startPos; }
    engine::Vector3 tutorialEnd() const { return _endPos; }
    /// Times the victory display started (one when won).
    int victories() const { return _victories; }

private:
    engine::Routine InitializeGame();
    void OnDragStart(engine::GameObject* item, engine::Vector3 position);
    void CheckDrag(engine::GameObject* item, engine::Vector3 position);
    void CheckAnswer(engine::GameObject* item, engine::Vector3 originalPos);
    void RightDrop(engine::GameObject& item, size_t targetIndex);
    void ItemSunk(engine::Ref<engine::GameObject> item);
    void ItemGone(engine::Ref<engine::GameObject> item);
    void WrongDrop(engine::GameObject& item, engine::Vector3 originalPos);
    void ToggleCollider(engine::GameObject* object, bool status);
    void ToggleRemaining(bool status);
    void SpawnStar(engine::Vector3 position);
    void VictoryAnim();
    void PlayMascot(const std::string& state);
    static void SetOrders(engine::GameObject& item, int sprite, int canvas);
    static void FadeItem(engine::GameObject& item, float alpha, float seconds);

    std::vector<engine::Ref<engine::GameObject>> _objects;
    std::vector<engine::Ref<engine::GameObject>> _allObjects;
    std::vector<engine::Ref<engine::GameObject>> _target;
    std::vector<engine::Vector3> _objectPos;
    std::vector<std::string> _wrongAnims;
    int _answerCount = 0;
    int _totalAnswers = 0;
    std::string _currentUpperAlphabet;
    std::string _currentLowerAlphabet;
    int _instructionKey = 0;
    engine::Ref<engine::GameObject> _dummy;
    engine::Vector3 _startPos;
    engine::Vector3 _endPos;
    int _victories = 0;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;  // lets the items take pointer events
};
