// Timed routines on C++20 coroutines.
//
// A routine is a member function returning Routine that uses co_await to
// wait across frames:
//
//     Routine Door::Open() {
//         co_await WaitForSeconds(0.5f);          // game time
//         co_await WaitUntil([this] { return _ready; });
//         co_await NextFrame();
//         co_await _loadHandle;                   // anything with IsDone()
//         co_await Blink(3);                      // another routine, inline
//     }
//     StartRoutine(Open());
//
// Ownership. A routine belongs to the component whose StartRoutine ran it:
// it stops (its frame is destroyed, locals included) when that component is
// destroyed or its object deactivated, or on StopRoutine. Disabling the
// component alone (SetEnabled(false)) does not stop it. To run another
// component's routine under that component's ownership, start it there:
//
//     other->StartRoutine(other->Celebrate());   // owned by other
//
// A member routine also knows the component it is a member of (its `this`;
// for a free routine, a component passed as its first argument).
// When that component is not the owner, as in StartRoutine(other->Celebrate())
// (owned by this, running code of other), the routine stops when either of
// the two is destroyed, so its `this` never dangles. Deactivating the member
// component's object does not stop it; only the owner's does.
// Take parameters by value and never capture locals by reference: the
// routine outlives the call that created it.
// Every wait resumes no earlier than the next frame; routines resume after
// Update, in the order they were started. An exception that escapes a routine
// ends it with one error line naming its component; the game goes on.
#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;

namespace detail {
struct RoutineState;
}

/// What a suspended routine waits for.
struct WaitForSeconds {
    /// Waits this many seconds of scaled game time.
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
/// Waits this many seconds of unscaled time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
namespace detail {
/// g++ 12 destroys a closure that is a temporary of a co_await operand one
/// time too many, so a lambda whose captures own something (a shared_ptr, a
/// string) must be named before it is awaited. Captures of this, of
/// references and of Refs are fine inline.
template <class F>
constexpr bool SafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>;
}  // namespace detail

/// Waits until the predicate holds (checked once per frame from the next frame on).
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(detail::SafeInCoAwait<F>,
                      "name a predicate that owns captures before awaiting it: "
                      "auto ready = [p] { return *p; }; co_await WaitUntil(ready);");
    }
    std::function<bool()> predicate;
};
/// Waits while the predicate holds (same rule for owning captures).
struct WaitWhile {
    template <class F>
    explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(detail::SafeInCoAwait<F>,
                      "name a predicate that owns captures before awaiting it: "
                      "auto busy = [p] { return *p; }; co_await WaitWhile(busy);");
    }
    std::function<bool()> predicate;
};
/// Waits for the next frame.
struct NextFrame {};

/// Anything that reports completion (asynchronous operations, load handles).
template <class T>
concept Awaitable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

/// The coroutine type of a timed routine. Move-only; hand it to StartRoutine.
class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::exception_ptr error;
        /// The component the routine is a member function of (null for free functions).
        Component* self = nullptr;

        promise_type() = default;
        /// The compiler passes a member routine's object (then its arguments)
        /// here; a free routine's first argument lands here too and is ignored
        /// unless it is a component.
        template <class C, class... A>
        explicit promise_type(C& first, A&...)
            : self(AsComponent(const_cast<std::remove_cvref_t<C>*>(&first))) {}
        static Component* AsComponent(Component* c) { return c; }
        static Component* AsComponent(const volatile void*) { return nullptr; }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        // Waits with a predicate are taken by reference and copied here: a
        // by-value class parameter of await_transform is destroyed twice by
        // g++ 12 when the operand is a temporary.
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(const WaitWhile& w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Routine&& child);
        template <Awaitable Op>
        std::suspend_always await_transform(const Op& op) {
            auto done = [copy = op] { return copy.IsDone(); };
            return await_transform(WaitUntil(done));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h{};
};

/// A handle to a started routine. Empty handles are allowed everywhere.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    /// Same as !IsRunning(), so a routine can co_await another one's handle.
    bool IsDone() const { return !IsRunning(); }
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Component;
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : _state(std::move(s)) {}
    std::weak_ptr<detail::RoutineState> _state;
};

}  // namespace engine
