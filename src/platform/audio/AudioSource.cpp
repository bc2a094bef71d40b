/*
 * Keeps the playback state game code sees and marks what has changed; nothing here reaches the
 * mixer directly. The audio system collects the marks at the end of the frame, so several changes
 * within one frame go out as one.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
uint32_t nextVoiceId = 1;
}

AudioSource::AudioSource() : voiceId(nextVoiceId++) {
    AudioSystem::Install();
    AudioSystem::Get().Register(this);
}

AudioSource::~AudioSource() { AudioSystem::Get().Unregister(this); }

// A seek also raises seq, which makes reports about the earlier position recognisably stale.
void AudioSource::Touch(bool seek) {
    dirty = true;
    if (seek) {
        seekPending = true;
        ++seq;
    }
}

void AudioSource::setClip(AudioClipPtr c) {
    if (c == clipPtr) return;
    clipPtr = std::move(c);
    playing = paused = false;
    position = 0;
    Touch(true);
}

void AudioSource::setVolume(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (v == vol) return;
    vol = v;
    Touch(false);
}

void AudioSource::setPitch(float p) {
    p = std::clamp(p, -3.f, 3.f);
    if (p == pitchValue) return;
    pitchValue = p;
    Touch(false);
}

void AudioSource::setLoop(bool on) {
    if (on == looping) return;
    looping = on;
    Touch(false);
}

void AudioSource::setTime(float seconds) {
    position = std::clamp(double(seconds), 0.0, double(length()));
    Touch(true);
}

void AudioSource::Play() {
    if (!clipPtr || !isActiveAndEnabled()) return;
    if (playing || paused) position = 0;
    if (pitchValue < 0 && position <= 0) position = length();
    playing = true;
    paused = false;
    // The virtual clock skips a source in the frame it started, so its first frame is not counted
    // as already played.
    startedFrame = Time::frameCount();
    Touch(true);
}

void AudioSource::Pause() {
    if (!playing) return;
    playing = false;
    paused = true;
    // No seek: the mixer's voice halts where it is, and reports are ignored while the source is
    // not playing.
    Touch(false);
}

void AudioSource::UnPause() {
    if (!paused || !isActiveAndEnabled()) return;
    paused = false;
    playing = true;
    startedFrame = Time::frameCount();
    Touch(true);  // resume from the position as the main thread knows it
}

void AudioSource::Stop() {
    // A stopped source with a time set still has something to rewind, hence the position test.
    if (!playing && !paused && position == 0) return;
    playing = paused = false;
    position = 0;
    Touch(true);
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
