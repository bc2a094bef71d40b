// WAV decoding (good files, and every way a file can be bad) and the clip
// cache of the resource folder.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/SoundFixture.h"
#include "platform/audio/AudioClip.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioClips;

namespace {

TEST(AudioClipDecode, RoundTripKeepsChannelsRateAndSamples) {
    struct Case {
        int channels;
        int rate;
    } cases[] = {{1, 22050}, {2, 44100}, {1, 8000}};
    for (const auto& c : cases) {
        std::vector<float> samples;
        for (int i = 0; i < 1000 * c.channels; ++i) samples.push_back(std::sin(float(i) * 0.01f) * 0.8f);
        auto clip = AudioClip::DecodeWav("x", AudioClip::EncodeWav16(samples, c.channels, c.rate));
        ASSERT_TRUE(clip) << c.channels << "ch " << c.rate;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->frames(), 1000u);
        EXPECT_NEAR(clip->length(), 1000.0 / c.rate, 1e-6);
        for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(clip->Sample(i), samples[i], 1.0 / 16384);
        // The file's 16-bit values are kept as they are, not widened to floats.
        EXPECT_EQ(clip->pcm16Samples().size(), samples.size());
        EXPECT_TRUE(clip->floatSamples().empty());
        EXPECT_EQ(clip->SampleCount(), samples.size());
    }
}

// A valid header with one field patched at `offset` to a 16-bit value.
std::vector<unsigned char> Patched(size_t offset, uint16_t value) {
    auto b = AudioClip::EncodeWav16(std::vector<float>(100, 0.1f), 1, 22050);
    b[offset] = uint8_t(value & 0xff);
    b[offset + 1] = uint8_t(value >> 8);
    return b;
}

TEST(AudioClipDecode, BadFilesGiveNothingAndSayWhy) {
    auto good = AudioClip::EncodeWav16(std::vector<float>(100, 0.1f), 1, 22050);
    std::vector<unsigned char> noData(good.begin(), good.begin() + 36);  // header and fmt only
    std::vector<unsigned char> dataFirst = good;
    std::copy(good.begin() + 36, good.end(), dataFirst.begin() + 12);  // data where fmt should be
    std::copy(good.begin() + 12, good.begin() + 36, dataFirst.end() - 24);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE"},
        {"float samples", Patched(20, 3), "only PCM"},
        {"8-bit", Patched(34, 8), "only 16-bit"},
        {"three channels", Patched(22, 3), "mono or stereo"},
        {"no data chunk", noData, "no data chunk"},
        {"data before format", dataFirst, "data chunk before format"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::DecodeWav("Bad", c.bytes, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind("Bad", 0), 0u) << "names the clip: " << error;
    }
}

TEST(AudioClipDecode, TruncatedDataKeepsTheWholeFramesThatArePresent) {
    auto b = AudioClip::EncodeWav16(std::vector<float>(200, 0.25f), 2, 44100);  // 100 stereo frames
    b.resize(b.size() - 7);                                                      // cut into frame 99
    auto clip = AudioClip::DecodeWav("cut", b);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 98u);
}

class ClipCache : public audiotest::SoundFixture {};

TEST_F(ClipCache, LoadsByNameFromTheSoundsFolderOnceAndListsEveryWav) {
    AddSound("Hit", 0.1f);
    AddSound("Coin", 0.2f);
    audiotest::WriteBytes(dir.path() / "resources" / "Sounds" / "Broken.wav", {'R', 'I', 'F', 'F'});
    audiotest::WriteBytes(dir.path() / "resources" / "Sounds" / "readme.txt", {'x'});

    auto hit = AudioClips::Get("Hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "Hit");
    EXPECT_NEAR(hit->length(), 0.1, 1e-3);
    EXPECT_EQ(AudioClips::Get("Hit"), hit) << "second request comes from the cache";
    EXPECT_EQ(AudioClips::Get("Missing"), nullptr);
    EXPECT_EQ(AudioClips::Get("Broken"), nullptr);

    std::vector<std::string> names;
    for (const auto& c : AudioClips::LoadAll("Sounds")) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Coin", "Hit"}));
}

// Reading the folder ahead on a worker gives the same clips as reading each on
// request: the same names, lengths and samples, in the same order, and a file
// that cannot be read is still refused (and said so) when it is asked for.
TEST_F(ClipCache, PreloadedClipsAreTheClipsReadOnRequest) {
    AddSound("Hit", 0.1f);
    AddSound("Coin", 0.2f);
    AddSound("Zap", 0.05f);
    audiotest::WriteBytes(dir.path() / "resources" / "Sounds" / "Broken.wav", {'R', 'I', 'F', 'F'});
    std::vector<AudioClipPtr> onRequest = AudioClips::LoadAll("Sounds");
    ASSERT_EQ(onRequest.size(), 3u);

    AudioClips::Clear();
    AudioClips::Preload("Sounds");
    testing_support::LogCapture log;
    EXPECT_EQ(AudioClips::CachedCount(), 3u) << "the readable files, once the preload is taken";
    EXPECT_EQ(AudioClips::Get("Broken"), nullptr);
    EXPECT_NE(log.Text().find("Broken"), std::string::npos) << "the broken file is still named: " << log.Text();
    const std::vector<AudioClipPtr> preloaded = AudioClips::LoadAll("Sounds");
    ASSERT_EQ(preloaded.size(), onRequest.size());
    for (size_t i = 0; i < preloaded.size(); ++i) {
        EXPECT_EQ(preloaded[i]->name(), onRequest[i]->name());
        EXPECT_EQ(preloaded[i]->frequency(), onRequest[i]->frequency());
        EXPECT_EQ(preloaded[i]->pcm16Samples(), onRequest[i]->pcm16Samples()) << preloaded[i]->name();
        EXPECT_EQ(preloaded[i]->floatSamples(), onRequest[i]->floatSamples()) << preloaded[i]->name();
    }
    EXPECT_EQ(AudioClips::Get("Hit"), preloaded[1]) << "one clip per file: the cache holds the preloaded one";
}

// Forgetting the clips while a preload is still reading, or preloading twice,
// leaves a cache that reads the folder as it is afterwards.
TEST_F(ClipCache, ClearOrSecondPreloadDuringAPreloadIsSafe) {
    for (int i = 0; i < 20; ++i) AddSound("S" + std::to_string(i), 0.3f);
    AudioClips::Preload("Sounds");
    AudioClips::Clear();
    EXPECT_EQ(AudioClips::CachedCount(), 0u) << "a cleared preload brings nothing back";
    AudioClips::Preload("Sounds");
    AudioClips::Preload("Sounds");
    EXPECT_EQ(AudioClips::CachedCount(), 20u);
    AudioClips::Preload("Missing");
    EXPECT_EQ(AudioClips::CachedCount(), 20u) << "a folder that is not there adds nothing";
}

} // namespace
