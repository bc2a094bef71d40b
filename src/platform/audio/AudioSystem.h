#pragma once
// The audio system: the bridge between main-thread audio sources and the
// mixer. At the end of every frame it
//   - with a device: reads back where each voice got to (position, ended),
//     then sends every changed source's parameters to the audio thread;
//   - without one (headless, or no device could be opened): advances each
//     playing source by the frame's unscaled delta × pitch and ends or wraps
//     it at the clip's end, so sound timing is deterministic and testable.
// The device is opened on first use unless the app runs headless.
//
// The audio thread and the main thread meet only in two short critical
// sections per callback/frame (swapping a command list and a report list);
// the mix itself runs without holding anything the main thread waits for.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Get();
    // Registers the system with the engine (idempotent). Sources do this
    // themselves when the first one is created.
    static void Install();

    void EndOfFrame() override;
    // Closes the device and forgets every source (tests call this through
    // Engine::ResetForTests; the next source starts afresh).
    void Shutdown() override;

    // True when a real output device is playing the mix.
    bool HasDevice() const { return device && device->IsOpen(); }
    // The listener's master volume, 0..1 (clamped).
    float masterVolume() const { return master; }
    void setMasterVolume(float v);

    size_t SourceCount() const { return sources.size(); }

private:
    friend class AudioSource;
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void OpenDeviceIfWanted();
    void AdvanceVirtual(float dt);
    void ApplyReports();
    void SendChanges();

    std::vector<AudioSource*> sources;
    std::unique_ptr<AudioDevice> device;
    bool deviceTried = false;
    // How long the silent stand-in has played since the last look for a device.
    float silentSeconds = 0;
    static constexpr float retrySeconds = 5.0f;
    float master = 1;
    std::vector<VoiceCommand> commands;
    std::vector<VoiceReport> reports;
};

// The listener: one per game; holds the master volume.
class AudioListener {
public:
    static float volume() { return AudioSystem::Get().masterVolume(); }
    static void setVolume(float v) { AudioSystem::Get().setMasterVolume(v); }
};

} // namespace engine
