/*
 * Runs a balance game in which letters are dropped into cups on a beam that tilts towards the
 * fuller side. Start deals labels and places, and InitializeGame brings in the mascot, shows the
 * drag hint and unlocks the letters. Each release goes through CheckAnswer to Accept or WrongDrop.
 * The first accepted letter decides which side takes capitals by renaming the cups, and later
 * letters must match those names. Tween callbacks carry a drop to its end, and colliders stay off
 * until then, so the counters and the tilt are changed by one drop at a time.
 */
#include "minigames/seesaw/SeeSawScript.h"

#include <algorithm>
#include <cctype>

#include "common/CustomExtensions.h"
#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/GameScreenHandler.h"
#include "flow/SoundLoader.h"
#include "minigames/shared/CameraRaycaster.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/sorting/SortingGameLoader.h"
#include "services/PluginManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Matches by identity. Accept uses it to take a placed letter and its cup out of the lists that
// ToggleRemaining works on.
void Remove(std::vector<Ref<GameObject>>& list, const GameObject* object) {
    std::erase_if(list, [object](const Ref<GameObject>& r) { return r.get() == object; });
}

void SetLabelAlpha(engine::ui::Text* label, float alpha) {
    if (!label) return;
    engine::Color c = label->color();
    c.a = alpha;
    label->SetColor(c);
}

}  // namespace

// Turns left count minus right count into the beam's angle in degrees, positive when the left side
// is fuller. Differences beyond 3 stay at the limit: 3 and 5 both give 25.
int SeeSawScript::TiltFor(int d) {
    if (d >= 3) return 25;
    if (d == 2) return 16;
    if (d == 1) return 8;
    if (d == 0) return 0;
    if (d == -1) return -8;
    if (d == -2) return -16;
    return -25;
}

// Sideways shift of a landing letter for a given beam angle. The cases must list the same angles
// as TiltFor, since any other value gives no shift.
float SeeSawScript::StepFor(int tilt) {
    switch (tilt) {
        case 25:
            return -0.2f;
        case 16:
            return -0.16f;
        case 8:
            return -0.08f;
        case -8:
            return 0.08f;
        case -16:
            return 0.16f;
        case -25:
            return 0.2f;
        default:
            return 0;
    }
}

engine::ui::Canvas* SeeSawScript::CanvasOf(const GameObject& letter) {
    if (letter.transform().childCount() < 1) return nullptr;
    return letter.transform().GetChild(0).gameObject().GetComponent<engine::ui::Canvas>();
}

engine::ui::Text* SeeSawScript::LabelOf(const GameObject& letter) {
    if (letter.transform().childCount() < 1) return nullptr;
    const engine::Transform& canvas = letter.transform().GetChild(0);
    if (canvas.childCount() < 1) return nullptr;
    return canvas.GetChild(0).gameObject().GetComponent<engine::ui::Text>();
}

void SeeSawScript::SetOrder(GameObject& letter, int order) {
    if (engine::ui::Canvas* canvas = CanvasOf(letter)) canvas->SetSortingOrder(order);
}

// The first half of _cups is the left side: with four cups, indices 0 and 1. It searches the full
// list because _currentCups shrinks as cups fill, which would move the halfway point. A cup that
// isn't found counts as right.
bool SeeSawScript::IsLeftCup(const GameObject& cup) const {
    const auto it = std::find_if(_cups.begin(), _cups.end(),
                                 [&cup](const Ref<GameObject>& r) { return r.get() == &cup; });
    const auto index = static_cast<size_t>(it - _cups.begin());
    return index < _cups.size() / 2;
}

