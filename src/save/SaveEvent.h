#pragma once
// The save event: the moment every persistent service writes its record.
//
// It is raised when the app goes to the background (minimised, focus lost) and
// before it quits; the level counter, the balance and the last level result
// are written only then. Services subscribe their save routine once
// (Remove, then Add). The app layer calls OnApplicationPause with its pause
// notification; the boot behaviour can also call Raise directly.
#include "save/CallbackList.h"
#include "platform/core/ResetRegistry.h"

namespace Save {

class SaveEvent {
public:
    static void Add(void (*routine)()) { routines.Add(routine); }
    static void Remove(void (*routine)()) { routines.Remove(routine); }
    static size_t Count() { return routines.Count(); }
    static bool Contains(void (*routine)()) { return routines.Contains(routine); }

    // Runs every save routine now, in subscription order. Each runs isolated:
    // an exception is logged as "SaveError" followed by its text and the next
    // routine still runs.
    static void Raise();
    // Pause notification of the app: going to the background saves, returning does nothing.
    static void OnApplicationPause(bool paused) {
        if (paused) Raise();
    }

    static void ResetForTests() { routines.Clear(); }

private:
    static inline CallbackList<> routines;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool saveEventReset = engine::ResetRegistry::Add(&SaveEvent::ResetForTests);

} // namespace Save
