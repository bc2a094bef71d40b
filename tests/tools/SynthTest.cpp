// The sound kit: WAV files, normalisation, loop cross-fades, mixing, filters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "kit/Synth.h"

using namespace flick::kit;

namespace {

// The sound tests build short sounds in memory, run one kit operation on them and compare samples,
// peak, RMS or mean with values worked out by hand. Samples are floats with full scale at 1.0.
// Only the Wav tests use the disk: each writes a file in the temporary folder, reads it back and
// removes it.
std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

Sound Sine(float hz, float seconds, float amp = 0.5f) {
  Sound s = MakeMono(seconds);
  Oscillator o;
  for (float& v : s.samples) v = amp * SineWave(o.Step(hz));
  return s;
}

}  // namespace

TEST(Wav, WriteThenReadGivesTheSamplesBack) {
  Sound s = MakeStereo(0.01f);
  for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = std::sin(0.01f * i) * 0.8f;
  std::string path = TempPath("flick_synth_roundtrip.wav");
  ASSERT_TRUE(WriteWav(s, path));
  WavInfo w = ReadWav(path);
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.rate, 44100);
  EXPECT_EQ(w.bits, 16);
  ASSERT_EQ(w.samples.size(), s.samples.size());
  // The reader returns 16-bit steps, so dividing by 32767 brings them back to floats; the
  // tolerance is one such step.
  for (size_t i = 0; i < s.samples.size(); ++i) EXPECT_NEAR(w.samples[i] / 32767.0f, s.samples[i], 1.0f / 32767);
  std::filesystem::remove(path);
}

TEST(Wav, MalformedFilesAreRejectedWithAReason) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The explicit length is needed because the literal holds zero bytes: without it the string
  // would end after the fifth character.
  std::string header = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
  Case cases[] = {
      {"empty", ""},
      {"not riff", "hello world, not a wave file at all"},
      {"no data chunk", header + std::string("\x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 20)},
      {"chunk past end", header + std::string("\xff\x00\x00\x00\x01\x00", 6)},
  };
  for (const Case& k : cases) {
    std::string path = TempPath("flick_synth_bad.wav");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ReadWav opens the file.
    std::ofstream(path, std::ios::binary) << k.bytes;
    WavInfo w = ReadWav(path);
    EXPECT_FALSE(w.ok) << k.name;
    EXPECT_FALSE(w.error.empty()) << k.name;
    std::filesystem::remove(path);
  }
  EXPECT_FALSE(ReadWav("/nonexistent/x.wav").ok);
}

TEST(Synth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
  Sound s = Sine(440, 0.1f, 0.1f);
  Normalize(s, -3.0f);
  // -3 dB is 10^(-0.15), about 0.708, so the 0.1 tone has to be raised.
  EXPECT_NEAR(PeakAbs(s), std::pow(10.0f, -3.0f / 20.0f), 1e-4);
  Sound quiet = MakeMono(0.1f);
  Normalize(quiet, -3.0f);
  EXPECT_EQ(PeakAbs(quiet), 0.0f);
}

TEST(Synth, DeclickFadesBothEnds) {
  Sound s = MakeMono(0.1f);
  for (float& v : s.samples) v = 0.5f;
  Declick(s, 0.002f, 0.01f);
  EXPECT_EQ(s.samples.front(), 0.0f);
  EXPECT_LT(std::fabs(s.samples.back()), 0.001f);
  // The fades cover 2 ms and 10 ms of 100 ms, so the middle sample must be exactly untouched.
  EXPECT_EQ(s.samples[s.samples.size() / 2], 0.5f);
}

TEST(Synth, CrossfadeLoopShortensAndJoinsEnds) {
  // A ramp has the worst possible seam: its end is far from its start.
  Sound s = MakeMono(1.1f);
  for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = static_cast<float>(i) / s.samples.size();
  CrossfadeLoop(s, 0.1f);
  // The overlap is used up by the blend: 1.1 s less 0.1 s leaves 44100 frames.
  EXPECT_EQ(s.Frames(), static_cast<size_t>(std::lround(1.0f * kSampleRate)));
  // The wrap from the last sample to the first is as small as any step inside.
  float seam = std::fabs(s.samples.back() - s.samples.front());
  // Cutting the ramp without a blend would leave a jump of about 0.9 here.
  EXPECT_LT(seam, 0.001f);
}

TEST(Synth, MixIntoWrapsPastTheEndWhenAsked) {
  Sound dst = MakeMono(0.01f);
  Sound src = MakeMono(0.004f);
  for (float& v : src.samples) v = 1.0f;
  // The 4 ms source starts at 8 ms in a 10 ms buffer, so its last 2 ms land at the start, at 1.0 *
  // 0.5.
  MixInto(dst, src, 0.008f, 0.5f, true);
  EXPECT_EQ(dst.samples.front(), 0.5f);
  EXPECT_EQ(dst.samples.back(), 0.5f);
  Sound clipped = MakeMono(0.01f);
  MixInto(clipped, src, 0.008f, 0.5f, false);
  EXPECT_EQ(clipped.samples.front(), 0.0f);
}

TEST(Synth, LowPassKeepsLowsAndCutsHighs) {
  auto filtered = [](float hz) {
    Sound s = Sine(hz, 0.2f);
    Biquad lp(Biquad::Type::LowPass);
    lp.Set(500, 0.707f);
    for (float& v : s.samples) v = lp.Process(v);
    return Rms(s);
  };
  // A sine of amplitude 0.5 has an RMS of about 0.354, so 0.3 allows only a small loss below the
  // cutoff.
  EXPECT_GT(filtered(100), 0.3f);
  EXPECT_LT(filtered(8000), 0.01f);
}

TEST(Synth, OscillatorsStayInRange) {
  // Starting below zero also covers negative phases, where a wrap by truncation would leave a
  // negative fraction.
  for (double p = -2; p < 2; p += 0.013) {
    for (float v : {SineWave(p), TriangleWave(p), SawWave(p), SquareWave(p, 0.3f)}) {
      EXPECT_GE(v, -1.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
}

TEST(Synth, NoiseIsDeterministicPerSeed) {
  Noise a(5), b(5), c(6);
  float sa = 0, sc = 0;
  for (int i = 0; i < 100; ++i) {
    float va = a.White();
    EXPECT_EQ(va, b.White());
    sa += va;
    sc += c.White();
  }
  EXPECT_NE(sa, sc);
}

TEST(Synth, OffsetsAreRemoved) {
  Sound s = Sine(440, 1.0f, 0.3f);
  for (float& v : s.samples) v += 0.4f;
  Sound loop = s;
  SubtractMean(loop);
  double mean = 0;
  for (float v : loop.samples) mean += v;
  EXPECT_NEAR(mean / loop.samples.size(), 0.0, 1e-4);
  DcBlock(s);
  double tail = 0;
  // A DC blocker needs time to settle after the sudden 0.4 offset, so only the second half is
  // averaged.
  size_t from = s.samples.size() / 2;
  for (size_t i = from; i < s.samples.size(); ++i) tail += s.samples[i];
  EXPECT_NEAR(tail / (s.samples.size() - from), 0.0, 0.005);
  EXPECT_GT(Rms(s), 0.15f) << "the tone itself passes";
}
