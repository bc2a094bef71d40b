// Building blocks for the build-time sound generator: oscillators, noise,
// envelopes, filters, a sample buffer with mixing helpers, loudness
// normalisation and a PCM WAV writer/reader.
//
// Sounds are rendered sample by sample into float buffers in -1..1 and only
// quantised to 16 bits when written, so every effect can be mixed, filtered
// and normalised without clipping on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace flick::kit {

inline constexpr int kSampleRate = 44100;

// Interleaved float samples.
struct Sound {
  int channels = 1;
  int rate = kSampleRate;
  std::vector<float> samples;  // frames * channels
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
  float Seconds() const { return static_cast<float>(Frames()) / rate; }
};

Sound MakeMono(float seconds);
Sound MakeStereo(float seconds);

// Oscillators of a phase in cycles (any real value; only the fraction counts).
float SineWave(double phase);
float TriangleWave(double phase);
float SawWave(double phase);
float SquareWave(double phase, float duty = 0.5f);

// Phase accumulator for a varying frequency.
struct Oscillator {
  double phase = 0;
  // Advances by one sample at frequency hz and returns the phase before the step.
  double Step(double hz, int rate = kSampleRate) {
    double p = phase;
    phase += hz / rate;
    if (phase > 1e6) phase -= static_cast<long long>(phase);
    return p;
  }
};

// Deterministic noise (xorshift), so every build makes the same files.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
  float White();                 // -1..1
  float Uniform(float lo, float hi);
 private:
  uint32_t state_;
};

// Envelopes, t in seconds.
float ExpDecay(float t, float tau);                              // e^(-t/tau)
float AttackDecay(float t, float attack, float tau);             // linear rise, then exponential fall
float Adsr(float t, float a, float d, float s, float r, float noteLength);  // sustain until noteLength, then release
float FadeEdges(float t, float length, float in, float out);    // linear fade in and out, 1 in the middle

// Resonant filters (RBJ biquads) whose cutoff may change every sample.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  explicit Biquad(Type type) : type_(type) {}
  void Set(float hz, float q, int rate = kSampleRate);
  float Process(float x);
 private:
  Type type_;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole smoothing low-pass.
class OnePole {
 public:
  void Set(float hz, int rate = kSampleRate);
  float Process(float x) { return y_ += a_ * (x - y_); }
 private:
  float a_ = 1, y_ = 0;
};

// Soft saturation that keeps small signals linear.
float SoftClip(float x);

// Mixes `src` into `dst` starting at `atSeconds`, wrapping around the end when
// `wrap` is set (for seamless loops).
void MixInto(Sound& dst, const Sound& src, float atSeconds, float gain = 1.0f, bool wrap = false);
// Scales so the absolute peak equals `peakDb` dBFS (e.g. -3). A silent sound is left as is.
void Normalize(Sound& s, float peakDb);
// Short linear fades at both ends to avoid clicks.
void Declick(Sound& s, float inSeconds = 0.002f, float outSeconds = 0.01f);
// Makes the end flow into the start: the last `seconds` are cross-faded onto the beginning
// and removed, so the sound can loop without a seam.
void CrossfadeLoop(Sound& s, float seconds);
// Removes a constant offset: per channel, the mean is subtracted (keeps loops seamless).
void SubtractMean(Sound& s);
// Removes slow drift and offset with a gentle high-pass (about 20 Hz), for one-shots.
void DcBlock(Sound& s, float hz = 20.0f);
float PeakAbs(const Sound& s);
float Rms(const Sound& s);

// 16-bit PCM WAV.
bool WriteWav(const Sound& s, const std::string& path);
struct WavInfo {
  bool ok = false;
  std::string error;
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;  // interleaved
};
WavInfo ReadWav(const std::string& path);

}  // namespace flick::kit
