/*
 * Controls the game's speed through the engine's global time scale and supplies the local wall
 * clock in seconds. Pausing and slow motion write the same scale, so the last write decides the
 * speed.
 */
#include "flow/PauseManager.h"

#include <chrono>
#include <ctime>

#include "platform/time/Time.h"

using engine::Time;

void PauseManager::Pause() {
    if (paused) return;
    paused = true;
    // Read before the scale is zeroed; the guard above keeps a second Pause from remembering 0.
    rememberedScale = Time::timeScale();
    Time::setTimeScale(0);
    OnPause.Invoke();
}

void PauseManager::Unpause() {
    if (!paused) return;
    paused = false;
    Time::setTimeScale(rememberedScale);
    OnUnPause.Invoke();
}

void PauseManager::ResetForTests() {
    paused = false;
    rememberedScale = 1;
    OnPause.Clear();
    OnUnPause.Clear();
    UnixTime::SetClockForTests(nullptr);
}

void SlowMotion::StartSlowMotion(bool fullStop) {
    const float scale = fullStop ? 0.0f : slowScale;
    Time::setTimeScale(scale);
    Time::setFixedDeltaTime(scale * baseFixedStep);
}

void SlowMotion::StopSlowMotion() {
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(baseFixedStep);
}

double UnixTime::TimeSeconds() {
    if (testClock) return testClock();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local wall time read as if it were UTC: the seconds "from 1970-01-01
    // 00:00 local to now local", which is what the level timer wants.
    const double sub = duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    // At UTC+2, 12:00 UTC is read as 14:00, so the result is 7200 above Unix time; sub puts back
    // the fraction of a second.
    return static_cast<double>(timegm(&local)) + sub;
}
