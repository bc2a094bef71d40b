/*
 * Measures the real seconds between ticks and, when a target rate is set, first waits until one
 * frame length after the previous tick. A rate of 0 or less skips the wait.
 */
#include "platform/time/FrameClock.h"

#include <thread>

#include "platform/time/Time.h"

namespace engine {

RealClock::RealClock() : last(std::chrono::steady_clock::now()) {}

double RealClock::Tick() {
    using namespace std::chrono;
    const int fps = Time::targetFrameRate();
    if (fps > 0) {
        const auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
        const auto due = last + frame;
        // Sleep most of the wait, then spin the last bit for an even pace.
        while (true) {
            auto now = steady_clock::now();
            if (now >= due) break;
            auto left = due - now;
            // sleep_for may overrun, so it stops 1 ms early: with 8 ms left it sleeps 7.
            if (left > milliseconds(2))
                std::this_thread::sleep_for(left - milliseconds(1));
            else
                std::this_thread::yield();
        }
    }
    const auto now = steady_clock::now();
    const double dt = duration<double>(now - last).count();
    last = now;
    return dt;
}

} // namespace engine
