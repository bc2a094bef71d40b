/*
 * Adds every playing voice into one stereo buffer, then scales the sum by master volume and
 * limiter gain and bends what is still too loud. Voices advance their own positions as they are
 * read, and the limiter gain carries over from block to block, so consecutive calls continue one
 * stream. One sampling loop serves both sample formats through small reader types.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The reference holds only until a voice is added or removed, since either can move the vector's
// elements.
MixVoice& AudioMixer::Voice(uint32_t id) {
    if (MixVoice* v = Find(id)) return *v;
    voices.push_back(MixVoice{});
    voices.back().id = id;
    return voices.back();
}

MixVoice* AudioMixer::Find(uint32_t id) {
    for (auto& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Remove(uint32_t id) {
    std::erase_if(voices, [id](const MixVoice& v) { return v.id == id; });
}

float AudioMixer::SoftKnee(float x) {
    const float a = std::fabs(x);
    if (a <= kneeThreshold) return x;
    const float range = ceiling - kneeThreshold;
    // The bend leaves the threshold with slope 1, so there is no kink. For 0.9: 0.6 + 0.38 *
    // tanh(0.3 / 0.38) gives about 0.85.
    const float y = kneeThreshold + range * std::tanh((a - kneeThreshold) / range);
    return std::copysign(std::min(y, ceiling), x);
}

namespace {
// Reads samples of either kind as floats in -1..1.
struct FloatReader {
    const float* s;
    float operator[](size_t i) const { return s[i]; }
};
struct Pcm16Reader {
    const int16_t* s;
    float operator[](size_t i) const { return float(s[i]) * (1.f / 32768.f); }
};
} // namespace

void AudioMixer::MixVoiceInto(MixVoice& v, float* acc, size_t frames) const {
    const AudioClip& clip = *v.clip;
    if (clip.pcm16Samples().empty())
        MixSamples(v, FloatReader{clip.floatSamples().data()}, acc, frames);
    else
        MixSamples(v, Pcm16Reader{clip.pcm16Samples().data()}, acc, frames);
}

template <typename Reader>
void AudioMixer::MixSamples(MixVoice& v, const Reader& s, float* acc, size_t frames) const {
    const AudioClip& clip = *v.clip;
    const size_t n = clip.frames();
    // At pitch 0 a voice adds nothing and holds its position, still playing; an empty clip ends at
    // once.
    if (n == 0 || v.pitch == 0) {
        if (n == 0) {
            v.playing = false;
            v.ended = true;
        }
        return;
    }
    const int ch = clip.channels();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5 per frame at 44100 Hz.
    const double step = double(v.pitch) * clip.frequency() / rate;
    const double len = double(n);
    const float vol = std::clamp(v.volume, 0.f, 1.f);
    double pos = v.position;
    if (!v.loop && (pos < 0 || pos >= len)) {
        v.playing = false;
        v.ended = true;
        return;
    }
    // Keeps the position strictly below the length, so i0 is at most n - 1 and the first read
    // stays inside the clip.
    pos = std::clamp(pos, 0.0, std::nextafter(len, 0.0));
    for (size_t f = 0; f < frames; ++f) {
        const size_t i0 = size_t(pos);
        size_t i1 = i0 + 1;
        const float t = float(pos - double(i0));
        bool hasNext = true;
        // Past the last frame a loop blends into frame 0, while a one-shot blends towards silence.
        if (i1 >= n) {
            if (v.loop) i1 = 0; else hasNext = false;
        }
        float l, r;
        if (ch == 1) {
            const float a = s[i0], b = hasNext ? s[i1] : 0.f;
            l = r = a + (b - a) * t;
        } else {
            const float al = s[2 * i0], ar = s[2 * i0 + 1];
            const float bl = hasNext ? s[2 * i1] : 0.f, br = hasNext ? s[2 * i1 + 1] : 0.f;
            l = al + (bl - al) * t;
            r = ar + (br - ar) * t;
        }
        acc[2 * f] += l * vol;
        acc[2 * f + 1] += r * vol;
        pos += step;
        if (pos >= len || pos < 0) {
            if (!v.loop) {
                v.playing = false;
                v.ended = true;
                v.position = pos < 0 ? 0 : len;
                return;
            }
            // fmod keeps the sign, so reading backwards needs the length added: with 100 frames,
            // -0.5 becomes 99.5. A tiny negative value can round up to the length itself, which
            // the last check turns into 0.
            pos = std::fmod(pos, len);
            if (pos < 0) pos += len;
            if (pos >= len) pos = 0;
        }
    }
    v.position = pos;
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.f);
    for (auto& v : voices)
        if (v.playing && v.clip) MixVoiceInto(v, out, frames);

    // Limiter gain: drop towards what this block needs, recover slowly
    // (about a quarter second to come back from a deep cut).
    float peak = 0;
    for (size_t i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(out[i] * master));
    const float target = peak > 1.f ? 1.f / peak : 1.f;
    const float start = gain;
    // A peak of 2 drops the gain to 0.5 within this block. Recovery closes part of the gap to 1:
    // 512 frames at 44100 Hz are about 4.6% of it, so 0.5 rises to about 0.523.
    float end = target < gain ? target : gain + (1.f - gain) * std::min(1.f, float(frames) / (0.25f * rate));
    end = std::clamp(end, 0.f, 1.f);
    for (size_t f = 0; f < frames; ++f) {
        // Ramps from the previous block's gain to the new one, as a sudden step would click. Early
        // frames of a loud block are therefore not fully reduced yet, and the knee catches them.
        const float g = master * (start + (end - start) * float(f + 1) / float(frames));
        out[2 * f] = SoftKnee(out[2 * f] * g);
        out[2 * f + 1] = SoftKnee(out[2 * f + 1] * g);
    }
    if (frames > 0) gain = end;
}

} // namespace engine
