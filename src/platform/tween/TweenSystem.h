#pragma once
// The engine system that runs the tweens: once per frame, in the tween phase
// of the frame (after the animators, before LateUpdate), it advances every
// tween that runs on its own by the frame's game or real delta. It registers
// itself with the engine the first time any tween is made. The engine's test
// reset calls Shutdown, which kills every tween silently.
#include "platform/core/Engine.h"

namespace engine {

class TweenSystem : public EngineSystem {
public:
    static TweenSystem& Get();

    void UpdateTweens() override;
    void Shutdown() override;

    // One update of every tween with these deltas (what UpdateTweens does with
    // the frame clock's deltas). For benchmarks and tools.
    void Update(float scaledDelta, float unscaledDelta);

private:
    TweenSystem() = default;
};

} // namespace engine
