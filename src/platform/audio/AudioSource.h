#pragma once
// A sound player attached to a game object, created at run time. Everything
// here is main-thread state; the audio system hands a copy of it to the
// mixer at the end of every frame and reads back where the mixer got to, so
// `time()` and `isPlaying()` follow the sound as heard (with a device) or a
// virtual clock (headless: unscaled frame time × pitch), and game logic that
// waits for a sound to end behaves the same in both.
//
// A source plays only while it is enabled and its object is active: Play()
// on a disabled source does nothing, and disabling a playing source stops it.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip() const { return clipPtr; }
    // Assigning a clip stops what was playing and rewinds.
    void setClip(AudioClipPtr c);

    // 0..1 (clamped).
    float volume() const { return vol; }
    void setVolume(float v);
    // Playback speed; negative plays backwards. Clamped to -3..3.
    float pitch() const { return pitchValue; }
    void setPitch(float p);
    bool loop() const { return looping; }
    void setLoop(bool on);

    // Playback position in seconds, 0..clip length.
    float time() const { return float(position); }
    void setTime(float seconds);
    // The clip's length in seconds (0 without a clip).
    float length() const { return clipPtr ? clipPtr->length() : 0.f; }

    // Starts the clip: from the set time when stopped (from the end when the
    // pitch is negative and the time is 0), from the start when already
    // playing or paused.
    void Play();
    // Holds the position; UnPause continues from it.
    void Pause();
    void UnPause();
    // Stops and rewinds to 0.
    void Stop();
    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }

    void OnDisable() override;

    // Mixer voice id (unique for the run).
    uint32_t VoiceId() const { return voiceId; }

private:
    friend class AudioSystem;
    void Touch(bool seek);

    AudioClipPtr clipPtr;
    float vol = 1;
    float pitchValue = 1;
    bool looping = false;
    double position = 0;  // seconds
    bool playing = false;
    bool paused = false;
    uint32_t voiceId;
    uint32_t seq = 0;          // bumps on every play/seek, so stale reports are ignored
    bool dirty = true;         // parameters to send to the mixer
    bool seekPending = false;  // position to send to the mixer
    uint64_t startedFrame = ~0ull;
};

} // namespace engine
