#pragma once
// A sound as the mixer plays it: samples of one or two channels, interleaved,
// at the file's own sample rate. A clip read from a file keeps the file's
// 16-bit samples (half the memory of floats, and nothing the file did not
// have); a clip made in code keeps the floats it was given. Clips are shared
// between the sources on the main thread and the mixer on the audio thread,
// and never change after loading, so both can read them without locking.
//
// Clips come from the resource folder "Sounds" (ResourceDir()/Sounds/<Name>.wav,
// 16-bit PCM). AudioClips keeps every loaded clip by name, so a sound played a
// hundred times is read from disk once.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ResetRegistry.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    AudioClip(std::string name, std::vector<int16_t> pcm16, int channels, int sampleRate);

    const std::string& name() const { return clipName; }
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    // Sample frames (one value per channel each).
    size_t frames() const { return frameCount; }
    // Length in seconds.
    float length() const { return rate > 0 ? float(double(frameCount) / rate) : 0.f; }
    // Interleaved sample i (frame i / channels) in -1..1; a 16-bit one is value / 32768.
    float Sample(size_t i) const { return pcm.empty() ? data[i] : float(pcm[i]) * (1.f / 32768.f); }
    size_t SampleCount() const { return frameCount * size_t(channelCount); }
    // Exactly one of these holds the samples: the floats of a clip made in
    // code, or the 16-bit values of one read from a file.
    const std::vector<float>& floatSamples() const { return data; }
    const std::vector<int16_t>& pcm16Samples() const { return pcm; }

    // Reads a RIFF/WAVE file of 16-bit PCM (mono or stereo, any rate). On a
    // missing, truncated or unsupported file gives nullptr and puts the reason
    // in *error (naming the file).
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error = nullptr);
    // The same from bytes already in memory; name becomes the clip's name.
    static std::shared_ptr<AudioClip> DecodeWav(const std::string& name, const std::vector<unsigned char>& bytes,
                                                std::string* error = nullptr);
    // Encodes 16-bit PCM WAV bytes (samples clamped to -1..1); used by tools and tests.
    static std::vector<unsigned char> EncodeWav16(const std::vector<float>& samples, int channels, int sampleRate);

private:
    std::string clipName;
    std::vector<float> data;
    std::vector<int16_t> pcm;
    int channelCount;
    int rate;
    size_t frameCount;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The clip cache: clips by name from resource folders.
class AudioClips {
public:
    // The clip <folder>/<name>.wav under App::ResourceDir(), loaded on first
    // request and kept. nullptr (once logged) when there is no such file or it
    // cannot be read.
    static AudioClipPtr Get(const std::string& name, const std::string& folder = "Sounds");
    // Every .wav of the folder, loaded (or taken from the cache), in name order.
    static std::vector<AudioClipPtr> LoadAll(const std::string& folder = "Sounds");
    // Begins reading every .wav of the folder on a worker thread, so that a
    // later Get or LoadAll finds them read (the start of a windowed run reads
    // the sounds while the window opens). Clips that fail to read are left to
    // Get, which reads them again and says why. One folder at a time; a
    // second call waits for the first.
    static void Preload(const std::string& folder = "Sounds");
    // Forgets every cached clip (sources still playing keep theirs).
    static void Clear();
    static size_t CachedCount() {
        TakePreloaded();
        return cache.size();
    }

private:
    // Puts the clips of a preload into the cache, waiting for it if need be.
    static void TakePreloaded();
    static inline std::map<std::string, AudioClipPtr> cache;  // key: folder/name
    static inline std::future<std::vector<std::pair<std::string, AudioClipPtr>>> preloading;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool audioClipsReset = engine::ResetRegistry::Add(&AudioClips::Clear);

} // namespace engine