void SeeSawScript::Start() {
    _raycaster = minigames::AddCameraRaycaster();
    _wrongAnims = {wrongAnim1, wrongAnim2};
    currentAlphabet = GameScreenHandler::CurrentLetter;
    if (currentAlphabet.empty() || !allAlphabets || !cups) {
        engine::Debug::LogError(
            "SeeSawScript: no current letter, letter group or cups to play with");
        return;
    }
    const auto first = static_cast<unsigned char>(currentAlphabet[0]);
    uppercaseAlpha = std::string(1, static_cast<char>(std::toupper(first)));
    lowercaseAlpha = std::string(1, static_cast<char>(std::tolower(first)));

    GameObject& group = engine::Instantiate(*allAlphabets, Vector3{0, 0, 0}, 0);
    group.transform().SetParent(&transform(), true);
    alphabets = &group;
    const std::vector<engine::Transform*> letters = group.transform().children();
    const size_t n = letters.size();
    for (size_t k = 0; k < n; ++k) {
        GameObject& letter = letters[k]->gameObject();
        _alphabets.emplace_back(&letter);
        _currentAlphabets.emplace_back(&letter);
        _objectPos.push_back(letter.transform().position());
        if (auto* drag = letter.GetComponent<DragDropHandler>()) {
            drag->OnBeginDrag.Subscribe(this,
                                        [this](GameObject* l, Vector3 v) { OnDragStart(l, v); });
            drag->OnDrag.Subscribe(this, [this](GameObject* l, Vector3 v) { CheckDrag(l, v); });
            drag->OnCompleteDrag.Subscribe(this,
                                           [this](GameObject* l, Vector3 v) { CheckAnswer(l, v); });
        }
        // The first half by index gets the capital: 3 of 6 letters, or 3 of 7, where the small
        // letters get the extra one.
        if (engine::ui::Text* label = LabelOf(letter))
            label->SetText(k < n / 2 ? uppercaseAlpha : lowercaseAlpha);
    }
    _totalAnswers = static_cast<int>(n);

    // Only the places are shuffled, after the labels are dealt, so the halves stay fixed by index
    // while their spots on the scene vary.
    CustomExtensions::Shuffle(_objectPos);
    for (size_t k = 0; k < n; ++k) {
        GameObject& letter = *_alphabets[k];
        // Colliders stay off through the entry; InitializeGame switches them on once the hint has
        // been set up.
        ToggleCollider(&letter, false);
        letter.transform().SetPosition(_objectPos[k]);
    }

    const std::vector<engine::Transform*> cupChildren = cups->transform().children();
    // The last child is left out, so five children give four cups. Writing i + 1 < size also keeps
    // an empty group from wrapping round below zero.
    for (size_t i = 0; i + 1 < cupChildren.size(); ++i) {
        _cups.emplace_back(&cupChildren[i]->gameObject());
        _currentCups.emplace_back(&cupChildren[i]->gameObject());
    }
    StartRoutine(InitializeGame());
}

engine::Routine SeeSawScript::InitializeGame() {
    if (dino) engine::Tweens::MoveX(dino->transform(), dinoPos, 1.5f);
    co_await engine::WaitForSeconds(1.5f);
    PlayMascot(idleAnim);

    // The loop runs on its own copy of the list because it is suspended by a wait inside the body.
    const std::vector<Ref<GameObject>> letters = _alphabets;
    for (size_t k = 0; k < letters.size(); ++k) {
        if (!letters[k]) continue;
        if (engine::ui::Text* label = LabelOf(*letters[k])) engine::Tweens::Fade(*label, 1, 0.5f);
        // Just the first letter is copied for the hint and followed by a wait; the others start
        // fading together 0.3 s after it.
        if (k != 0) continue;
        GameObject& dummy = engine::Instantiate(*letters[k], letters[k]->transform().position(),
                                                letters[k]->transform().rotationZ());
        _dummy = &dummy;
        // The copy is only for show: with its drag handler and collider off it can't be picked up
        // or touch a cup.
        if (auto* drag = dummy.GetComponent<DragDropHandler>()) drag->SetEnabled(false);
        ToggleCollider(&dummy, false);
        // The copy is made just as the first letter starts to fade in, so its label is set to full
        // alpha by hand.
        SetLabelAlpha(LabelOf(dummy), 1);
        co_await engine::WaitForSeconds(0.3f);
    }

    if (_dummy && !_cups.empty() && _cups[0]) {
        _startPos = _dummy->transform().position();
        _endPos = _cups[0]->transform().position();
        if (HandInstruction* hand = HandInstruction::Instance()) {
            _instructionKey = hand->ShowDragInstruction(_startPos, _endPos, 1, 0.1f, _dummy.get());
        } else {
            engine::Debug::LogError("SeeSawScript: no HandInstruction in the scene");
            // With no hand to carry it, the copy would be left lying on top of the first letter.
            engine::Destroy(_dummy.get());
        }
    }
    for (const auto& letter : _alphabets) ToggleCollider(letter.get(), true);

    if (auto* loader = GameObject::FindObjectOfType<SortingGameLoader>()) {
        if (PluginManager* services = PluginManager::Instance())
            services->PlaySound(loader->GetInstructionClip());
    } else {
        engine::Debug::LogError("SeeSawScript: no SortingGameLoader in the scene");
    }
}

void SeeSawScript::OnDragStart(GameObject*, Vector3) {
    if (HandInstruction* hand = HandInstruction::Instance()) hand->HideInstruction(_instructionKey);
    PlayClip("click");
}

void SeeSawScript::CheckDrag(GameObject* letter, Vector3 position) {
    if (!letter) return;
    letter->transform().SetPosition(position);
    SetOrder(*letter, DragOrder);
}

