/*
 * Carries out a pop and decides when the game is won. The nozzle calls DestroyProcess for a right
 * tap and then starts PlayAgainProcess as a routine of its own; later wrong taps start it too, so
 * several end checks can be waiting at once. The _victoryStarted flag lets one of them through,
 * and that one stops the nozzle, plays the victory and pops the other balls one by one.
 */
#include "minigames/balls/PopTheballs_GameManager.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "minigames/balls/PopTheballs_Loader.h"
#include "minigames/balls/PopTheballs_Nozzle.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/Mascot.h"
#include "minigames/shared/VictoryAnim.h"

namespace balls {

void PopTheballs_GameManager::Start() {
    engine::GameObject& top = transform().root().gameObject();
    nozzle = top.GetComponentInChildren<PopTheballs_Nozzle>();
    loader = gameObject().GetComponentInParent<PopTheballs_Loader>();
    if (minigames::Mascot* m = top.GetComponentInChildren<minigames::Mascot>())
        _mascot = m->gameObject();
    if (!nozzle) engine::Debug::LogError("Pop the balls: the manager finds no nozzle");
}

void PopTheballs_GameManager::ShowWrong() {
    if (engine::GameObject* m = _mascot.get())
        if (auto* rig = m->GetComponent<minigames::Mascot>()) rig->ShowWrong();
}

void PopTheballs_GameManager::DestroyProcess(engine::GameObject* ball) {
    if (!ball || ball->isDestroyRequested()) return;
    minigames::PlayClip("poptheball_pop");
    minigames::PlayLetterName(minigames::FirstLetter());
    minigames::PulseRight(*ball);
    if (const engine::GameObject* star = spawnStar.get())
        engine::Instantiate(*star, ball->transform().position(), transform().rotationZ());
    else
        engine::Debug::LogError("Pop the balls: no star template");
    // Popped now: neither the end check nor another tap may take it for a
    // letter ball during the 0.1 s before it goes.
    ball->SetTag(PoppedTag);
    for (engine::Collider2D* c : ball->GetComponents<engine::Collider2D>()) c->SetEnabled(false);
    engine::Destroy(ball, 0.1f);
    ++_popped;
    if (engine::GameObject* m = _mascot.get())
        if (auto* rig = m->GetComponent<minigames::Mascot>()) rig->ShowRight();
}

engine::Routine PopTheballs_GameManager::PlayAgainProcess() {
    co_await engine::WaitForSeconds(0.1f);
    // The flag is read after the wait, and nothing suspends between here and the line that sets
    // it. If the last pop and a tap 0.05 s later both start a check, the second wakes to find the
    // flag set and ends.
    if (!engine::GameObject::FindGameObjectsWithTag(DestroyableTag).empty() || _victoryStarted)
        co_return;
    // Letter balls still to come: quick pops of the first ones are no win.
    PopTheballs_Nozzle* n = nozzle.get();
    // With two letter balls shot and both popped, the tag search above is already empty; the count
    // of 2 out of 6 is what holds the win back.
    if (n && !n->letterBallsOut()) co_return;
    _victoryStarted = true;
    // The nozzle shoots no more, so the balls collected below are all there are.
    if (n) n->Stop();
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_1"});
    ++_completions;
    // Held as references because the loop below suspends: a ball may be gone by its turn, and is
    // then skipped.
    std::vector<engine::Ref<engine::GameObject>> rest;
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag(UndestroyableTag))
        rest.emplace_back(*g);
    co_await engine::WaitForSeconds(2.0f);
    for (const engine::Ref<engine::GameObject>& ball : rest) {
        if (ball && !ball->isDestroyRequested()) {
            minigames::PlayClip("poptheball_pop");
            engine::Destroy(ball.get(), 0.2f);
        }
        co_await engine::WaitForSeconds(engine::Random::Range(0.1f, 0.5f));
        // From here on wrong taps start no more end checks. The nozzle is looked up again after
        // each pause because it may have gone meanwhile.
        if (PopTheballs_Nozzle* n = nozzle.get()) n->isReadyCall = false;
    }
}

}  // namespace balls
