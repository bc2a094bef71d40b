#pragma once
// The boot behaviour of the first scene: runs the one-time start-up and
// raises the save event when the app goes to the background (and, on a
// desktop, when it quits), so every persistent service writes its record.
#include "platform/core/Component.h"
#include "save/SaveEvent.h"
#include "platform/core/ResetRegistry.h"

class ApplicationLoader : public engine::Behaviour {
public:
    // The save event: each persistent service subscribes its save routine
    // (SaveEvent::Remove, then SaveEvent::Add, so it runs once).
    using SaveEvent = Save::SaveEvent;
    // True once the boot behaviour has run: a level scene opened on its own
    // (tests, tools) starts without the level cycle.
    static inline bool IsLoaded = false;

    // Runs every save routine now, in subscription order; one that throws is
    // logged ("SaveError" + its text) and the next still runs.
    static void CallSaveEvent();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void ResetForTests();
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool applicationLoaderReset = engine::ResetRegistry::Add(&ApplicationLoader::ResetForTests);