void SeeSawScript::CheckAnswer(GameObject* letter, Vector3 originalPos) {
    if (!letter) return;
    auto* letterCollider = letter->GetComponent<engine::Collider2D>();
    // The cups touching the letter at the release, taken before any collider
    // is switched off (a switched-off collider touches nothing).
    std::vector<GameObject*> touching;
    for (const auto& cupRef : _cups) {
        GameObject* cup = cupRef.get();
        auto* cupCollider = cup ? cup->GetComponent<engine::Collider2D>() : nullptr;
        const bool touches =
            letterCollider && cupCollider && cupCollider->IsTouching(*letterCollider);
        touching.push_back(touches ? cup : nullptr);
    }
    const engine::ui::Text* label = LabelOf(*letter);
    // Cups are tried in list order. While nothing has been placed, the first one touched is taken
    // whatever its name; after that a cup's name must equal the letter's label, so a letter
    // touching two cups goes to the one that fits.
    for (GameObject* cup : touching) {
        if (!cup) continue;
        // Locks letters and cups as soon as one cup is touched, even if none turns out to fit;
        // WrongDrop's last step unlocks them again in that case.
        ToggleRemaining(true, true, false);
        if (_answerCount == 0 || (label && label->text() == cup->name())) {
            Accept(*letter, *cup);
            return;
        }
    }
    WrongDrop(*letter, originalPos);
}

void SeeSawScript::Accept(GameObject& letter, GameObject& cup) {
    SoundLoader* sounds = SoundLoader::Instance();
    if (PluginManager* services = PluginManager::Instance(); services && sounds)
        services->PlaySound(sounds->GetAlphabetClip(currentAlphabet[0]));
    PlayMascot(happyAnim);
    // Both leave the current lists while their colliders are off, so the unlocking at the end of
    // this drop and of later ones passes them by and they stay off.
    Remove(_currentAlphabets, &letter);
    Remove(_currentCups, &cup);
    letter.transform().SetParent(&cup.transform(), true);
    // The count still holds the drops finished before this one, because it rises only when a drop
    // has fully ended.
    if (_answerCount == 0)
        FirstDrop(&letter, &cup);
    else
        LaterDrop(&letter, &cup);
}

// Moves the letter in two steps: to 2 above the cup's centre, then down by 1, so it rests 1 above
// it. The callbacks hold Refs and check them, since the letter may be destroyed while a tween
// runs.
void SeeSawScript::FirstDrop(Ref<GameObject> letter, Ref<GameObject> cup) {
    const Vector3 c = cup->transform().position();
    const bool left = IsLeftCup(*cup);
    engine::Tweens::Move(letter->transform(), {c.x, c.y + 2, 0}, 0.5f)
        .OnComplete([this, letter, left] {
            if (!letter) return;
            SetOrder(*letter, PlacedOrder);
            engine::Tweens::MoveY(letter->transform(), letter->transform().position().y - 1, 0.5f)
                .OnComplete([this, letter, left] { FirstDropLanded(letter, left); });
        });
}

void SeeSawScript::FirstDropLanded(Ref<GameObject> letter, bool left) {
    if (!letter) return;
    SpawnStar(letter->transform().position());
    const engine::ui::Text* label = LabelOf(*letter);
    const bool capital = label && label->text() == uppercaseAlpha;
    temp1 = capital ? uppercaseAlpha : lowercaseAlpha;
    temp2 = capital ? lowercaseAlpha : uppercaseAlpha;
    // Cup names are the answer key for CheckAnswer. If an "A" lands on the left, the left cups are
    // named "A" and the right ones "a".
    for (const auto& cup : _cups)
        if (cup) cup->SetName(IsLeftCup(*cup) == left ? temp1 : temp2);

    (left ? _leftCount : _rightCount) += 1;
    // One side now holds one letter and the other none, so these are the angles TiltFor gives for
    // 1 and -1.
    rotateValue = _rightCount < _leftCount ? 8 : -8;
    PlayClip("seesaw_move");
    if (!rod) return;
    engine::Tweens::RotateZ(rod->transform(), static_cast<float>(rotateValue), 0.5f)
        .OnComplete([this] {
            // Counted and unlocked only after the beam has come to rest, so the next drop meets
            // cups that no longer move.
            ++_answerCount;
            ToggleRemaining(true, true, true);
        });
}

