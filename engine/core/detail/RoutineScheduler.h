// Engine internals: the scheduler that runs timed routines.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

namespace detail {
/// One started routine: its stack of coroutine frames (a routine awaiting
/// another routine runs it inline on top) and what the top one waits for.
struct RoutineState {
    enum class Wait { None, Seconds, Realtime, Until, While, Frame };
    std::vector<Routine::Handle> stack;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;  // for StopOwnedBy while the owner is dying
    Ref<Component> member;                // the component whose member it is, when not the owner
    const Component* memberRaw = nullptr;
    Wait wait = Wait::None;
    double wakeTime = 0;
    long waitFrame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    bool running = false;  // inside a resume
    bool stopRequested = false;
    bool finished = false;
};
}  // namespace detail

/// Runs every routine of the game, once per frame after Update.
class RoutineScheduler {
public:
    /// Starts a routine owned by the component and runs it to its first wait.
    static RoutineHandle Start(Component* owner, Routine routine);
    /// Stops one routine (destroys its frames; safe from inside it).
    static void Stop(const RoutineHandle& handle);
    /// Stops every routine the component owns.
    static void StopOwnedBy(const Component* owner);
    /// Stops every routine the component owns or is running member code of
    /// (its destruction).
    static void StopInvolving(const Component* component);
    /// Resumes the routines whose waits are over (engine, once per frame).
    static void ResumeDue();
    /// Number of running routines.
    static size_t Count();
    /// Stops everything (shutdown).
    static void Reset();
};

}  // namespace engine
