/*
 * Runs one round of the egg game, from the eggs' entrance to the victory. Start puts the current
 * letter on the scroll and starts Spawning, which creates and labels the eggs and hands over to
 * Rolling, which sends them to the row and shows the tutorial hand. A tapped letter egg comes back
 * through SpawnBrokenEgg, which replaces it with a shell and a bird. ScrollProcess raises the
 * scroll step by step, and DestroyCurrentObjects clears the field and celebrates the letter. The
 * spawned arrays link these stages: they are filled early and read again by the roll and the final
 * clearing.
 */
#include "minigames/egg/Manager.h"

#include "common/HandInstruction.h"
#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "flow/GameScreenHandler.h"
#include "minigames/egg/Bird.h"
#include "minigames/egg/Egg.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/IndexBag.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"

namespace egg {
namespace {

// Gives null for a missing parent or too few children, so callers need only test the result; index
// must not be negative.
engine::GameObject* ChildObject(engine::GameObject* parent, int index) {
    if (!parent || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(index).gameObject();
}

// Fades every sprite and label of the object to transparent.
void FadeOut(engine::GameObject& object, float seconds) {
    for (engine::SpriteRenderer* r : object.GetComponentsInChildren<engine::SpriteRenderer>(true))
        engine::Tweens::Fade(*r, 0.0f, seconds);
    for (engine::TextMesh* t : object.GetComponentsInChildren<engine::TextMesh>(true))
        engine::Tweens::Fade(*t, 0.0f, seconds);
}

}  // namespace

// Only the set-up is copied. Spawned objects, counters and the ending flag are left out, so a copy
// does not inherit a round under way.
Manager::Manager(const Manager& o)
    : ComponentOf(o),
      eggs(o.eggs),
      brokenEggs(o.brokenEggs),
      birds(o.birds),
      positions(o.positions),
      scroll(o.scroll),
      scrollSpeed(o.scrollSpeed),
      eggPosOutside(o.eggPosOutside),
      spawnStar(o.spawnStar),
      alphabets(o.alphabets),
      brokenEggOffset(o.brokenEggOffset),
      birdOffset(o.birdOffset),
      birdScale(o.birdScale) {}

void Manager::Start() {
    // The perches are class-wide; a game left midway must not leave them
    // half used for this one.
    Bird::ResetPerches();
    if (engine::GameObject* s = scroll.get()) _scrollTargetY = s->transform().position().y;
    const int index = minigames::LetterIndex();
    if (engine::GameObject* letter = ChildObject(scroll.get(), 2)) {
        auto* renderer = letter->GetComponent<engine::SpriteRenderer>();
        if (renderer && index >= 0 && index < static_cast<int>(alphabets.size()))
            renderer->SetSprite(alphabets[static_cast<size_t>(index)]);
    }
    // This only reports. Spawning starts regardless, and the bounds checks further on skip what is
    // absent; with fewer than three entry points, for instance, no egg is spawned.
    if (static_cast<int>(eggs.size()) != EggCount || brokenEggs.size() < eggs.size() ||
        birds.size() < eggs.size() || positions.size() < eggs.size() || eggPosOutside.size() < 3)
        engine::Debug::LogError(
            "Egg game set-up is incomplete: it needs 7 eggs, their shells, "
            "7 birds, 7 row spots and 3 entry points");
    StartRoutine(Spawning());
}

engine::Routine Manager::Spawning() {
    const int n = static_cast<int>(eggs.size());
    const int count = std::min(n, EggCount);
    for (int a = 0; a < count && eggPosOutside.size() >= 3; ++a) {
        // Here a is the slot in the row and i the template drawn for it. Slots 0 and 1 enter at
        // point 0, slots 2 and 3 at point 1, the rest at point 2.
        const engine::Vector3 entry = eggPosOutside[a < 2 ? 0 : a < 4 ? 1 : 2];
        const int i = minigames::RandomNumberChooser(randomNumber, n);
        engine::GameObject& egg = engine::Instantiate(*eggs[static_cast<size_t>(i)], entry,
                                                      transform().rotationZ(), &transform());
        if (Egg* e = egg.GetComponent<Egg>()) {
            // Stores the template index, not the slot, because SpawnBrokenEgg uses it to find the
            // matching shell. If slot 0 draws template 4, its shell is brokenEggs[4], which has
            // the same colour.
            e->eggNumber = i;
            // A blank egg tapped before its roll begins must hold its shake until it has reached
            // the row.
            e->ExpectRoll();
        }
        spawnedEggs[static_cast<size_t>(a)] = egg;
    }
    // Has to follow the loop, since labelling looks the eggs up in spawnedEggs.
    LabelEggs();
    co_await engine::WaitForSeconds(0.2f);
    StartRoutine(Rolling());
}

void Manager::LabelEggs() {
    const int n = static_cast<int>(eggs.size());
    const std::string capital = minigames::UpperLetterText();
    int drawn = 0;
    int blanks = 0;
    for (int k = 0; k < std::min(n, EggCount); ++k) {
        // This draw picks a slot of spawnedEggs, not a template. The first LetterEggCount eggs
        // found get the letter and the others become blank; an empty slot is skipped without using
        // up a letter.
        const int i = minigames::RandomNumberChooser(randomNumber, n);
        engine::GameObject* egg =
            i < EggCount ? spawnedEggs[static_cast<size_t>(i)].get() : nullptr;
        if (!egg) continue;
        Egg* e = egg->GetComponent<Egg>();
        if (drawn < LetterEggCount) {
            ++drawn;
            if (auto* label = egg->GetComponentInChildren<engine::TextMesh>(true))
                label->SetText(capital);
            if (e) e->blankEgg = false;
            // Overwritten for each letter egg, so the hand will point at the last one labelled.
            _eggForTutorial = egg;
        } else {
            if (e) e->blankEgg = true;
            if (blanks < BlankEggCount) staticEggs[static_cast<size_t>(blanks++)] = egg;
        }
    }
}

engine::Routine Manager::Rolling() {
    for (int a = 0; a < EggCount; ++a) {
        engine::GameObject* egg = spawnedEggs[static_cast<size_t>(a)].get();
        if (!egg || egg->isDestroyRequested()) continue;
        Egg* e = egg->GetComponent<Egg>();
        if (static_cast<size_t>(a) >= positions.size()) {
            // No roll will come to settle this egg, and without this call a shake waiting in
            // ShakeWhenSettled would never start.
            if (e) e->Settle();
            continue;
        }
        // Already tapped and about to be destroyed, so it is not sent rolling, and the next egg
        // follows without the 0.2 s gap.
        if (e && e->cracking()) continue;
        if (e)
            e->RollTo(positions[static_cast<size_t>(a)], 2.0f);
        else
            engine::Tweens::Move(egg->transform(), positions[static_cast<size_t>(a)], 2.0f);
        co_await engine::WaitForSeconds(0.2f);
    }
    // The last egg set off 0.2 s before this wait, so at its end that egg has rolled for about 1.9
    // of its 2 seconds.
    co_await engine::WaitForSeconds(1.7f);

    minigames::PlayInQueue({minigames::NamedClip("taptheeggs_instruction"),
                            minigames::LetterClip(minigames::FirstLetter())});
    // Set whether or not a hand can be shown; EggBot makes no tap before it.
    _instructionShown = true;
    engine::GameObject* target = _eggForTutorial.get();
    Egg* targetEgg = target ? target->GetComponent<Egg>() : nullptr;
    // The player may have cracked this egg during the roll, and then no hand is shown.
    if (target && !target->isDestroyRequested() && !(targetEgg && targetEgg->cracking())) {
        if (HandInstruction* hands = HandInstruction::Instance())
            InstructionKey =
                hands->ShowTapInstruction(target->transform().position() + HandOffset, 0);
        else
            engine::Debug::LogError("Egg game: no tutorial hand in the scene");
    }
}

void Manager::HideInstruction() {
    if (HandInstruction* hands = HandInstruction::Instance())
        hands->HideInstruction(InstructionKey);
}

engine::Routine Manager::SpawnBrokenEgg(int eggNumber, engine::Ref<engine::GameObject> egg) {
    if (!egg) co_return;
    minigames::PulseRight(*egg);
    SpawnStar(egg->transform().position());
    co_await engine::WaitForSeconds(0.1f);
    if (!egg) co_return;

    // Read again after the wait, as a tapped egg may still be rolling, and before Destroy, so that
    // shell and bird appear where the egg was last.
    const engine::Vector3 at = egg->transform().position();
    engine::Destroy(egg.get());
    // eggCounter is both the number of shells and the next free slot, so the limit also keeps the
    // write below inside the array. When no shell can be made, the bird still comes.
    if (eggNumber >= 0 && static_cast<size_t>(eggNumber) < brokenEggs.size() &&
        eggCounter < LetterEggCount) {
        engine::GameObject& shell = engine::Instantiate(*brokenEggs[static_cast<size_t>(eggNumber)],
                                                        {at.x, at.y - brokenEggOffset, at.z},
                                                        transform().rotationZ(), &transform());
        spawnedBrokenEggs[static_cast<size_t>(eggCounter)] = shell;
        ++eggCounter;
    }
    SpawnBird(at);
}

void Manager::SpawnBird(engine::Vector3 eggPosition) {
    if (birdCounter >= LetterEggCount || birds.empty()) return;
    // Drawn independently of the egg, so the kind of bird does not follow from the egg's colour.
    const int i = minigames::RandomNumberChooser(randomNumber, static_cast<int>(eggs.size()));
    if (i < 0 || static_cast<size_t>(i) >= birds.size()) return;
    // The bird must be a child of this object, because Bird::Start finds the manager among its
    // parents. Its depth and scale here last until Bird::Fly sets its own, half a second into the
    // routine.
    engine::GameObject& bird = engine::Instantiate(
        *birds[static_cast<size_t>(i)], {eggPosition.x, eggPosition.y + birdOffset, 1.0f},
        transform().rotationZ(), &transform());
    bird.transform().SetLocalScale({birdScale, birdScale, birdScale});
    spawnedBirds[static_cast<size_t>(birdCounter)] = bird;
    ++birdCounter;
}

engine::Routine Manager::ScrollProcess(float pos) {
    minigames::PlayClip("taptheeggs_scroll");
    if (engine::GameObject* s = scroll.get()) {
        // Adds to the target, not to the current height, so a raise that interrupts another loses
        // nothing. From -3.8, two raises of 0.8 aim at -3.0 and then -2.2, even if the first move
        // had only reached -3.4. The old tween is killed so that two moves do not compete for y.
        _scrollTargetY += pos;
        engine::Tweens::Kill(*s);
        engine::Tweens::MoveY(s->transform(), _scrollTargetY, scrollSpeed);
    }
    co_await engine::WaitForSeconds(0.4f);
}

engine::Routine Manager::DestroyCurrentObjects() {
    // A second call returns here, so the clearing and the victory run once.
    if (_ending) co_return;
    _ending = true;
    auto fade = [this](const engine::Ref<engine::GameObject>& object) {
        if (!object || object->isDestroyRequested()) return;
        FadeOut(*object, 1.0f);
        destroyObject.push_back(object);
    };
    for (const auto& o : staticEggs) fade(o);
    for (const auto& o : spawnedBirds) fade(o);
    for (const auto& o : spawnedBrokenEggs) fade(o);
    // Equals the fade time, so the objects are transparent when they are destroyed.
    co_await engine::WaitForSeconds(1.0f);

    for (const auto& o : destroyObject)
        if (o) engine::Destroy(o.get());
    destroyObject.clear();
    engine::GameObject* letter = ChildObject(scroll.get(), 2);
    // The roll and the parchment are switched off one by one, because switching off the whole
    // scroll would hide the letter, which is its child.
    if (engine::GameObject* part = ChildObject(scroll.get(), 0)) part->SetActive(false);
    if (engine::GameObject* part = ChildObject(scroll.get(), 1)) part->SetActive(false);
    // Found by name, so it must match the name BuildScroll gives the box.
    if (engine::GameObject* down = engine::GameObject::Find("Scroll Down")) down->SetActive(false);
    if (letter) {
        engine::Sequence grow = engine::Tweens::NewSequence();
        grow.Append(engine::Tweens::Move(letter->transform(), {0, 0, 0}, 1.0f));
        grow.Join(engine::Tweens::Scale(letter->transform(), {2, 2, 2}, 1.0f));
    }
    co_await engine::WaitForSeconds(1.0f);

    minigames::PlayLetterName(minigames::FirstLetter());
    if (letter) {
        engine::Ref<engine::GameObject> target(letter);
        // Swells from 2 to 2.5 and back in two halves of 0.5 s, which fills the wait below. The
        // Ref covers a letter destroyed before the second half.
        engine::Tweens::Scale(letter->transform(), {2.5f, 2.5f, 2.5f}, 0.5f).OnComplete([target] {
            if (target) engine::Tweens::Scale(target->transform(), {2, 2, 2}, 0.5f);
        });
    }
    co_await engine::WaitForSeconds(1.0f);

    minigames::VictoryAnim(*this, spawnStar.get(),
                           {.clip = "victory_2", .starZ = -2.0f, .startCompletion = true});
    ++_completions;
}

void Manager::SpawnStar(engine::Vector3 position) {
    // Depth -2 is also where the birds fly and where the victory stars are placed.
    minigames::SpawnStarAtDepth(spawnStar.get(), position, -2.0f);
}

}  // namespace egg
