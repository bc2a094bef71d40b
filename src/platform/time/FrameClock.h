#pragma once
// Where a frame's real time comes from. A window runs on the real clock,
// capped at the target frame rate; --headless runs on a virtual clock with a
// fixed delta, so a run is the same for the same seed on any machine.
#include <chrono>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits as needed and returns the real seconds this frame stands for.
    virtual double Tick() = 0;
};

class VirtualClock : public FrameClock {
public:
    explicit VirtualClock(double delta = 1.0 / 120.0) : delta(delta) {}
    double Tick() override { return delta; }

private:
    double delta;
};

class RealClock : public FrameClock {
public:
    RealClock();
    // Sleeps so frames come no faster than Time::targetFrameRate(), then
    // returns the time since the previous Tick.
    double Tick() override;

private:
    std::chrono::steady_clock::time_point last;
};

} // namespace engine
