// Charge the robot: a robot rolls in; nine letter tiles fade in around the
// scene, three with the current letter as a capital and six with the two
// capitals next to it. Dragging a right tile onto the robot's charging spot
// feeds it into the robot and charges it one step (its idle state shows the
// charge); anything else is a wrong drop, answered by the robot's wrong
// state for its charge. The third right tile makes it dance, and the
// victory follows 3 s later.
//
// Each drop locks every tile (colliders off) until its last tween ends, so
// drops never overlap.
//
// Timeline: robot to x -4 over 2 s -> tiles fade in one by one, 0.5 s each
// -> tiles pressable, drag demonstration -> drops -> third right tile: dance,
// the tiles left fade out and go (locked) -> 3 s -> victory display, the
// dance and a few stars going on until the game screen moves on.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
class Canvas;
}  // namespace engine::ui

namespace robot {

/// The game component of one robot template.
class ChargeTheRobotScript final : public engine::ComponentOf<ChargeTheRobotScript> {
public:
    /// Right tiles that charge the robot fully.
    static constexpr int FullCharge = 3;
    /// Canvas sorting order of a tile at rest and while dragged.
    static constexpr int RestingOrder = 20;
    static constexpr int DraggedOrder = 25;

    /// The robot: moved along x at entry; right tiles fly to it.
    engine::Ref<engine::GameObject> robot;
    /// The tile group template: each child a tile (collider, drag component;
    /// child 0 a canvas whose child 0 is the label).
    engine::Ref<engine::GameObject> alphabets;
    /// The charging spot: its collider is the drop target.
    engine::Ref<engine::GameObject> robotColliderObj;
    /// Star burst template.
    engine::Ref<engine::GameObject> spawnStar;
    /// The robot's states.
    engine::Ref<engine::Animator> robotAnim;
    std::string idleAnim1, idleAnim2, idleAnim3;
    std::string wrongAnim1, wrongAnim2, wrongAnim3;
    std::string happyAnim;

    /// Tiles still on the scene.
    std::vector<engine::Ref<engine::GameObject>> _allAlphabets;
    /// The instantiated tile group.
    engine::Ref<engine::GameObject> allAlphabets;
    /// The current letter as a capital.
    std::string correctAlphabet;
    /// The tiles' starting positions, shuffled.
    std::vector<engine::Vector3> _alphabetPos;
    /// Right tiles fed (the charge).
    int _answerCount = 0;
    /// Character codes of the two neighbour capitals.
    int wrong1 = 0;
    int wrong2 = 0;
    /// Copy of the first right tile, carried by the tutorial hand.
    engine::Ref<engine::GameObject> _correctAlphabetCopy;
    engine::Vector3 _startPosition;
    engine::Vector3 _endPosition;
    /// Tutorial hand key; negative until the hand is shown.
    int _instructionKey = -1;

    ChargeTheRobotScript() = default;
    /// Copies the set-up, not the play.
    ChargeTheRobotScript(const ChargeTheRobotScript& o)
        : ComponentOf(o),
          robot(o.robot),
          alphabets(o.alphabets),
          robotColliderObj(o.robotColliderObj),
          spawnStar(o.spawnStar),
          robotAnim(o.robotAnim),
          idleAnim1(o.idleAnim1),
          idleAnim2(o.idleAnim2),
          idleAnim3(o.idleAnim3),
          wrongAnim1(o.wrongAnim1),
          wrongAnim2(o.wrongAnim2),
          wrongAnim3(o.wrongAnim3),
          happyAnim(o.happyAnim) {}

    /// Sets up the tiles and the labels, then starts the robot's entry.
    void Start() override;

    /// The neighbour capitals of a capital: "B" and "C" for "A", "X" and "Y"
    /// for "Z", else the capitals just before and after it.
    static std::pair<char, char> Neighbours(char capital);
    /// The label of a tile (null when the tile lacks the layout).
    static engine::ui::Text* LabelOf(engine::GameObject& tile);
    /// The canvas of a tile (null when the tile lacks the layout).
    static engine::ui::Canvas* CanvasOf(engine::GameObject& tile);

    /// True once the tiles are pressable and the hand was asked for.
    bool tilesReady() const { return _tilesReady; }
    /// Times the completion routine was started (0 or 1).
    int completionsStarted() const { return _completions; }
    /// Wrong drops so far.
    int wrongDrops() const { return _wrongDrops; }

private:
    void InitializeGame();
    engine::Routine EnterObjects();
    void OnDragStart(engine::GameObject* tile, engine::Vector3 position);
    void CheckDrag(engine::GameObject* tile, engine::Vector3 position);
    void CheckAnswer(engine::GameObject* tile, engine::Vector3 originalPos);
    void RightDrop(engine::GameObject& tile);
    void WrongDrop(engine::GameObject& tile, engine::Vector3 originalPos);
    void ClearLeftoverTiles(engine::GameObject& fed);
    void SpawnStar(engine::Vector3 position);
    void VictoryAnim();
    void PlayState(const std::string& state);

    bool _tilesReady = false;
    int _completions = 0;
    int _wrongDrops = 0;
};

}  // namespace robot
