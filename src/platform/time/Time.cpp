/*
 * Advances the shared time counters for each frame and puts them back to their starting values.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realDeltaSeconds) {
    unscaledDelta = static_cast<float>(std::max(0.0, realDeltaSeconds));
    realTime += unscaledDelta;
    // The cap comes before the scale: a 0.5 s stall at scale 2 gives 1/3 * 2 = 0.667 s.
    delta = std::min(unscaledDelta, maximumDeltaTime) * scale;
    gameTime += delta;
    ++frames;
}

void Time::Reset() {
    delta = unscaledDelta = 0;
    gameTime = realTime = 0;
    frames = 0;
    scale = 1;
    fixedDelta = defaultFixedDeltaTime;
    inFixed = false;
    targetFps = 120;
}

} // namespace engine
