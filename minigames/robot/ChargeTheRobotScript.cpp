/*
 * Runs one robot game from entry to victory as a chain of tweens and one routine, each step
 * started by the end of the one before. Start places and labels the tiles with their colliders
 * off, the robot rolls in, and EnterObjects shows the tiles and unlocks them. From then on the
 * drag events drive the play: CheckAnswer sends a drop to RightDrop or WrongDrop, which lock the
 * tiles until their last tween ends. _answerCount, raised in RightDrop, decides the robot's state
 * and the end of the game.
 */
#include "minigames/robot/ChargeTheRobotScript.h"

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
#include "minigames/shared/ColliderLock.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"

namespace robot {
namespace {

// Passes a null parent on as null, so that lookups can be nested, as LabelOf does.
engine::GameObject* ChildOf(engine::GameObject* parent, int index) {
    if (!parent || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(index).gameObject();
}

engine::Collider2D* ColliderOf(engine::GameObject* piece) {
    return piece ? piece->GetComponent<engine::Collider2D>() : nullptr;
}

// The tile's own picture goes up with its label while it is dragged, so
// that it passes over the tiles at rest.
void SetTileOrder(engine::GameObject& tile, int order) {
    // The label's canvas takes the order itself and the picture the one below. A dragged tile has
    // 25 and 24, so even its picture lies above the labels at rest, at 20.
    if (engine::ui::Canvas* canvas = ChargeTheRobotScript::CanvasOf(tile))
        canvas->SetSortingOrder(order);
    if (auto* picture = tile.GetComponent<engine::SpriteRenderer>())
        picture->SetSortingOrder(order - 1);
}

}  // namespace

// Expects 'A' to 'Z'. The two ends take both letters from the one side they have, which keeps the
// pair inside the alphabet; 'M' gives 'L' and 'N'.
std::pair<char, char> ChargeTheRobotScript::Neighbours(char capital) {
    if (capital == 'A') return {'B', 'C'};
    if (capital == 'Z') return {'X', 'Y'};
    return {static_cast<char>(capital - 1), static_cast<char>(capital + 1)};
}

engine::ui::Canvas* ChargeTheRobotScript::CanvasOf(engine::GameObject& tile) {
    engine::GameObject* canvas = ChildOf(&tile, 0);
    return canvas ? canvas->GetComponent<engine::ui::Canvas>() : nullptr;
}

engine::ui::Text* ChargeTheRobotScript::LabelOf(engine::GameObject& tile) {
    engine::GameObject* label = ChildOf(ChildOf(&tile, 0), 0);
    return label ? label->GetComponent<engine::ui::Text>() : nullptr;
}

void ChargeTheRobotScript::Start() {
    correctAlphabet = minigames::UpperLetterText();
    if (!alphabets || !robot || !robotColliderObj) {
        engine::Debug::LogError("Charge the robot: the template lacks its robot, spot or tiles");
        return;
    }
    engine::GameObject& group = engine::Instantiate(*alphabets, {0, 0, 0}, 0.0f, &transform());
    allAlphabets = group;
    for (engine::Transform* child : group.transform().children()) {
        engine::GameObject& tile = child->gameObject();
        _allAlphabets.emplace_back(tile);
        _alphabetPos.push_back(child->position());
        if (auto* drag = tile.GetComponent<DragDropHandler>()) {
            drag->OnBeginDrag.Subscribe(
                this, [this](engine::GameObject* t, engine::Vector3 p) { OnDragStart(t, p); });
            drag->OnDrag.Subscribe(
                this, [this](engine::GameObject* t, engine::Vector3 p) { CheckDrag(t, p); });
            drag->OnCompleteDrag.Subscribe(
                this, [this](engine::GameObject* t, engine::Vector3 p) { CheckAnswer(t, p); });
        }
    }
    // Shuffles the places, not the tiles: the labels below go by a tile's index, so _allAlphabets
    // must keep its order.
    CustomExtensions::Shuffle(_alphabetPos);
    for (size_t k = 0; k < _allAlphabets.size(); ++k) {
        _allAlphabets[k]->transform().SetPosition(_alphabetPos[k]);
        // Colliders stay off until EnterObjects has shown the tiles, so none can be dragged during
        // the entry.
        minigames::ToggleCollider(_allAlphabets[k].get(), false);
    }

    const char capital = correctAlphabet.empty() ? 'A' : correctAlphabet[0];
    const auto [before, after] = Neighbours(capital);
    wrong1 = before;
    wrong2 = after;

    const int n = static_cast<int>(_allAlphabets.size());
    // Nine tiles give t = 3: tiles 0 to 2 get the right letter, 3 to 5 wrong1 and 6 to 8 wrong2.
    // Another count is logged, but the set-up goes on with its thirds.
    const int t = n / 3;
    if (t != FullCharge)
        engine::Debug::LogError("Charge the robot: the tile group must hold nine tiles");
    for (int k = 0; k < n; ++k) {
        engine::GameObject& tile = *_allAlphabets[static_cast<size_t>(k)];
        engine::ui::Text* label = LabelOf(tile);
        const std::string text = k < t       ? correctAlphabet
                                 : k < 2 * t ? std::string(1, static_cast<char>(wrong1))
                                             : std::string(1, static_cast<char>(wrong2));
        if (label) label->SetText(text);
        // Copied after the label is set, so the copy shows the right letter. It stays out of
        // _allAlphabets and so takes no part in the locking and unlocking of the tiles.
        if (k == 0)
            _correctAlphabetCopy = engine::Instantiate(tile, tile.transform().position(),
                                                       tile.transform().rotationZ());
    }
    InitializeGame();
}

void ChargeTheRobotScript::InitializeGame() {
    engine::Tweens::MoveX(robot->transform(), -4.0f, 2.0f).OnComplete(this, [this] {
        StartRoutine(EnterObjects());
    });
}

engine::Routine ChargeTheRobotScript::EnterObjects() {
    // The routine is suspended between tiles, so it walks its own copy and does not depend on
    // _allAlphabets staying unchanged.
    const std::vector<engine::Ref<engine::GameObject>> tiles = _allAlphabets;
    for (const engine::Ref<engine::GameObject>& tile : tiles) {
        if (!tile) continue;
        minigames::PlayClip("robot_letterspawn");
        if (engine::ui::Text* label = LabelOf(*tile)) engine::Tweens::Fade(*label, 1.0f, 0.5f);
        SpawnStar(tile->transform().position());
        co_await engine::WaitForSeconds(0.5f);
    }
    minigames::UnlockPieces(_allAlphabets);
    _tilesReady = true;

    engine::GameObject* copy = _correctAlphabetCopy.get();
    if (!copy) co_return;
    // The copy was not in the loop above, so its label has had no fade and is made opaque at once.
    if (engine::ui::Text* label = LabelOf(*copy)) {
        engine::Color c = label->color();
        c.a = 1;
        label->SetColor(c);
    }
    if (auto* drag = copy->GetComponent<DragDropHandler>()) drag->SetEnabled(false);
    minigames::ToggleCollider(copy, false);
    // Read before the copy is moved to the origin, because the hand's path starts at the tile's
    // place.
    _startPosition = copy->transform().position();
    copy->transform().SetPosition({0, 0, 0});
    _endPosition = robotColliderObj ? robotColliderObj->transform().position() : _startPosition;
    if (HandInstruction* hands = HandInstruction::Instance())
        _instructionKey = hands->ShowDragInstruction(_startPosition, _endPosition, 1, 0.1f, copy);
    else
        engine::Debug::LogError("Charge the robot: no tutorial hand in the scene");
}

void ChargeTheRobotScript::OnDragStart(engine::GameObject*, engine::Vector3) {
    if (HandInstruction* hands = HandInstruction::Instance())
        hands->HideInstruction(_instructionKey);
    minigames::PlayClip("click");
}

void ChargeTheRobotScript::CheckDrag(engine::GameObject* tile, engine::Vector3 position) {
    if (!tile) return;
    tile->transform().SetPosition(position);
    SetTileOrder(*tile, DraggedOrder);
}

void ChargeTheRobotScript::CheckAnswer(engine::GameObject* tile, engine::Vector3 originalPos) {
    if (!tile) return;
    engine::Collider2D* mine = ColliderOf(tile);
    engine::Collider2D* spot = ColliderOf(robotColliderObj.get());
    engine::ui::Text* label = LabelOf(*tile);
    const bool onSpot = mine && spot && mine->IsTouching(*spot);
    // A right letter dropped elsewhere and a wrong letter on the spot both count as wrong, as does
    // a tile lacking a collider or label. The text decides, so any tile with the right letter will
    // do.
    if (onSpot && label && label->text() == correctAlphabet)
        RightDrop(*tile);
    else
        WrongDrop(*tile, originalPos);
}

void ChargeTheRobotScript::RightDrop(engine::GameObject& tile) {
    minigames::PlayLetterName(minigames::FirstLetter());
    // Locked before the first tween starts, so no second drop can begin while the charge and the
    // tile list change.
    minigames::LockPieces(_allAlphabets);
    const engine::Vector3 r = robot->transform().position();
    // The callbacks run later, when the tile may be gone, so they hold a Ref and test it again.
    const engine::Ref<engine::GameObject> fed(tile);
    engine::Tweens::Move(tile.transform(), {r.x - 0.2f, r.y + 3.7f, 0}, 0.4f)
        .OnComplete(this, [this, fed] {
            if (!fed) return;
            SpawnStar(fed->transform().position());
            // Raised on arrival, not on the drop, so the robot changes state as the tile reaches
            // it: 1 plays idleAnim2, 2 plays idleAnim3, 3 the dance.
            ++_answerCount;
            if (_answerCount == 1) {
                PlayState(idleAnim2);
            } else if (_answerCount == 2) {
                PlayState(idleAnim3);
            } else {
                minigames::PlayClip("robot_dance");
                PlayState(happyAnim);
                ClearLeftoverTiles(*fed);
                engine::Tweens::Delay(3.0f, this).OnComplete(this, [this] { VictoryAnim(); });
            }
            engine::ui::Text* label = LabelOf(*fed);
            if (!label) return;
            engine::Tweens::Fade(*label, 0.0f, 1.0f).OnComplete(this, [this, fed] {
                if (!fed) return;
                fed->SetActive(false);
                // Taken off the list before the unlock, so the fed tile's collider stays off.
                std::erase_if(_allAlphabets, [&](const engine::Ref<engine::GameObject>& t) {
                    return t.get() == fed.get();
                });
                // Once fully charged the game is over: the tiles left stay locked.
                if (_answerCount < FullCharge) minigames::UnlockPieces(_allAlphabets);
            });
        });
}

void ChargeTheRobotScript::ClearLeftoverTiles(engine::GameObject& fed) {
    // The leftover tiles fade out with their labels and go, locked for good:
    // a drop during the dance would answer "try again", stop the dance and
    // show a lower charge over the victory.
    for (const engine::Ref<engine::GameObject>& t : _allAlphabets) {
        // The fed tile's label is faded by RightDrop. The two fed earlier are already off the
        // list, so of nine tiles six go here.
        if (!t || t.get() == &fed) continue;
        if (engine::ui::Text* label = LabelOf(*t)) engine::Tweens::Fade(*label, 0.0f, 0.5f);
        if (auto* picture = t->GetComponent<engine::SpriteRenderer>()) {
            const engine::Ref<engine::GameObject> tile(*t);
            engine::Tweens::Fade(*picture, 0.0f, 0.5f).OnComplete(this, [tile] {
                if (tile) tile->SetActive(false);
            });
        }
    }
}

void ChargeTheRobotScript::WrongDrop(engine::GameObject& tile, engine::Vector3 originalPos) {
    ++_wrongDrops;
    minigames::PlayClip(minigames::WrongClip);
    minigames::LockPieces(_allAlphabets);
    // The state matches the charge, which a wrong drop leaves as it is: with one tile fed,
    // wrongAnim2 plays.
    PlayState(_answerCount == 0 ? wrongAnim1 : _answerCount == 1 ? wrongAnim2 : wrongAnim3);
    const engine::Ref<engine::GameObject> back(tile);
    minigames::ShakeWrong(tile).OnComplete(this, [this, back, originalPos] {
        if (!back) return;
        // The tile keeps its dragged order on the way back, so it passes over the others; the
        // resting order and the unlock wait for its arrival.
        engine::Tweens::Move(back->transform(), originalPos, 0.4f).OnComplete(this, [this, back] {
            if (back) SetTileOrder(*back, RestingOrder);
            minigames::UnlockPieces(_allAlphabets);
        });
    });
}

void ChargeTheRobotScript::PlayState(const std::string& state) {
    if (engine::Animator* anim = robotAnim.get())
        anim->Play(state);
    else
        engine::Debug::LogError("Charge the robot: no robot animator");
}

void ChargeTheRobotScript::SpawnStar(engine::Vector3 position) {
    minigames::SpawnStar(spawnStar.get(), position);
}

void ChargeTheRobotScript::VictoryAnim() {
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_1"});
    // RobotBot adds this count into its progress(), so the victory shows there as one more step.
    ++_completions;
    // The robot dances on; a few stars keep coming until the next slot's panel closes.
    minigames::StartEncore(*this, spawnStar.get());
}

}  // namespace robot
