// The engine loop. One Engine::Tick(dt) advances one frame:
//
//   1. clocks advance (Time), pending scene loads and asset loads complete
//   2. modules' BeginFrame (input, pointer events, HTTP polling)
//   3. the Start pass: Start of every component that has awoken and not yet
//      started (lifecycle step 3 in Component.h)
//   4. fixed steps, as many as the accumulated time allows (at most 8):
//      FixedUpdate of every started component, then the modules' FixedStep
//      (physics: the world steps, then contact and trigger callbacks)
//   5. Update, then timed routines resume, tweens advance, animators advance
//   6. LateUpdate
//   7. modules' EndFrame (rendering), then queued destructions run
//
// Component.h holds the lifecycle rules these steps keep. The app drives Tick
// with the real clock; tests, autoplay and headless runs drive it with a fixed
// dt on a virtual clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// A part of the engine that joins the frame (input, physics, rendering, audio, HTTP).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Before the fixed steps of a frame.
    virtual void BeginFrame() {}
    /// After FixedUpdate on every fixed step.
    virtual void FixedStep(float /*dt*/) {}
    /// After LateUpdate (draw the frame here).
    virtual void EndFrame() {}
    /// Just before an object is freed (drop anything that points at it).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}
    /// Lower runs first within each hook.
    virtual int Order() const { return 0; }
};

/// The engine instance (one per process).
class Engine {
public:
    /// Boots the engine (idempotent). Modules may be added afterwards.
    static void Boot();
    /// Destroys every scene, object, routine and tween (tests and exit).
    static void Shutdown();
    /// True between Boot and Shutdown.
    static bool isRunning();

    /// Advances one frame of dt seconds of unscaled time.
    static void Tick(float dt);

    /// Adds a module; the engine owns it.
    static void AddModule(std::unique_ptr<EngineModule> module);
    /// The first module of type T, or null. The answer is kept until the set
    /// of modules changes, so asking every frame costs no search.
    template <class T>
    static T* GetModule() {
        static T* found = nullptr;
        static uint64_t seen = 0;
        if (seen != _moduleSetVersion) {
            found = nullptr;
            for (auto& m : Modules())
                if (auto* t = dynamic_cast<T*>(m.get())) {
                    found = t;
                    break;
                }
            seen = _moduleSetVersion;
        }
        return found;
    }

    /// Number of live objects (scene objects and templates).
    static size_t objectCount();
    /// The modules in hook order.
    static std::vector<EngineModule*> modules();

private:
    static std::vector<std::unique_ptr<EngineModule>>& Modules();
    /// Advances whenever a module is added or the modules go (never 0).
    static inline uint64_t _moduleSetVersion = 1;
};

}  // namespace engine
