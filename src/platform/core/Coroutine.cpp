/*
 * Suspends coroutines by writing the kind of wait and its end condition into their promise, and
 * resumes them from a list. Start takes over a handle that has already run to its first wait, Tick
 * polls the stored waits and resumes those that are over, and Continue decides after a run whether
 * the routine stays. While a tick runs, stopping only clears the owner, because entries must keep
 * their index until the final sweep.
 */
#include "platform/core/Coroutine.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/time/Time.h"

namespace engine {

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = scaled ? Coroutine::promise_type::Wait::GameTime : Coroutine::promise_type::Wait::RealTime;
    // The deadline is absolute: 1.5 seconds awaited at time 10 stores 11.5.
    p.until = (scaled ? Time::time() : Time::unscaledTime()) + seconds;
}

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Coroutine::promise_type::Wait::Frame;
    p.frame = Time::frameCount();
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    auto& p = h.promise();
    p.wait = Coroutine::promise_type::Wait::Predicate;
    p.predicate = predicate;
}

bool RoutineRunner::Ready(const Coroutine::promise_type& p) {
    using W = Coroutine::promise_type::Wait;
    switch (p.wait) {
        case W::None: return true;
        // The slack lets a deadline missed only by rounding count as reached instead of costing
        // another frame.
        case W::GameTime: return Time::time() >= p.until - 1e-9;
        case W::RealTime: return Time::unscaledTime() >= p.until - 1e-9;
        case W::Frame: return Time::frameCount() > p.frame;
        case W::Predicate: return !p.predicate || p.predicate();
    }
    return true;
}

bool RoutineRunner::Continue(Routine& r) {
    auto& p = r.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            FLICK_LOG("timed routine failed: " << e.what());
        } catch (...) {
            FLICK_LOG("timed routine failed with an unknown error");
        }
        return false;
    }
    return !r.handle.done();
}

RoutineId RoutineRunner::Start(Coroutine routine, std::shared_ptr<LifeToken> owner, const void* ownerKey) {
    Coroutine::Handle h = routine.Release();
    if (!h) return 0;
    // The run up to the first wait counts as this frame's run, so Tick resumes it in a later frame
    // at the earliest.
    Routine r{nextId++, h, std::move(owner), ownerKey, Time::frameCount()};
    if (!Continue(r)) {  // it already ran to the end (or failed) before its first wait
        h.destroy();
        return 0;
    }
    routines.push_back(std::move(r));
    return routines.back().id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& r : routines)
        if (r.id == id && r.handle) {
            if (ticking) {
                // The routine may be the one now running, whose frame must not be destroyed under
                // it. Without an owner, Tick destroys it after its resume returns or when it next
                // reaches the entry.
                r.owner.reset();  // dropped by the tick in progress
            } else {
                r.handle.destroy();
                r.handle = {};
            }
        }
    if (!ticking) std::erase_if(routines, [](const Routine& r) { return !r.handle; });
}

void RoutineRunner::StopAllOf(const void* ownerKey) {
    bool any = false;
    for (auto& r : routines)
        if (r.ownerKey == ownerKey && r.handle) {
            any = true;
            if (ticking) {
                r.owner.reset();
            } else {
                r.handle.destroy();
                r.handle = {};
            }
        }
    if (any && !ticking) std::erase_if(routines, [](const Routine& r) { return !r.handle; });
}

void RoutineRunner::Tick() {
    ticking = true;
    const size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        Routine& r = routines[i];
        if (!r.handle) continue;
        if (!r.owner || !r.owner->alive) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        if (r.lastFrame == Time::frameCount() || !Ready(r.handle.promise())) continue;
        r.lastFrame = Time::frameCount();
        // Cleared so that a suspension which sets no new wait doesn't reuse the old one.
        r.handle.promise().wait = Coroutine::promise_type::Wait::None;
        Coroutine::Handle h = r.handle;
        h.resume();
        // routines may have grown during resume: re-take the reference.
        Routine& again = routines[i];
        // The owner is gone here if the routine stopped itself while running.
        if (!again.owner || !Continue(again)) {
            again.handle.destroy();
            again.handle = {};
        }
    }
    ticking = false;
    std::erase_if(routines, [](const Routine& r) { return !r.handle; });
}

void RoutineRunner::Clear() {
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
}

} // namespace engine
