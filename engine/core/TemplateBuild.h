// Template builds that run piece by piece: a builder is a coroutine returning
// TemplateBuild that marks the places where it may stop for the frame with
// co_await BuildPiece{}, and co_returns the finished template:
//
//     TemplateBuild BoatTemplate() {
//         if (g_boat) co_return g_boat.get();       // built once, kept
//         GameObject& root = GameObject::CreateTemplate("Boat");
//         Scenery(root);
//         co_await BuildPiece{};                     // may go on next frame
//         GameObject* hull = co_await HullTemplate(); // another build, inline
//         ...
//         co_return &root;
//     }
//
// Whoever runs the build (the asset loader, Assets::BuildAsync) steps it with
// a deadline: at a BuildPiece it goes on when a piece as long as the one just
// done would still end before the deadline, and stops there otherwise. A step
// runs at least one piece, so a frame spends about its budget, or one piece
// when a piece is longer. A build that runs to its end at once (RunToEnd)
// never stops. Builds run on the main thread, in the frame loop; a build
// never waits on game time, only on the frame's budget.
//
// Ownership. The TemplateBuild owns its coroutine frame and, through the
// awaited sub-builds, theirs; destroying it abandons the build (objects it
// made so far stay as templates nobody holds). Take parameters by value.
#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class GameObject;

/// A place where a template build may stop until the next frame.
struct BuildPiece {};

/// The coroutine type of a piecewise template build. Move-only.
class TemplateBuild {
public:
    using Clock = std::chrono::steady_clock;

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        GameObject* result = nullptr;
        std::exception_ptr error;
        /// The build that awaits this one (none for the outermost build).
        std::coroutine_handle<> parent;
        /// The outermost build's promise, which tracks the innermost running build.
        promise_type* root = this;
        /// On the outermost build: the build to resume on the next step.
        Handle running;

        TemplateBuild get_return_object() { return TemplateBuild(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(GameObject* built) { result = built; }
        void unhandled_exception() { error = std::current_exception(); }

        struct Piece {
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Piece await_transform(BuildPiece) { return {}; }

        struct Inner {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            GameObject* await_resume() const;
        };
        // The sub-build is taken by reference: it lives until the end of the
        // full expression that awaits it, which outlasts its run.
        Inner await_transform(TemplateBuild&& inner) { return {inner._h}; }
        Inner await_transform(TemplateBuild& inner) { return {inner._h}; }
    };

    TemplateBuild() = default;
    TemplateBuild(TemplateBuild&& o) noexcept : _h(std::exchange(o._h, {})) {}
    TemplateBuild& operator=(TemplateBuild&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    TemplateBuild(const TemplateBuild&) = delete;
    TemplateBuild& operator=(const TemplateBuild&) = delete;
    ~TemplateBuild() {
        if (_h) _h.destroy();
    }

    /// A build that is done at once with the template (or null).
    static TemplateBuild Ready(GameObject* built);

    /// Runs the build until it ends or it reaches a BuildPiece where another
    /// piece as long as the last would end after the deadline (so at least up
    /// to its first piece). True once it has ended.
    /// An error thrown by the build ends it; Result() rethrows it.
    bool Step(Clock::time_point deadline);
    /// Runs the build to its end now and returns Result().
    GameObject* RunToEnd();
    /// True once the build has ended (and for an empty build).
    bool IsDone() const { return !_h || _h.done(); }
    /// The template built (null before the end, for an empty build or when
    /// the builder returned none); rethrows what the build threw.
    GameObject* Result() const;
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    explicit TemplateBuild(Handle h) : _h(h) {}
    Handle _h{};
};

}  // namespace engine
