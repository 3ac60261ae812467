/*
 * Runs the win display in two parts that share the same screen measuring and random placement.
 * VictoryAnim acts at once: clip, star shower, then the completion routine if asked for.
 * StartEncore hands the owner an endless routine that adds a few stars and calls the beat after
 * each interval.
 */
#include "minigames/shared/VictoryAnim.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "flow/GameScreenHandler.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/StarBurst.h"

namespace minigames {

engine::Rect ScreenWorldRect() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    const engine::Vector3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 top = camera->ScreenToWorldPoint({0, h, 0});
    const engine::Vector3 right = camera->ScreenToWorldPoint({w, 0, 0});
    return {bottomLeft.x, bottomLeft.y, right.x - bottomLeft.x, top.y - bottomLeft.y};
}

engine::Vector3 RandomScreenPoint(const engine::Rect& world, float z) {
    // The order of the two draws matters for a seeded run: swapping them would hand each axis the
    // other's random number.
    const float y = engine::Random::Range(world.y, world.yMax());
    const float x = engine::Random::Range(world.x, world.xMax());
    return {x, y, z};
}

float VictoryAnim(engine::Component& owner, const engine::GameObject* starTemplate,
                  const VictoryOptions& options) {
    // Stays 0 when no clip is named or the name finds none, so a caller that waits for this time
    // must accept zero.
    float clipLength = 0;
    if (!options.clip.empty()) {
        std::shared_ptr<engine::AudioClip> clip = NamedClip(options.clip);
        // The length is read before the pointer is moved into PlayClip, which leaves it null here.
        if (clip) clipLength = clip->length();
        PlayClip(std::move(clip));
    }
    const engine::Rect world = ScreenWorldRect();
    for (int i = 0; i < options.starCount; ++i)
        SpawnStar(starTemplate, RandomScreenPoint(world, options.starZ.value_or(0.0f)));
    if (options.startCompletion) owner.StartRoutine(GameScreenHandler::OnGameComplete());
    return clipLength;
}

namespace {

// Both parameters are held by value, since the routine resumes long after StartEncore has
// returned.
engine::Routine Encore(engine::Ref<engine::GameObject> starTemplate, EncoreOptions options) {
    for (;;) {
        co_await engine::WaitForSeconds(options.interval);
        // Measured again on each beat, so the stars follow a change of screen size or camera.
        const engine::Rect world = ScreenWorldRect();
        for (int i = 0; i < options.starsPerBeat; ++i)
            SpawnStar(starTemplate.get(), RandomScreenPoint(world, options.starZ.value_or(0.0f)));
        if (options.beat) options.beat();
    }
}

}  // namespace

engine::RoutineHandle StartEncore(engine::Component& owner, const engine::GameObject* starTemplate,
                                  EncoreOptions options) {
    // A template is never changed through the ref; SpawnStar only copies it.
    engine::Ref<engine::GameObject> star(const_cast<engine::GameObject*>(starTemplate));
    // The floor keeps a zero or negative interval from making the loop beat without pause; 0.05 s
    // allows at most 20 beats a second.
    options.interval = std::max(options.interval, 0.05f);
    return owner.StartRoutine(Encore(std::move(star), std::move(options)));
}

}  // namespace minigames
