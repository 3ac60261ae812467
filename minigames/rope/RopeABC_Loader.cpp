/*
 * Start spawns the game, and its win comes back through GameWon and Cheer, which run on the loader
 * and not on the game instance.
 */
#include "minigames/rope/RopeABC_Loader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "flow/GameScreenHandler.h"
#include "minigames/rope/RopeABC_Animation.h"
#include "minigames/shared/CameraRaycaster.h"
#include "minigames/shared/VictoryAnim.h"

namespace rope {

void RopeABC_Loader::Start() {
    _raycaster = minigames::AddCameraRaycaster();
    if (allPrefabs.empty()) {
        engine::Debug::LogError("Rope letters: the loader has no game templates");
        return;
    }
    // The index relies on the upper bound being left out: three templates give 0, 1 or 2. A null
    // entry leaves _current null.
    const int r = engine::Random::Range(0, static_cast<int>(allPrefabs.size()));
    if (const engine::GameObject* t = allPrefabs[static_cast<size_t>(r)].get())
        _current = engine::Instantiate(*t, &transform());
}

void RopeABC_Loader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

void RopeABC_Loader::GameWon() {
    if (_completions > 0) return;
    // Counted before the routine starts, so a repeated call returns above.
    ++_completions;
    StartRoutine(GameScreenHandler::OnGameComplete());
}

void RopeABC_Loader::Cheer(std::vector<engine::Ref<engine::GameObject>> mascots,
                           const engine::GameObject* starTemplate) {
    // The beat holds its own copy of the mascot references, so it can outlive Cheer's parameter,
    // and it tests each one before use.
    minigames::StartEncore(*this, starTemplate,
                           {.interval = 0.85f, .starZ = -2.0f, .beat = [mascots] {
                                for (const engine::Ref<engine::GameObject>& m : mascots)
                                    if (m)
                                        if (auto* rig = m->GetComponent<RopeABC_Animation>())
                                            rig->RightAnimation();
                            }});
}

}  // namespace rope
