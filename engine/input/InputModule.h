// The engine module that feeds Input (Input.h) at the start of every frame.
//
// Events come from three places, all applied in arrival order at the start of
// the next frame:
//   - the window loop, which hands every SDL event it polls to
//     InputModule::HandleSdlEvent (non-input events are ignored there);
//   - the module itself: when SDL's video subsystem is running it pumps SDL
//     and empties its event queue, keeping the input events (the window's
//     event watch has already seen every event as SDL queued it);
//   - simulated input (Input::Simulate...), used by tests and autoplay.
// With no window (headless runs) only simulated input arrives.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

/// Applies queued input at the start of each frame. Added by whoever boots the engine.
class InputModule final : public EngineModule {
public:
    /// Hook order: before the event system (which reads the applied input).
    static constexpr int HookOrder = -100;

    InputModule();
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    /// The module of the running engine, added when it is missing.
    static InputModule& Instance();

    /// Takes one SDL event polled by the window loop; returns true when it was
    /// an input event (key, mouse, finger, focus loss). Positions are turned
    /// into screen pixels with the origin bottom-left, using the event's window.
    static bool HandleSdlEvent(const SDL_Event& event);

    /// Whether the module pumps SDL itself when video is running (default true).
    void SetPumpsSdlEvents(bool on) { _pumpsSdl = on; }
    bool pumpsSdlEvents() const { return _pumpsSdl; }

    /// Pumps SDL (when video runs) and applies the queued events to Input.
    void BeginFrame() override;
    /// HookOrder.
    int Order() const override { return HookOrder; }

private:
    bool _pumpsSdl = true;
};

}  // namespace engine
