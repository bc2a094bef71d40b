// The mixer, driven directly: interpolation at pitch (forwards, backwards,
// across sample rates), ends and loops, and the limiter with many voices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioMixer.h"

using engine::AudioClip;
using engine::AudioMixer;

namespace {

// A mono clip whose sample i is i / n (a rising ramp).
std::shared_ptr<AudioClip> Ramp(size_t n, int rate = 44100) {
    // On a straight ramp, interpolating between neighbours gives position / n, so at full volume
    // an output value shows which clip position was read: 0.5 from a 100-frame ramp means frame
    // 50.
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = float(i) / float(n);
    return std::make_shared<AudioClip>("ramp", std::move(s), 1, rate);
}

// The output is interleaved stereo, two floats per frame: frame f has its left side at 2 * f and
// its right at 2 * f + 1. Voices and limiter keep their state in the mixer, so a second call
// continues where the first stopped.
std::vector<float> MixFrames(AudioMixer& m, size_t frames) {
    std::vector<float> out(2 * frames);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, QuietVoiceAtNativeRatePassesThroughUnchanged) {
    AudioMixer m(44100);
    auto clip = Ramp(1000);
    auto& v = m.Voice(1);
    v.clip = clip;
    // Half volume keeps the ramp below 0.5, within the range that SoftKnee leaves unchanged, so
    // the samples can be compared directly.
    v.volume = 0.5f;
    v.playing = true;
    auto out = MixFrames(m, 500);
    for (size_t f = 0; f < 500; ++f) {
        ASSERT_NEAR(out[2 * f], 0.5f * clip->Sample(f), 1e-6) << f;
        ASSERT_EQ(out[2 * f], out[2 * f + 1]) << "mono goes to both sides";
    }
    EXPECT_NEAR(m.Find(1)->position, 500, 1e-9);
}

TEST(AudioMixer, PitchAndRateSetTheReadStepWithLinearInterpolation) {
    struct Case {
        float pitch;
        int clipRate;
        // The step is pitch * clipRate / mixer rate: 1.5 * 22050 / 44100 = 0.75, and 0.25 * 88200
        // / 44100 = 0.5.
        double step;  // clip frames per output frame
    } cases[] = {{2, 44100, 2}, {0.5f, 44100, 0.5}, {1, 22050, 0.5}, {1.5f, 22050, 0.75}, {0.25f, 88200, 0.5}};
    for (const auto& c : cases) {
        AudioMixer m(44100);
        const size_t n = 4000;
        auto& v = m.Voice(7);
        v.clip = Ramp(n, c.clipRate);
        v.volume = 1;
        v.pitch = c.pitch;
        // Starting inside the clip leaves room on both sides. The fastest case reads up to 100 + 2
        // * 63 = 226 of 4000 frames, so no end is reached and the level stays tiny.
        v.position = 100;
        v.playing = true;
        auto out = MixFrames(m, 64);
        for (size_t f = 0; f < 64; ++f) {
            const double pos = 100 + c.step * double(f);
            ASSERT_NEAR(out[2 * f], pos / n, 1e-5) << "pitch " << c.pitch << " frame " << f;
        }
        // The stored position is the next one to read, not the last one read: with step 2 it is
        // 228 after 64 frames.
        EXPECT_NEAR(m.Find(7)->position, 100 + c.step * 64, 1e-6);
    }
}

TEST(AudioMixer, NegativePitchReadsBackwardsAndEndsAtTheStart) {
    AudioMixer m(44100);
    const size_t n = 100;
    auto& v = m.Voice(3);
    v.clip = Ramp(n);
    // Volume is not set here, so the expected samples also rely on a new voice starting at full
    // volume.
    v.pitch = -1;
    v.position = 50;
    v.playing = true;
    auto out = MixFrames(m, 80);
    // A frame is read before the position moves: output frame 0 reads clip frame 50 and output
    // frame 50 still reads clip frame 0. Frame 51 would need clip frame -1, which is where the
    // voice ends.
    for (size_t f = 0; f <= 50; ++f) ASSERT_NEAR(out[2 * f], float(50 - f) / n, 1e-6) << f;
    for (size_t f = 51; f < 80; ++f) ASSERT_EQ(out[2 * f], 0.f) << "silent once it ran off the start";
    EXPECT_FALSE(m.Find(3)->playing);
    EXPECT_TRUE(m.Find(3)->ended);
}

TEST(AudioMixer, ForwardEndsAtTheEndUnlessLooping) {
    for (bool loop : {false, true}) {
        AudioMixer m(44100);
        auto& v = m.Voice(1);
        v.clip = Ramp(100);
        v.loop = loop;
        // Ten frames remain before the end at 100, so of the 30 mixed the last 20 fall after it. A
        // looping voice wraps to 0 and finishes at 20; a voice without loop is silent from output
        // frame 10 on.
        v.position = 90;
        v.playing = true;
        auto out = MixFrames(m, 30);
        const auto* after = m.Find(1);
        EXPECT_EQ(after->playing, loop);
        EXPECT_EQ(after->ended, !loop);
        if (loop) {
            EXPECT_NEAR(after->position, 20, 1e-9) << "wrapped";
            EXPECT_NEAR(out[2 * 15], 5.f / 100, 1e-6) << "frame 15 reads clip frame 5 after the wrap";
        } else {
            EXPECT_EQ(out[2 * 15], 0.f);
        }
    }
}

TEST(AudioMixer, StereoClipKeepsItsSides) {
    AudioMixer m(44100);
    std::vector<float> s;
    // Samples are interleaved left then right, so 200 values make 100 stereo frames. Unequal
    // levels with opposite signs would expose swapped or averaged sides.
    for (int i = 0; i < 100; ++i) {
        s.push_back(0.3f);
        s.push_back(-0.2f);
    }
    auto& v = m.Voice(1);
    v.clip = std::make_shared<AudioClip>("st", s, 2, 44100);
    v.playing = true;
    auto out = MixFrames(m, 10);
    EXPECT_NEAR(out[0], 0.3f, 1e-6);
    EXPECT_NEAR(out[1], -0.2f, 1e-6);
}

TEST(AudioMixer, ASixteenBitClipMixesLikeTheFloatsItHolds) {
    // Clips read from files keep 16-bit samples; the mixer must read them as
    // value / 32768, in both channel layouts, at any pitch, forwards or back.
    struct Case {
        int channels;
        float pitch;
        bool loop;
    } cases[] = {{1, 1, false}, {1, 0.37f, false}, {2, 1, false}, {2, 1.7f, true}, {1, -1.3f, true}, {2, -0.6f, false}};
    for (const auto& c : cases) {
        std::vector<int16_t> pcm;
        // Starts at -32768, the lowest 16-bit value, and climbs by 977 per sample, wrapping at i =
        // 68 to -31868. Neighbours differ widely, so a wrong interpolation or channel offset shows
        // up.
        for (int i = 0; i < 300 * c.channels; ++i) pcm.push_back(int16_t((i * 977) % 65536 - 32768));
        std::vector<float> same;
        // Dividing by a power of two is exact in float, so this clip holds the same values with no
        // rounding of its own.
        for (int16_t v : pcm) same.push_back(float(v) / 32768.f);
        const auto a = std::make_shared<AudioClip>("pcm", pcm, c.channels, 22050);
        const auto b = std::make_shared<AudioClip>("float", same, c.channels, 22050);
        ASSERT_EQ(a->frames(), b->frames());
        std::vector<float> outs[2];
        for (int k = 0; k < 2; ++k) {
            // Each clip gets a fresh mixer, so no limiter state or position carries over from the
            // first run to the second.
            AudioMixer m(44100);
            auto& v = m.Voice(1);
            v.clip = k == 0 ? a : b;
            v.volume = 0.25f;  // quiet enough that the limiter stays out of it
            v.pitch = c.pitch;
            v.loop = c.loop;
            // With 300 clip frames and 700 output frames, the cases also cover the edges: pitch 1
            // steps 0.5 and runs off the end, while the looping 1.7 and -1.3 wrap around.
            v.position = c.pitch < 0 ? 250 : 3;
            v.playing = true;
            outs[k] = MixFrames(m, 700);
        }
        for (size_t i = 0; i < outs[0].size(); ++i)
            ASSERT_FLOAT_EQ(outs[0][i], outs[1][i]) << c.channels << "ch pitch " << c.pitch << " sample " << i;
    }
}

TEST(AudioMixer, SixtyFourLoudVoicesAtMixedPitchesNeverClipAndAreHeard) {
    AudioMixer m(44100);
    // A full-scale square wave: the worst case for summing.
    std::vector<float> sq(22050);
    // Integer division makes runs of 50 equal samples: 0 to 49 are -1, 50 to 99 are 1, and so on.
    for (size_t i = 0; i < sq.size(); ++i) sq[i] = (i / 50) % 2 ? 1.f : -1.f;
    auto square = std::make_shared<AudioClip>("sq", sq, 1, 22050);
    std::vector<float> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(float(i) * 0.05f);
    auto sn = std::make_shared<AudioClip>("sine", sine, 1, 44100);
    const float pitches[] = {1, -1, 0.5f, 2, -0.7f, 1.3f, -2.5f, 3};
    for (uint32_t i = 0; i < 64; ++i) {
        auto& v = m.Voice(i + 1);
        v.clip = i % 2 ? square : sn;
        // Eight is even, so the pitch index and the clip choice move together: the square wave
        // gets -1, 2, 1.3 and 3, the sine gets the others.
        v.pitch = pitches[i % 8];
        v.loop = true;
        v.volume = 1;
        // Backward voices start on the last frame so they have the whole clip to read. Forward
        // ones are spread 37 frames apart, at most 62 * 37 = 2294, which is well inside both
        // clips.
        v.position = v.pitch < 0 ? double(v.clip->frames() - 1) : double(i * 37);
        v.playing = true;
    }
    double sumSq = 0;
    size_t count = 0;
    for (int block = 0; block < 86; ++block) {  // about a second in blocks of 512
        auto out = MixFrames(m, 512);
        for (float x : out) {
            ASSERT_TRUE(std::isfinite(x));
            // The bound is checked on each sample from the very first block, so the limiter gets
            // no grace period in which to react.
            ASSERT_LE(std::fabs(x), AudioMixer::ceiling) << "block " << block;
            sumSq += double(x) * x;
            ++count;
        }
    }
    const double rms = std::sqrt(sumSq / count);
    EXPECT_GT(rms, 0.05) << "the limiter must not squash the mix to silence";
    for (const auto& v : m.Voices()) EXPECT_TRUE(v.playing) << "looping voices keep playing";
}

TEST(AudioMixer, SoftKneeIsIdentityBelowTheThresholdAndBoundedAbove) {
    struct Case {
        float in;
        // Where lo equals hi the output must equal the input exactly; the other rows only fix a
        // band, so the shape of the curve above the threshold may change within it.
        float lo, hi;
    } cases[] = {{0, 0, 0},         {0.3f, 0.3f, 0.3f},   {-0.6f, -0.6f, -0.6f},
                 {0.8f, 0.7f, 0.8f}, {5, 0.97f, AudioMixer::ceiling}, {-1e6f, -AudioMixer::ceiling, -0.97f}};
    for (const auto& c : cases) {
        const float y = AudioMixer::SoftKnee(c.in);
        EXPECT_GE(y, c.lo) << c.in;
        EXPECT_LE(y, c.hi) << c.in;
    }
    // Starts below SoftKnee(0), which is 0, so the first comparison holds. Equal neighbours are
    // accepted, as the curve may flatten near the ceiling.
    float prev = -1;
    for (float x = 0; x < 4; x += 0.01f) {
        const float y = AudioMixer::SoftKnee(x);
        ASSERT_GE(y, prev) << "monotonic at " << x;
        prev = y;
    }
}

TEST(AudioMixer, MasterVolumeScalesAndTheLimiterRecoversAfterALoudBurst) {
    AudioMixer m(44100);
    std::vector<float> ones(44100, 0.5f);
    auto clip = std::make_shared<AudioClip>("dc", ones, 1, 44100);
    for (uint32_t i = 1; i <= 8; ++i) {
        auto& v = m.Voice(i);
        v.clip = clip;
        // The test mixes over 100000 frames from a clip of 44100, so without looping voice 1 would
        // be silent by the final check.
        v.loop = true;
        v.playing = true;
    }
    MixFrames(m, 512);
    EXPECT_LT(m.limiterGain(), 0.5f) << "8 × 0.5 needs a deep cut";
    for (uint32_t i = 2; i <= 8; ++i) m.Remove(i);
    m.setMasterVolume(0.5f);
    // 200 * 512 = 102400 frames, about 2.3 seconds, give the gain time to climb back. It recovers
    // gradually as blocks are mixed, so mixing must go on after the voices are removed.
    for (int b = 0; b < 200; ++b) MixFrames(m, 512);
    EXPECT_NEAR(m.limiterGain(), 1.f, 1e-3);
    auto out = MixFrames(m, 16);
    EXPECT_NEAR(out[0], 0.25f, 1e-4) << "one voice at 0.5 through master 0.5";
}

} // namespace
