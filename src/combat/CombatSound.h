#pragma once
// The combat's way of playing an effect: a name, a volume, a cooldown and a
// pitch drawn uniformly from a range.
#include <string>

#include "audio/SoundManager.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioSource.h"

namespace combat {
inline engine::AudioSource* PlayPitched(const std::string& name, float volume, float pitchMin, float pitchMax,
                                        float cooldown = 0) {
    if (name.empty()) return nullptr;
    engine::AudioSource* s = SoundManager::PlaySound(name, false, false, 1, false, volume, 0, cooldown);
    const float pitch = engine::Random::Range(pitchMin, pitchMax);
    if (s) s->setPitch(pitch);
    return s;
}
} // namespace combat
