// SPDX-License-Identifier: MIT
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/RoutineState.h"

namespace orv {

// Moves control between nested routines and the engine. Awaiting a routine records it as the leaf
// and starts it at once; when it ends, control goes straight back to its awaiter. The frame and
// time waits store the innermost handle in the shared root record, then hand that record to the
// engine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.root) p.root->leaf = std::coroutine_handle<promise_type>::from_address(p.parent.address());
        return p.parent;
    }
    // The outermost routine has no awaiter, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    auto& child = h_.promise();
    child.root = awaiting.promise().root;
    child.parent = awaiting;
    if (child.root) child.root->leaf = h_;
    return h_;
}

void Routine::await_resume() {
    if (h_ && h_.promise().error) {
        // An exception that ended the child is thrown on from the parent's co_await, where the
        // parent can catch it.
        auto e = h_.promise().error;
        h_.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto* st = h.promise().root;
    if (!st) return;
    st->leaf = h;
    if (auto* e = Engine::Current()) e->ResumeAfterWait(st, 0.0);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto* st = h.promise().root;
    if (!st) return;
    st->leaf = h;
    if (auto* e = Engine::Current()) e->ResumeAfterWait(st, e->timeD() + seconds);
}

bool RoutineRef::Running() const {
    auto s = s_.lock();
    return s && !s->finished;
}

void RoutineRef::Stop() {
    auto s = s_.lock();
    if (s && !s->finished && Engine::Current()) Engine::Current()->StopRoutine(s.get());
}

}  // namespace orv
