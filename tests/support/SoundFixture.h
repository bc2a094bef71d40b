#pragma once
// Tests of the audio layer and the game services over it run headless (the
// null device advances sources in virtual time) with a fresh resource folder
// of synthesised WAV files and a fresh data folder.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/audio/AudioClip.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

namespace audiotest {

// Mono samples of a sine at `hz` with amplitude `amp`, `seconds` long.
inline std::vector<float> Sine(float seconds, float hz = 440, float amp = 0.9f, int rate = 44100) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2 * 3.14159265f * hz * float(i) / float(rate));
    return s;
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes <dir>/Sounds/<name>.wav: a mono 16-bit sine of the given length.
inline void WriteSound(const std::filesystem::path& resources, const std::string& name, float seconds,
                       int rate = 22050) {
    WriteBytes(resources / "Sounds" / (name + ".wav"), engine::AudioClip::EncodeWav16(Sine(seconds, 440, 0.5f, rate), 1, rate));
}

class SoundFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();  // resets the preference store and the game's services too
        engine::App::SetResourceDir(dir.path() / "resources");
        engine::App::SetDataDir(dir.path() / "data");
        std::filesystem::create_directories(dir.path() / "resources" / "Sounds");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::App::SetResourceDir({});
    }
    void AddSound(const std::string& name, float seconds) { WriteSound(dir.path() / "resources", name, seconds); }
    // Steps frames of 1/120 s until `seconds` of real time have passed.
    void StepSeconds(double seconds) { Step(int(std::lround(seconds / kFrame))); }

    testutil::TempDir dir;
};

} // namespace audiotest
