#pragma once
// Vibration on request, unless the player switched it off in the sound
// settings. Strengths are durations in milliseconds. On a desktop the
// platform vibrator rumbles a connected game controller, if any; failures
// are silent and the game goes on.
#include <cstdint>

enum class VibrationType : int {
    None = 0,
    Easy5 = 5,
    Norm10 = 10,
    Norm30 = 30,
    Norm50 = 50,
    Hard100 = 100,
    Hard200 = 200,
    VeryHard300 = 300,
    VeryHard500 = 500,
};

class EasyVibration {
public:
    static void Vibrate(int64_t milliseconds);
    static void Vibrate(VibrationType type) { Vibrate(static_cast<int64_t>(type)); }
    static bool CanVibrate() { return true; }
    static void Cancel();
};
