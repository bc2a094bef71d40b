#include "diag/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "diag/DebugControls.h"
#include "flow/FrameUpdateEvent.h"
#include "flow/PauseManager.h"
#include "platform/time/Time.h"

using engine::Time;

namespace {
char samplerKey;
int RoundedUpAverage(const std::vector<int>& v) {
    if (v.empty()) return 0;
    const long long sum = std::accumulate(v.begin(), v.end(), 0LL);
    return static_cast<int>((sum + static_cast<long long>(v.size()) - 1) / static_cast<long long>(v.size()));
}
} // namespace

void FPSDisplay::StartWriteFPS() {
    fpsS.clear();
    writeDelay = 3;
    FrameUpdateEvent::RemoveOnUpdate({&samplerKey, 0});
    FrameUpdateEvent::AddOnUpdate({&samplerKey, 0}, [] { Sample(Time::unscaledDeltaTime(), Time::deltaTime()); });
}

int FPSDisplay::RateFromDelta(float smoothedDelta) {
    // A delta of 0 or less (a clock that stood still), or one so small that
    // its rate is past any integer, has no meaningful rate: it reads 0
    // rather than an infinite or undefined integer.
    if (!(smoothedDelta > 0)) return 0;
    const double rate = 1.0 / static_cast<double>(smoothedDelta);
    if (!std::isfinite(rate) || rate >= static_cast<double>(maxRate)) return 0;
    // Rounded up, but the float noise of a steady clock (1/120 s smoothed to
    // a hair under 1/120) stays 120 rather than becoming 121.
    return static_cast<int>(std::ceil(rate - roundingSlack));
}

void FPSDisplay::Sample(float unscaledDelta, float gameDelta) {
    deltaTime += (unscaledDelta - deltaTime) * 0.1f;
    if (DebugControls::KeyDown(engine::KeyCode::I)) Time::setTimeScale(SlowMotion::slowScale);
    writeDelay -= gameDelta;
    if (writeDelay <= 0) {
        writeDelay = 1;
        lastFps = RateFromDelta(deltaTime);
        fpsS.push_back(lastFps);
    } else {
        // The countdown runs at twice game speed between samples: the first
        // sample comes after about 1.5 s, the next ones every 0.5 s.
        writeDelay -= gameDelta;
    }
}

FPSDisplay::Samples FPSDisplay::GetFPS() {
    FrameUpdateEvent::RemoveOnUpdate({&samplerKey, 0});
    std::vector<int> s = fpsS;
    std::sort(s.begin(), s.end());
    Samples out;
    out.perc1 = s.size() > 3 ? s[2] : 0;
    out.perc5 = s.size() > 6 ? s[5] : 0;
    out.avg = RoundedUpAverage(s);
    return out;
}

int FPSDisplay::GetCurrentAverageFPS() { return fpsS.empty() ? -1 : RoundedUpAverage(fpsS); }

void FPSDisplay::ResetForTests() {
    deltaTime = 0;
    writeDelay = 1;
    fpsS.clear();
    lastFps = 0;
}