void SeeSawScript::LaterDrop(Ref<GameObject> letter, Ref<GameObject> cup) {
    // Keeps the angle from before this drop, so that LaterDropLanded can tell whether the beam has
    // to turn.
    alphabetRotateValue = rotateValue;
    // The shift is applied in both moves. At a tilt of 8 the letter goes to 0.08 left and 1.5
    // above the cup's centre, then ends 0.16 left and 1 above it.
    const float step = StepFor(rotateValue);
    const Vector3 c = cup->transform().position();
    const bool left = IsLeftCup(*cup);
    // Turns the letter to the beam's present angle so that it lies flush in the tilted cup.
    engine::Tweens::RotateZ(letter->transform(), static_cast<float>(rotateValue), 0.5f);
    engine::Tweens::Move(letter->transform(), {c.x + step, c.y + 1.5f, 0}, 0.5f)
        .OnComplete([this, letter, step, left] {
            if (!letter) return;
            SetOrder(*letter, PlacedOrder);
            const Vector3 p = letter->transform().position();
            engine::Tweens::Move(letter->transform(), {p.x + step, p.y - 0.5f, 0}, 0.5f)
                .OnComplete([this, letter, left] { LaterDropLanded(letter, left); });
        });
}

void SeeSawScript::LaterDropLanded(Ref<GameObject> letter, bool left) {
    if (!letter) return;
    SpawnStar(letter->transform().position());
    (left ? _leftCount : _rightCount) += 1;
    const int tilt = TiltFor(_leftCount - _rightCount);
    // Past a difference of 3 the angle no longer grows: with 4 letters left and none right it
    // stays 25, as it was at 3. There is no turn to wait for, so the drop is counted at once.
    if (tilt == alphabetRotateValue) {
        rotateValue = tilt;
        ++_answerCount;
        // With as many capitals as small letters the last letter always turns
        // the beam; a group that breaks that rule still ends here.
        if (_answerCount >= _totalAnswers)
            Won();
        else
            ToggleRemaining(true, true, true);
        return;
    }
    rotateValue = tilt;
    PlayClip("seesaw_move");
    if (!rod) return;
    engine::Tweens::RotateZ(rod->transform(), static_cast<float>(rotateValue), 0.5f)
        .OnComplete([this] {
            ++_answerCount;
            // The last letter leaves everything locked and goes on to the victory.
            if (_answerCount < _totalAnswers)
                ToggleRemaining(true, true, true);
            else
                Won();
        });
}

void SeeSawScript::Won() {
    // Lets the jump and the delayed victory be started only once.
    if (_won) return;
    _won = true;
    PlayMascot(jumpingAnim);
    Invoke([this] { VictoryAnim(); }, 1);
}

void SeeSawScript::WrongDrop(GameObject& letter, Vector3 originalPos) {
    // Shuffling and taking the front picks one of the two wrong states at random.
    CustomExtensions::Shuffle(_wrongAnims);
    PlayClip("try_again");
    PlayMascot(_wrongAnims.front());
    // A release away from the cups gets here with nothing locked yet, so the letters are locked
    // now, for the 0.75 s shake and the 0.4 s way back.
    ToggleRemaining(true, false, false);
    Ref<GameObject> letterRef(&letter);
    engine::Tweens::PunchPosition(letter.transform(), {0.2f, 0, 0}, 0.75f, 10, 1)
        .OnComplete([this, letterRef, originalPos] {
            if (!letterRef) return;
            engine::Tweens::Move(letterRef->transform(), originalPos, 0.4f)
                .OnComplete([this, letterRef] {
                    // The raised order given by CheckDrag is kept until the letter is home.
                    if (letterRef) SetOrder(*letterRef, ReturnedOrder);
                    ToggleRemaining(true, true, true);
                });
        });
}

void SeeSawScript::ToggleCollider(GameObject* object, bool status) {
    if (!object) return;
    if (auto* c = object->GetComponent<engine::Collider2D>()) c->SetEnabled(status);
}

// Works on the current lists only, so letters already placed and cups already filled aren't
// touched by an unlock.
void SeeSawScript::ToggleRemaining(bool letters, bool cupsToo, bool status) {
    if (letters)
        for (const auto& l : _currentAlphabets) ToggleCollider(l.get(), status);
    if (cupsToo)
        for (const auto& c : _currentCups) ToggleCollider(c.get(), status);
}

void SeeSawScript::OnDestroy() {
    // The ray caster is added before Start's early return, so this removal has its counterpart
    // even when the game never got going.
    minigames::RemoveCameraRaycaster(_raycaster);
}

void SeeSawScript::SpawnStar(Vector3 position) {
    minigames::SpawnStar(spawnStar.get(), position);
}

void SeeSawScript::VictoryAnim() {
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_4", .starCount = 20});
}

void SeeSawScript::PlayClip(const std::string& name) {
    minigames::PlayClip(name);
}

void SeeSawScript::PlayMascot(const std::string& state) {
    if (dinoAnim) dinoAnim->Play(state);
}
