/*
 * Picks at most one tap per Step from the manager's state: a blank egg while wrong moves are owed,
 * otherwise the first letter egg in slot order that is not yet cracking.
 */
#include "minigames/egg/EggBot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "minigames/egg/Egg.h"
#include "minigames/egg/Scroll.h"

namespace autoplay {

EggBot::EggBot(egg::Manager& manager, BotOptions options) : GameBot(options), _manager(manager) {}

int EggBot::progress() const {
    const egg::Manager* m = _manager.get();
    if (!m) return 0;
    const egg::Scroll* scroll = m->scroll ? m->scroll->GetComponent<egg::Scroll>() : nullptr;
    // A cracked egg can add three over time: its shell, its bird and the bird's contact with the
    // scroll.
    return m->eggCounter + m->birdCounter + (scroll ? scroll->totalContacts() : 0) +
           (m->ending() ? 1 : 0);
}

void EggBot::Step(BotInput& input) {
    egg::Manager* m = _manager.get();
    if (!m || m->ending() || !m->instructionShown()) return;

    // The wrong moves first: a blank egg.
    for (const auto& blank : m->staticEggs) {
        if (!blank || blank->isDestroyRequested()) continue;
        // With no wrong move owed, the loop ends and this same step goes on to the letter eggs.
        if (!TakeWrongMove()) break;
        input.Tap(blank->transform().position());
        input.Wait(PauseFrames);
        Did("tap blank egg " + blank->name() + " (wrong move)");
        return;
    }
    for (int a = 0; a < egg::Manager::EggCount; ++a) {
        engine::GameObject* go = m->spawnedEggs[static_cast<size_t>(a)].get();
        if (!go || go->isDestroyRequested()) continue;
        const egg::Egg* e = go->GetComponent<egg::Egg>();
        // A tapped egg exists for another 0.1 s while cracking, so it is passed over.
        if (!e || e->blankEgg || e->cracking()) continue;
        input.Tap(go->transform().position());
        input.Wait(PauseFrames);
        Did("tap letter egg " + std::to_string(a) + " (" + go->name() + ")");
        return;
    }
}

}  // namespace autoplay
