#include "minigames/rope/RopeBot.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/physics/HingeJoint2D.h"
#include "minigames/rope/RopeABC_Alphabet.h"

namespace autoplay {
namespace {

// The letter hangs at its place, held by its rope end's second hinge.
bool Hanging(const rope::RopeABC_Alphabet& a) {
    if (!a.rope || !a.dragDropHandler || !a.dragDropHandler->enabled()) return false;
    const auto hinges = a.rope->GetComponents<engine::HingeJoint2D>();
    return hinges.size() >= 2 && hinges.back()->connectedBody() && hinges.back()->isActive();
}

}  // namespace

RopeBot::RopeBot(rope::RopeABC_GameManager& game, BotOptions options)
    : GameBot(options), _game(game) {}

int RopeBot::progress() const {
    const rope::RopeABC_GameManager* g = _game.get();
    return g ? g->rightDrops() + g->wrongDrops() : _progress;
}

void RopeBot::Step(BotInput& input) {
    rope::RopeABC_GameManager* g = _game.get();
    if (!g || g->rightDrops() >= rope::RopeABC_GameManager::RightDropsToWin) return;
    _progress = g->rightDrops() + g->wrongDrops();
    if (g->cloudText.size() < 2 || !g->cloudText[0] || !g->cloudText[1]) return;
    std::vector<rope::RopeABC_Alphabet*> letters;
    for (const auto& l : g->ropeText) {
        if (!l || l->isDestroyRequested()) continue;
        auto* a = l->GetComponent<rope::RopeABC_Alphabet>();
        if (!a) continue;
        if (!Hanging(*a)) return;  // a drop or a re-hang is still playing
        letters.push_back(a);
    }
    // Only the letters a finger can reach now (the monkey or a child may
    // have left the game in any state).
    std::erase_if(letters, [](const rope::RopeABC_Alphabet* a) {
        return !BotInput::CanPress(a->transform().position());
    });
    if (letters.empty()) return;
    const auto isCapital = [](const rope::RopeABC_Alphabet* a) {
        const std::string label = a->Label();
        return !label.empty() && std::isupper(static_cast<unsigned char>(label[0]));
    };
    // Right: capitals to the left cloud, small letters to the right one. A
    // wrong move takes a letter to the other case's cloud: a capital when one
    // is left, else a small letter.
    rope::RopeABC_Alphabet* pick = letters.front();
    const bool wrongMove = TakeWrongMove();
    if (wrongMove)
        for (rope::RopeABC_Alphabet* a : letters)
            if (isCapital(a)) {
                pick = a;
                break;
            }
    const bool capital = isCapital(pick);
    const int cloud = (capital != wrongMove) ? 0 : 1;
    input.Drag(pick->transform().position(),
               g->cloudText[static_cast<size_t>(cloud)]->transform().position());
    input.Wait(PauseFrames);
    Did("drag " + pick->Label() + (cloud == 0 ? " to the capital cloud" : " to the small cloud") +
        (wrongMove ? " (wrong move)" : ""));
}

}  // namespace autoplay
