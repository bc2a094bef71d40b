#include "audio/EasyVibration.h"

#include "audio/SoundManager.h"
#include "platform/audio/Vibrator.h"

void EasyVibration::Vibrate(int64_t milliseconds) {
    if (!SoundManager::VibrationEnabled()) return;
    try {
        engine::Vibrator::Vibrate(milliseconds);
    } catch (...) {
        // A device without a vibrator: nothing to do.
    }
}

void EasyVibration::Cancel() {
    try {
        engine::Vibrator::Cancel();
    } catch (...) {
    }
}
