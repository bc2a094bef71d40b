#pragma once
// The device's vibrator. On a desktop the nearest thing is a game
// controller's rumble: when one is connected it rumbles for the requested
// time, otherwise nothing happens. Every request is also recorded (bounded),
// so tests and diagnostics can see what the game asked for on any machine.
// Headless runs never touch SDL.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ResetRegistry.h"

namespace engine {

class Vibrator {
public:
    // Vibrates for `milliseconds` (0 is a valid, empty request).
    static void Vibrate(int64_t milliseconds);
    static void Cancel();

    // Requests since start-up (or the last reset), oldest first.
    static const std::vector<int64_t>& Requests() { return requests; }
    static int CancelCount() { return cancels; }
    // True when the last request reached a controller.
    static bool LastReachedDevice() { return lastReached; }

    static void ResetForTests();

    static constexpr size_t maxRecorded = 4096;

private:
    static inline std::vector<int64_t> requests;
    static inline int cancels = 0;
    static inline bool lastReached = false;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool vibratorReset = engine::ResetRegistry::Add(&Vibrator::ResetForTests);

} // namespace engine
