#pragma once
// Where a headless frame's time comes from: a virtual clock with a fixed
// delta, so a run is the same for the same seed on any machine. (A window
// paces itself on the real clock: Display::PaceFrame.)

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

} // namespace engine
