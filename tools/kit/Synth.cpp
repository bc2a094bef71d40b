/*
 * Generates, filters, mixes and measures interleaved float buffers, and converts them to and from
 * 16-bit WAV. A sound starts as a zero-filled buffer, is filled by the caller from oscillators,
 * noise and envelopes, is summed with others by MixInto, and is then shaped in place by helpers
 * such as Normalize or CrossfadeLoop. Noise and the filters keep state between calls, so samples
 * have to be produced in time order. WriteWav quantises as the last step, and ReadWav hands back
 * the integer samples without turning them into a Sound.
 */
#include "kit/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace flick::kit {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Uses floor rather than truncation so that negative phases wrap too: -0.25 gives 0.75.
double Frac(double p) { return p - std::floor(p); }

// Writes the low byte first by shifting, so the file is little-endian whatever the host's byte
// order.
void PutU32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::ofstream& o, uint16_t v) {
  o.put(static_cast<char>(v & 0xFF));
  o.put(static_cast<char>(v >> 8));
}
// The top byte is widened to unsigned before the shift; as a plain int, a value of 0x80 or more
// would reach the sign bit.
uint32_t GetU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t GetU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

Sound MakeMono(float seconds) {
  Sound s;
  s.samples.assign(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f);
  return s;
}

Sound MakeStereo(float seconds) {
  Sound s;
  s.channels = 2;
  // Rounding to whole frames comes before the doubling, so the sample count stays even and both
  // channels have the same length.
  s.samples.assign(static_cast<size_t>(std::lround(seconds * kSampleRate)) * 2, 0.0f);
  return s;
}

float SineWave(double phase) { return static_cast<float>(std::sin(kTwoPi * Frac(phase))); }
// Starts at -1, crosses 0 at a quarter cycle and peaks at 1 at the half, so it runs a quarter
// cycle behind SineWave.
float TriangleWave(double phase) {
  double f = Frac(phase);
  return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
}
float SawWave(double phase) { return static_cast<float>(2 * Frac(phase) - 1); }
float SquareWave(double phase, float duty) { return Frac(phase) < duty ? 1.0f : -1.0f; }

float Noise::White() {
  // These xorshift steps are reversible, so a nonzero state never becomes zero. Zero would stay
  // zero for good, which is why the constructor replaces it.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
}
float Noise::Uniform(float lo, float hi) { return lo + (White() * 0.5f + 0.5f) * (hi - lo); }

float ExpDecay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
float AttackDecay(float t, float attack, float tau) {
  if (t < 0) return 0;
  // The early return for negative t means a zero attack never gets here, so there is no division
  // by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
float Adsr(float t, float a, float d, float s, float r, float len) {
  auto level = [&](float u) {
    if (u < a) return u / a;
    if (u < a + d) return 1 - (1 - s) * (u - a) / d;
    return s;
  };
  if (t < 0) return 0;
  if (t < len) return level(t);
  // The release starts from the level reached at len, not from s. With a = 0.1 and len = 0.05 the
  // note is only at 0.5 and fades from there without a jump.
  float rel = (t - len) / r;
  return rel >= 1 ? 0.0f : level(len) * (1 - rel);
}
float FadeEdges(float t, float length, float in, float out) {
  float v = 1;
  // Taking the minimum lets overlapping fades meet at the lower value, and a fade of zero length
  // is skipped before it could divide.
  if (in > 0 && t < in) v = std::min(v, t / in);
  if (out > 0 && t > length - out) v = std::min(v, (length - t) / out);
  return std::clamp(v, 0.0f, 1.0f);
}

void Biquad::Set(float hz, float q, int rate) {
  // At 44100 the cutoff stops at 19845 Hz, short of half the rate, where sin(w) and with it alpha
  // would shrink to zero.
  hz = std::clamp(hz, 10.0f, rate * 0.45f);
  double w = kTwoPi * hz / rate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  double b0, b1, b2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
  switch (type_) {
    case Type::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      break;
    case Type::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      break;
    default:  // band-pass, constant peak gain
      b0 = alpha, b1 = 0, b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares Process that term. Only coefficients change, never the stored
  // history, so the cutoff can move in mid-sound without restarting the filter.
  b0_ = static_cast<float>(b0 / a0), b1_ = static_cast<float>(b1 / a0), b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(a1 / a0), a2_ = static_cast<float>(a2 / a0);
}

float Biquad::Process(float x) {
  float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older slots must be filled first, or x1_ and y1_ would be lost before they are copied.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

// Gives the share of the remaining distance covered per sample: 5000 Hz at 44100 yields about
// 0.51.
void OnePole::Set(float hz, int rate) { a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate)); }

float SoftClip(float x) { return std::tanh(x); }

// Frames are added one to one with no resampling, and dst never grows: without wrap, whatever
// falls outside it is dropped. A mono source feeds each destination channel.
void MixInto(Sound& dst, const Sound& src, float at, float gain, bool wrap) {
  const size_t dstFrames = dst.Frames();
  if (dstFrames == 0) return;
  long start = std::lround(at * dst.rate);
  for (size_t f = 0; f < src.Frames(); ++f) {
    long target = start + static_cast<long>(f);
    // The remainder of a negative number is negative in C++, so the length is added and reduced
    // again: -3 in 10 frames becomes 7.
    if (wrap) target = ((target % static_cast<long>(dstFrames)) + static_cast<long>(dstFrames)) % static_cast<long>(dstFrames);
    else if (target < 0 || target >= static_cast<long>(dstFrames)) continue;
    for (int c = 0; c < dst.channels; ++c) {
      float v = src.samples[f * src.channels + (src.channels == 1 ? 0 : std::min(c, src.channels - 1))];
      dst.samples[static_cast<size_t>(target) * dst.channels + c] += v * gain;
    }
  }
}

void SubtractMean(Sound& s) {
  for (int c = 0; c < s.channels; ++c) {
    double sum = 0;
    for (size_t f = 0; f < s.Frames(); ++f) sum += s.samples[f * s.channels + c];
    float mean = s.Frames() ? static_cast<float>(sum / s.Frames()) : 0.0f;
    for (size_t f = 0; f < s.Frames(); ++f) s.samples[f * s.channels + c] -= mean;
  }
}

void DcBlock(Sound& s, float hz) {
  const float r = static_cast<float>(std::exp(-kTwoPi * hz / s.rate));
  for (int c = 0; c < s.channels; ++c) {
    float x1 = 0, y1 = 0;
    for (size_t f = 0; f < s.Frames(); ++f) {
      float& v = s.samples[f * s.channels + c];
      float y = v - x1 + r * y1;
      // v refers to the buffer itself, so the input has to be saved before the output overwrites
      // it.
      x1 = v;
      y1 = y;
      v = y;
    }
  }
}

float PeakAbs(const Sound& s) {
  float p = 0;
  for (float v : s.samples) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const Sound& s) {
  if (s.samples.empty()) return 0;
  double acc = 0;
  for (float v : s.samples) acc += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(acc / s.samples.size()));
}

