/*
 * Decodes and encodes 16-bit PCM WAV data and keeps loaded clips in a cache keyed by file path.
 * Preload reads a folder on another thread into a list of its own; the cache is filled from that
 * list only when Get, or another Preload, calls TakePreloaded. Get falls back to loading the file
 * itself, and LoadAll goes through Get, so repeated requests share one clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/app/App.h"
#include "platform/app/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : clipName(std::move(name)), data(std::move(samples)), channelCount(std::clamp(channels, 1, 2)),
      rate(std::max(sampleRate, 1)) {
    frameCount = data.size() / size_t(channelCount);
    // Drops a partial last frame: 5 stereo samples make 2 frames, so 4 samples are kept.
    data.resize(frameCount * size_t(channelCount));
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm16, int channels, int sampleRate)
    : clipName(std::move(name)), pcm(std::move(pcm16)), channelCount(std::clamp(channels, 1, 2)),
      rate(std::max(sampleRate, 1)) {
    frameCount = pcm.size() / size_t(channelCount);
    pcm.resize(frameCount * size_t(channelCount));
}

namespace {

// Put together byte by byte, so the little-endian file reads the same on a machine of either byte
// order.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((unsigned char)(v >> (8 * i)));
}
void PutTag(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back((unsigned char)tag[i]);
}
void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back((unsigned char)(v & 0xff));
    b.push_back((unsigned char)(v >> 8));
}

bool Fail(std::string* error, const std::string& name, const std::string& why) {
    if (error) *error = name + ": " + why;
    return false;
}

} // namespace

// Walks the chunks until the first data chunk and returns the clip from there; chunks with other
// names are skipped. The format chunk must come first, since it gives the channel count needed to
// split the data into frames.
std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::string& name, const std::vector<unsigned char>& bytes,
                                                std::string* error) {
    const size_t n = bytes.size();
    const unsigned char* b = bytes.data();
    // The length test comes first, so the header bytes are not touched when the input is shorter
    // than 12 bytes.
    if (n < 12 || std::string(b, b + 4) != "RIFF" || std::string(b + 8, b + 12) != "WAVE") {
        Fail(error, name, "not a RIFF/WAVE file");
        return nullptr;
    }
    bool haveFormat = false;
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const std::string id(b + pos, b + pos + 4);
        const size_t size = U32(b + pos + 4);
        const size_t body = pos + 8;
        const size_t avail = std::min(size, n - body);  // a truncated last chunk keeps what is there
        if (id == "fmt ") {
            if (avail < 16) {
                Fail(error, name, "format chunk too short");
                return nullptr;
            }
            uint16_t format = U16(b + body);
            channels = U16(b + body + 2);
            rate = int(U32(b + body + 4));
            bits = U16(b + body + 14);
            // In this layout the real format code is the first two bytes of the GUID at offset 24,
            // hence the need for 26 bytes.
            if (format == 0xFFFE && avail >= 26) format = U16(b + body + 24);  // extensible: sub-format GUID
            if (format != 1) {
                Fail(error, name, "only PCM WAV is supported (format " + std::to_string(format) + ")");
                return nullptr;
            }
            if (bits != 16) {
                Fail(error, name, "only 16-bit samples are supported (got " + std::to_string(bits) + ")");
                return nullptr;
            }
            if (channels < 1 || channels > 2) {
                Fail(error, name, "only mono or stereo is supported (got " + std::to_string(channels) + " channels)");
                return nullptr;
            }
            // A rate too large for int has turned negative by now and is refused here too.
            if (rate < 1000 || rate > 384000) {
                Fail(error, name, "implausible sample rate " + std::to_string(rate));
                return nullptr;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                Fail(error, name, "data chunk before format chunk");
                return nullptr;
            }
            const size_t frameBytes = size_t(channels) * 2;
            // Whole frames only: 10 bytes of stereo data at 4 bytes a frame give 2 frames, and the
            // last 2 bytes are ignored.
            const size_t frames = avail / frameBytes;
            std::vector<int16_t> samples(frames * size_t(channels));
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(U16(b + body + 2 * i));
            return std::make_shared<AudioClip>(name, std::move(samples), channels, rate);
        }
        // Steps by the declared size, not by avail: a body at 20 with size 5 puts the next chunk
        // at 20 + 5 + 1 = 26. A size past the end of the file ends the loop.
        pos = body + size + (size & 1);  // chunks are padded to even length
        if (pos < body) break;          // overflow on a corrupt size
    }
    Fail(error, name, haveFormat ? "no data chunk" : "no format chunk");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(error, file.string(), "cannot open");
        return nullptr;
    }
    // The whole file in one read: byte-wise stream iteration costs more than
    // the decoding itself for a few megabytes of sounds.
    std::vector<unsigned char> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // An empty file, or one whose size cannot be told, leaves bytes empty, and DecodeWav then
    // rejects it.
    if (size > 0) {
        bytes.resize(size_t(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        // Trimmed to what was really read, so a short read does not decode as trailing zeros.
        bytes.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    }
    std::string why;
    auto clip = DecodeWav(file.stem().string(), bytes, &why);
    // DecodeWav starts its message with the bare clip name; that part is cut off and the full path
    // put in its place.
    if (!clip && error) *error = file.string() + ": " + why.substr(why.find(": ") + 2);
    return clip;
}

std::vector<unsigned char> AudioClip::EncodeWav16(const std::vector<float>& samples, int channels, int sampleRate) {
    std::vector<unsigned char> b;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 100 mono samples are 200 data bytes, so 236
    // is written here and the whole file is 244 bytes.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(sampleRate));
    Put32(b, uint32_t(sampleRate * channels * 2));
    Put16(b, uint16_t(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        // Clamped first, since a louder sample would wrap round in 16 bits. 1.0 becomes 32767,
        // -1.0 becomes -32767 and 0.5 becomes 16384.
        const float c = std::clamp(s, -1.f, 1.f);
        Put16(b, uint16_t(int16_t(std::lround(c * 32767.f))));
    }
    return b;
}

namespace {

// The .wav files of a folder by name, in name order.
std::vector<std::string> WavNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec and gives an empty list instead of throwing.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() == ".wav" && it->is_regular_file(ec)) names.push_back(p.stem().string());
    }
    // Directory order is unspecified, so sorting is what gives LoadAll the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void AudioClips::Preload(const std::string& folder) {
    // Collects an earlier preload first, waiting for it if it still runs, so its clips are kept.
    TakePreloaded();
    const std::filesystem::path dir = App::ResourceDir() / folder;
    // The path is captured by value and the clips go into a local list, so the worker touches
    // neither App's folders nor the cache.
    preloading = std::async(std::launch::async, [dir] {
        std::vector<std::pair<std::string, AudioClipPtr>> read;
        for (const std::string& name : WavNames(dir)) {
            const std::filesystem::path file = dir / (name + ".wav");
            // A file that fails to load is left out silently; a later Get tries it again and logs
            // the reason.
            if (auto clip = AudioClip::LoadWav(file)) read.emplace_back(file.string(), std::move(clip));
        }
        return read;
    });
}

// Waits for the worker if it is still reading. get() also leaves the future invalid, so later
// calls return at once until the next Preload.
void AudioClips::TakePreloaded() {
    if (!preloading.valid()) return;
    // try_emplace keeps a clip that is already cached, so its existing holders and later callers
    // share the same object.
    for (auto& [key, clip] : preloading.get()) cache.try_emplace(key, std::move(clip));
}

AudioClipPtr AudioClips::Get(const std::string& name, const std::string& folder) {
    TakePreloaded();
    const std::filesystem::path file = App::ResourceDir() / folder / (name + ".wav");
    const std::string key = file.string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::error_code ec;
    // A missing file gives null without a log line, unlike a broken one. Neither result is cached,
    // so the next call looks at the disk again.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::string error;
    auto clip = AudioClip::LoadWav(file, &error);
    if (!clip) {
        FLICK_LOG("Audio: " << error);
        return nullptr;
    }
    cache[key] = clip;
    return clip;
}

std::vector<AudioClipPtr> AudioClips::LoadAll(const std::string& folder) {
    std::vector<AudioClipPtr> out;
    for (const auto& n : WavNames(App::ResourceDir() / folder))
        if (auto c = Get(n, folder)) out.push_back(std::move(c));
    return out;
}

void AudioClips::Clear() {
    if (preloading.valid()) preloading.wait();
    // The finished preload is dropped unread; left in place, the next Get would put its clips back
    // into the emptied cache.
    preloading = {};
    cache.clear();
}

} // namespace engine
