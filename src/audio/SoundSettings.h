#pragma once
// The player's audio settings, saved as one record under "SoundSettings".
// A record read back from an empty store has IsCreated false: the sound
// service then creates the first-run settings (everything on, volumes 1).
#include "save/SaveCodec.h"

struct SoundSettings {
    bool IsCreated = false;
    float soundVolume = 1;
    float musicVolume = 1;
    bool soundEnabled = true;
    bool musicEnabled = true;
    bool vibrationEnabled = true;

    // The save key; a constant, not part of the saved data.
    static constexpr const char* SaveKey = "SoundSettings";

    bool operator==(const SoundSettings&) const = default;

    FLICK_SAVE_FIELDS(SoundSettings, IsCreated, soundVolume, musicVolume, soundEnabled, musicEnabled, vibrationEnabled)
};