void Normalize(Sound& s, float peakDb) {
  float peak = PeakAbs(s);
  // Near-silence is left alone, as dividing by such a peak would give a huge or infinite gain.
  if (peak <= 1e-9f) return;
  float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& v : s.samples) v *= gain;
}

// The first and last frames are multiplied by exactly 0. A fade of zero frames skips its loop and
// so its division.
void Declick(Sound& s, float in, float out) {
  size_t frames = s.Frames();
  size_t nIn = std::min(frames, static_cast<size_t>(in * s.rate));
  size_t nOut = std::min(frames, static_cast<size_t>(out * s.rate));
  for (size_t f = 0; f < nIn; ++f)
    for (int c = 0; c < s.channels; ++c) s.samples[f * s.channels + c] *= static_cast<float>(f) / nIn;
  for (size_t f = 0; f < nOut; ++f)
    for (int c = 0; c < s.channels; ++c) s.samples[(frames - 1 - f) * s.channels + c] *= static_cast<float>(f) / nOut;
}

void CrossfadeLoop(Sound& s, float seconds) {
  size_t frames = s.Frames();
  // The cap at half the length keeps head and tail from overlapping. With 1000 frames and n = 100,
  // frame 900 is blended into frame 0, so the shortened sound runs from 899 into what used to
  // follow it.
  size_t n = std::min(frames / 2, static_cast<size_t>(seconds * s.rate));
  if (n == 0) return;
  size_t keep = frames - n;
  for (size_t f = 0; f < n; ++f) {
    // Equal-power fade: the tail fades out over the head as the head fades in.
    double t = (f + 0.5) / n;
    float gin = static_cast<float>(std::sin(t * std::numbers::pi / 2));
    float gout = static_cast<float>(std::cos(t * std::numbers::pi / 2));
    for (int c = 0; c < s.channels; ++c) {
      float& head = s.samples[f * s.channels + c];
      head = head * gin + s.samples[(keep + f) * s.channels + c] * gout;
    }
  }
  s.samples.resize(keep * s.channels);
}

bool WriteWav(const Sound& s, const std::string& path) {
  std::ofstream o(path, std::ios::binary);
  if (!o) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(s.samples.size() * 2);
  o.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes of form type, 24 of format chunk and 8 of
  // data header, plus the samples.
  PutU32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  PutU32(o, 16);
  PutU16(o, 1);  // PCM
  PutU16(o, static_cast<uint16_t>(s.channels));
  PutU32(o, static_cast<uint32_t>(s.rate));
  PutU32(o, static_cast<uint32_t>(s.rate * s.channels * 2));
  PutU16(o, static_cast<uint16_t>(s.channels * 2));
  PutU16(o, 16);
  o.write("data", 4);
  PutU32(o, dataBytes);
  for (float v : s.samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits, and 32767 maps both -1 and
    // 1 into range.
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    PutU16(o, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return static_cast<bool>(o);
}

WavInfo ReadWav(const std::string& path) {
  WavInfo info;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    info.error = "cannot open " + path;
    return info;
  }
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    info.error = "not a RIFF/WAVE file";
    return info;
  }
  bool haveFmt = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = GetU32(&b[pos + 4]);
    const unsigned char* body = &b[pos + 8];
    // Has to come before any read through body, since the size is taken from the file.
    if (pos + 8 + size > b.size()) {
      info.error = "chunk runs past the end of the file";
      return info;
    }
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      if (GetU16(body) != 1) {
        info.error = "not PCM";
        return info;
      }
      info.channels = GetU16(body + 2);
      info.rate = static_cast<int>(GetU32(body + 4));
      info.bits = GetU16(body + 14);
      haveFmt = true;
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      // The sample width is known only from the format chunk, so that chunk must come first.
      if (!haveFmt || info.bits != 16) {
        info.error = "data before a 16-bit fmt chunk";
        return info;
      }
      info.samples.resize(size / 2);
      for (size_t i = 0; i < info.samples.size(); ++i) info.samples[i] = static_cast<int16_t>(GetU16(body + 2 * i));
      info.ok = info.channels > 0 && info.rate > 0;
      if (!info.ok) info.error = "bad fmt values";
      return info;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 14 bytes, header included.
    pos += 8 + size + (size & 1);
  }
  info.error = "no data chunk";
  return info;
}

}  // namespace flick::kit
