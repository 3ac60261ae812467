#include "engine/core/TemplateBuild.h"

namespace engine {
namespace {

// The deadline of the build being stepped, and when its current piece began.
TemplateBuild::Clock::time_point g_deadline = TemplateBuild::Clock::time_point::max();
TemplateBuild::Clock::time_point g_pieceStart;

}  // namespace

bool TemplateBuild::promise_type::Piece::await_ready() const noexcept {
    if (g_deadline == Clock::time_point::max()) return true;
    // The build goes on when a piece as long as the one just done would
    // still end before the deadline.
    const Clock::time_point now = Clock::now();
    const Clock::duration last = now - g_pieceStart;
    g_pieceStart = now;
    return now + last < g_deadline;
}

std::coroutine_handle<> TemplateBuild::promise_type::Final::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.parent) return std::noop_coroutine();
    // Back to the build that awaits this one; it is the running one again.
    p.root->running = Handle::from_address(p.parent.address());
    return p.parent;
}

std::coroutine_handle<> TemplateBuild::promise_type::Inner::await_suspend(Handle self) noexcept {
    promise_type& inner = child.promise();
    inner.root = self.promise().root;
    inner.parent = self;
    inner.root->running = child;
    return child;
}

GameObject* TemplateBuild::promise_type::Inner::await_resume() const {
    if (!child) return nullptr;
    if (child.promise().error) std::rethrow_exception(child.promise().error);
    return child.promise().result;
}

TemplateBuild TemplateBuild::Ready(GameObject* built) {
    co_return built;
}

bool TemplateBuild::Step(Clock::time_point deadline) {
    if (IsDone()) return true;
    promise_type& p = _h.promise();
    Handle next = p.running ? p.running : _h;
    const Clock::time_point outer = std::exchange(g_deadline, deadline);
    const Clock::time_point outerStart = std::exchange(g_pieceStart, Clock::now());
    next.resume();
    g_deadline = outer;
    g_pieceStart = outerStart;
    return _h.done();
}

GameObject* TemplateBuild::RunToEnd() {
    while (!Step(Clock::time_point::max())) {
    }
    return Result();
}

GameObject* TemplateBuild::Result() const {
    if (!_h || !_h.done()) return nullptr;
    if (_h.promise().error) std::rethrow_exception(_h.promise().error);
    return _h.promise().result;
}

}  // namespace engine
