#pragma once
// The output device: an SDL audio device (44100 Hz stereo float) whose
// callback runs an AudioMixer on SDL's audio thread. The main thread talks to
// it only through Exchange(): commands go in, the latest voice reports come
// out, each side holding the lock just long enough to swap a list.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// One change for the mixer's voice `id`.
struct VoiceCommand {
    uint32_t id = 0;
    bool remove = false;
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    bool seek = false;        // set position (and seq) before applying `playing`
    double position = 0;      // clip frames
    uint32_t seq = 0;
};

// Where a voice is, as of the last mixed block.
struct VoiceReport {
    uint32_t id = 0;
    double position = 0;  // clip frames
    bool playing = false;
    bool ended = false;
    uint32_t seq = 0;
};

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens an output device. With SDL_AUDIODRIVER set, that driver as SDL
    // reads it; otherwise SDL's drivers in their order, skipping ALSA when the
    // kernel lists no sound card (its library would print a screen of errors
    // trying), and at last a silent device that keeps time like a real one.
    // False (with the reason logged) only when not even that opens.
    bool Open(int rate = 44100);
    void Close();
    bool IsOpen() const;
    // True while the silent stand-in plays instead of a real device.
    bool IsSilent() const;
    // On the silent stand-in: tries the real drivers again and moves every
    // voice over to one that opens (the sound comes back where it was).
    // True when a real device now plays.
    bool TryRealDevice();
    int outputRate() const;

    void setMasterVolume(float v);
    // Queues `commands` (moved out) and copies the latest reports into `reports`.
    void Exchange(std::vector<VoiceCommand>& commands, std::vector<VoiceReport>& reports);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace engine
