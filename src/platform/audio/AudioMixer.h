#pragma once
// The software mixer: sums every playing voice into an interleaved stereo
// float buffer at the output rate. It knows nothing of devices or threads; the
// device calls Mix() from the audio thread, tests and benchmarks call it
// directly.
//
// Each voice reads its clip at `pitch` times the clip's own speed (scaled by
// clip rate / output rate) with linear interpolation between neighbouring
// frames; a negative pitch reads backwards. A non-looping voice that runs off
// either end of its clip stops and is marked ended; a looping one wraps.
//
// The sum then goes through the master volume and a limiter: a gain that
// drops at once when a block would exceed the ceiling and recovers slowly,
// followed by a soft knee that bends anything still above the threshold
// smoothly towards the ceiling. So however many voices play at full volume,
// no output sample ever leaves [-ceiling, ceiling] (no hard clipping), and
// quiet mixes pass through untouched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

struct MixVoice {
    uint32_t id = 0;
    AudioClipPtr clip;
    double position = 0;  // in clip frames
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    bool ended = false;   // ran off the clip's end since it last started
    uint32_t seq = 0;     // the owner's seek/play generation, echoed back in reports
};

class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 44100) : rate(outputRate > 0 ? outputRate : 44100) {}

    int outputRate() const { return rate; }
    void setMasterVolume(float v) { master = v < 0 ? 0 : v; }
    float masterVolume() const { return master; }

    // The voice with this id, created (stopped, empty) when missing.
    MixVoice& Voice(uint32_t id);
    MixVoice* Find(uint32_t id);
    void Remove(uint32_t id);
    void Clear() { voices.clear(); }
    const std::vector<MixVoice>& Voices() const { return voices; }

    // Overwrites out[0 .. 2*frames) with the next frames of the mix and
    // advances every playing voice.
    void Mix(float* out, size_t frames);

    // The limiter's fixed shape, for tests and the benchmark.
    static constexpr float kneeThreshold = 0.6f;
    static constexpr float ceiling = 0.98f;
    // The knee alone: identity up to the threshold, then a tanh bend that
    // approaches (never reaches) the ceiling.
    static float SoftKnee(float x);
    // Current limiter gain (1 when the mix has been quiet for a while).
    float limiterGain() const { return gain; }

private:
    void MixVoiceInto(MixVoice& v, float* acc, size_t frames) const;
    template <typename Reader>
    void MixSamples(MixVoice& v, const Reader& samples, float* acc, size_t frames) const;

    int rate;
    float master = 1;
    float gain = 1;
    std::vector<MixVoice> voices;
};

} // namespace engine
