// Cost of one device callback's mix (512 stereo frames) by number of voices,
// with pitches that force interpolation and some voices reading backwards;
// and of decoding a one-second WAV.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

std::vector<float> ToneSamples(int rate, float seconds) {
    std::vector<float> s(size_t(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * std::sin(float(i) * 0.07f);
    return s;
}
// As the game's sounds are: read from 16-bit WAV bytes.
std::shared_ptr<const engine::AudioClip> Tone(int rate, float seconds) {
    return engine::AudioClip::DecodeWav("tone", engine::AudioClip::EncodeWav16(ToneSamples(rate, seconds), 1, rate));
}

void BM_Mix512(benchmark::State& state) {
    engine::AudioMixer mixer(44100);
    auto clip = Tone(22050, 1);
    const float pitches[] = {1, 0.93f, -1, 1.1f, 0.5f, -0.8f, 2, 1.27f};
    for (int i = 0; i < state.range(0); ++i) {
        auto& v = mixer.Voice(uint32_t(i + 1));
        v.clip = clip;
        v.pitch = pitches[i % 8];
        v.loop = true;
        v.position = double(i * 101 % 22050);
        v.playing = true;
    }
    std::vector<float> out(2 * 512);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512 * state.range(0));
}
BENCHMARK(BM_Mix512)->Arg(1)->Arg(8)->Arg(64);

void BM_DecodeWav1s(benchmark::State& state) {
    auto bytes = engine::AudioClip::EncodeWav16(ToneSamples(44100, 1), 1, 44100);
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::DecodeWav("tone", bytes));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeWav1s);

} // namespace
