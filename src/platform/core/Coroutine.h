#pragma once
// Timed routines as C++20 coroutines. A behaviour starts one with
// StartCoroutine(MyRoutine()); the routine runs at once up to its first wait:
//   co_await WaitForSeconds{1.5f};            // game time: stands still at time scale 0
//   co_await WaitForSeconds{1.5f, false};     // real time
//   co_await NextFrame{};
//   co_await WaitUntil{[&] { return done; }};
// The engine resumes waiting routines once per frame, after Update. A routine
// whose owner was destroyed or deactivated is dropped without running further.
// An exception escaping a routine ends that routine only; it is logged.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

using RoutineId = uint64_t;

class Coroutine {
public:
    struct promise_type {
        enum class Wait { None, GameTime, RealTime, Frame, Predicate };
        Wait wait = Wait::None;
        double until = 0;
        uint64_t frame = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle(h) {}
    Coroutine(Coroutine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }
    bool Done() const { return !handle || handle.done(); }

private:
    Handle handle;
};

struct WaitForSeconds {
    float seconds;
    bool scaled = true;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs and resumes routines. One instance per world.
class RoutineRunner {
public:
    // Starts a routine owned by the object with this life token. Returns 0
    // when the routine finished before its first wait.
    RoutineId Start(Coroutine routine, std::shared_ptr<LifeToken> owner, const void* ownerKey);
    void Stop(RoutineId id);
    void StopAllOf(const void* ownerKey);
    // Resumes every routine whose wait is over; routines started during this
    // call wait for the next one.
    void Tick();
    void Clear();
    size_t Count() const { return routines.size(); }

private:
    struct Routine {
        RoutineId id;
        Coroutine::Handle handle;
        std::shared_ptr<LifeToken> owner;
        const void* ownerKey;
        uint64_t lastFrame;  // a routine runs at most once per frame
    };
    static bool Ready(const Coroutine::promise_type& p);
    // Checks a routine after it ran; false when it is over (done or failed).
    static bool Continue(Routine& r);
    std::vector<Routine> routines;
    RoutineId nextId = 1;
    bool ticking = false;
};

} // namespace engine
