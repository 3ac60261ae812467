#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/core/Assets.h"
#include "engine/core/Check.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/ObjectStore.h"
#include "engine/core/detail/RoutineScheduler.h"
#include "engine/render/detail/SdlFont.h"

namespace engine {
namespace {
bool g_running = false;
double g_fixedAccumulator = 0;
// A frame never runs more fixed steps than this (a long stall would
// otherwise make the game spiral); the rest of the time is dropped.
constexpr int MaxFixedStepsPerFrame = 8;
bool g_inTick = false;

// The modules in hook order, as plain pointers. The frame walks this list
// in place; a module added while a hook runs joins it once that hook is
// done (the hook that was running does not reach it).
std::vector<EngineModule*> g_hookOrder;
int g_hooksRunning = 0;
bool g_hookOrderStale = false;

template <class F>
void ForEachModule(F&& hook) {
    struct Running {
        Running() { ++g_hooksRunning; }
        ~Running() { --g_hooksRunning; }
    };
    {
        Running running;
        for (size_t i = 0; i < g_hookOrder.size(); ++i) hook(g_hookOrder[i]);
    }
    if (g_hooksRunning == 0 && g_hookOrderStale) {
        g_hookOrderStale = false;
        g_hookOrder = Engine::modules();
    }
}
}  // namespace

namespace detail {
bool SubscriberAlive(const Ref<Component>& owner, bool hasOwner) {
    if (!hasOwner) return true;
    Component* c = owner.get();
    return c && !c->isDestroyRequested();
}

void ReportHandlerError(const Ref<Component>& owner, bool hasOwner, const char* what) {
    Component* c = hasOwner ? owner.get() : nullptr;
    std::string who = c ? c->TypeName() + " on '" + c->name() + "'" : std::string("a handler");
    Debug::LogError("Event handler of " + who + " failed: " + what);
}
}  // namespace detail

std::vector<std::unique_ptr<EngineModule>>& Engine::Modules() {
    static std::vector<std::unique_ptr<EngineModule>> modules;
    return modules;
}

std::vector<EngineModule*> Engine::modules() {
    std::vector<EngineModule*> out;
    for (auto& m : Modules()) out.push_back(m.get());
    return out;
}

void Engine::Boot() {
    if (g_running) return;
    g_running = true;
    scenes::Boot();
    Time::_time = Time::_unscaledTime = 0;
    Time::_deltaTime = Time::_unscaledDeltaTime = 0;
    Time::_frameCount = 0;
    Time::_timeScale = 1;
    g_fixedAccumulator = 0;
}

void Engine::Shutdown() {
    if (!g_running) return;
    RoutineScheduler::Reset();
    TweenManager::Reset();
    scenes::Reset();
    Assets::ReleaseLoaded();
    Lifecycle::ProcessDestroyQueue();
    Lifecycle::Reset();
    // Templates go while the modules still exist, so a component's destructor
    // may still reach the module it registered with.
    ObjectStore::Clear();
    ++_moduleSetVersion;
    Modules().clear();
    ++_moduleSetVersion;
    g_hookOrder.clear();
    g_hookOrderStale = false;
    // Nothing draws text any more: the open font faces go, and the text
    // library with them (the next boot starts it again on first use).
    detail::ShutdownFonts();
    g_running = false;
}

bool Engine::isRunning() {
    return g_running;
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    auto& m = Modules();
    m.push_back(std::move(module));
    std::stable_sort(m.begin(), m.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    ++_moduleSetVersion;
    if (g_hooksRunning > 0)
        g_hookOrderStale = true;
    else
        g_hookOrder = modules();
}

size_t Engine::objectCount() {
    return ObjectStore::Count();
}

void Engine::Tick(float dt) {
    ENGINE_CHECK(
        !g_inTick,
        "Engine::Tick was called from inside a frame (a component, routine or tween "
        "callback); frames cannot nest: wait with a routine (co_await NextFrame()) instead");
    struct InTick {
        InTick() { g_inTick = true; }
        ~InTick() { g_inTick = false; }
    } inTick;
    if (!g_running) Boot();
    if (dt < 0) dt = 0;
    // 1. clocks and scene loads
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = dt;
    Time::_unscaledTime += dt;
    Time::_deltaTime = dt * Time::_timeScale;
    Time::_time += static_cast<double>(dt) * Time::_timeScale;
    scenes::ProcessPendingLoads();
    Assets::ProcessPending();

    // 2. modules (input, pointer events, network)
    ForEachModule([](EngineModule* m) { m->BeginFrame(); });

    // 3. Start for newcomers, then 4. the fixed steps
    Lifecycle::RunStartPass();
    g_fixedAccumulator += Time::_deltaTime;
    int steps = 0;
    const double fixed = Time::_fixedDeltaTime;
    while (g_fixedAccumulator + 1e-9 >= fixed && steps < MaxFixedStepsPerFrame) {
        g_fixedAccumulator -= fixed;
        ++steps;
        Time::_inFixedStep = true;
        Lifecycle::RunFixedUpdate();
        Lifecycle::inModuleStep = true;
        ForEachModule([](EngineModule* m) { m->FixedStep(Time::_fixedDeltaTime); });
        Lifecycle::inModuleStep = false;
        Time::_inFixedStep = false;
    }
    if (steps == MaxFixedStepsPerFrame && g_fixedAccumulator > fixed) g_fixedAccumulator = 0;

    // 5-6. frame updates
    Lifecycle::RunUpdate();
    RoutineScheduler::ResumeDue();
    TweenManager::Update(Time::_deltaTime);
    Animator::AdvanceAll(Time::_deltaTime);
    Lifecycle::RunLateUpdate();

    // 7. drawing, then destruction
    ForEachModule([](EngineModule* m) { m->EndFrame(); });
    Lifecycle::ProcessDestroyQueue();
}

}  // namespace engine
