#pragma once
// Lowers the rendering quality for the rest of the run when a level runs
// slowly: five seconds (game time) into a level scene it reads the average
// of the frame-rate samples so far, and at fpsToLowQuality or below it
// switches multisampling and shadows off. The choice lasts until the app is
// restarted: every later level scene applies it again on its first frame.
#include "platform/core/Component.h"
#include "platform/core/ResetRegistry.h"

class AutoQuality : public engine::Behaviour {
public:
    // The average frame rate at or below which quality is lowered.
    int fpsToLowQuality = 28;
    // Seconds of game time after the scene's first frame before the check.
    static constexpr float checkDelay = 5.0f;
    // Low quality was chosen in this run.
    static inline bool needLowQuality = false;

    void Start() override;
    // Lowers the quality when the level's average so far is low enough.
    void CheckFPS();
    // Switches to low quality: the renderer's quality level and the main
    // camera's shadows. Counted in the level's play record.
    void SetLowQuality();

    static void ResetForTests();

private:
    engine::Coroutine CheckLater();
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool autoQualityReset = engine::ResetRegistry::Add(&AutoQuality::ResetForTests);
