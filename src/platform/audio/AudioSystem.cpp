/*
 * Links the sources to the output device once per frame. With a device, changed sources become
 * commands, one exchange sends them and fetches reports, and the reports move the sources'
 * positions; without one, a virtual clock moves them instead. Sources register themselves on
 * construction and are held as plain pointers, so each has to unregister before it is gone.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    // Never destroyed: sources owned by the world may be freed after every
    // function-local static at exit, and still unregister themselves here.
    static AudioSystem* system = new AudioSystem;
    return *system;
}

void AudioSystem::Install() { Engine::AddSystem(&Get()); }

void AudioSystem::Register(AudioSource* s) {
    sources.push_back(s);
    // The device opens with the first source, so a run that creates none never opens one.
    OpenDeviceIfWanted();
}

void AudioSystem::Unregister(AudioSource* s) {
    auto it = std::find(sources.begin(), sources.end(), s);
    // After Shutdown the list is empty, and sources destroyed later end up here.
    if (it == sources.end()) return;
    sources.erase(it);
    if (HasDevice()) {
        VoiceCommand c;
        c.id = s->voiceId;
        c.remove = true;
        commands.push_back(std::move(c));
    }
}

void AudioSystem::OpenDeviceIfWanted() {
    if (deviceTried || App::Headless()) return;
    // Set before the attempt, so a failed open is not repeated for every new source; Shutdown
    // allows another try.
    deviceTried = true;
    auto d = std::make_unique<AudioDevice>();
    if (d->Open(44100)) {
        d->setMasterVolume(master);
        device = std::move(d);
    }
}

void AudioSystem::setMasterVolume(float v) {
    master = std::clamp(v, 0.f, 1.f);
    if (device) device->setMasterVolume(master);
}

void AudioSystem::AdvanceVirtual(float dt) {
    const uint64_t frame = Time::frameCount();
    for (AudioSource* s : sources) {
        if (!s->playing || s->startedFrame == frame || !s->clipPtr) continue;
        const double len = s->length();
        double pos = s->position + double(dt) * s->pitchValue;
        // With a 2 s clip at 1.9 s, a step of 0.3 s gives 2.2: a loop goes on at 0.2, a one-shot
        // stops and rewinds to 0.
        if (pos >= len || pos < 0) {
            if (s->looping && len > 0) {
                pos = std::fmod(pos, len);
                if (pos < 0) pos += len;
            } else {
                s->playing = false;
                pos = 0;
            }
        }
        s->position = pos;
    }
}

void AudioSystem::ApplyReports() {
    for (const VoiceReport& r : reports) {
        auto it = std::find_if(sources.begin(), sources.end(), [&](AudioSource* s) { return s->voiceId == r.id; });
        if (it == sources.end()) continue;
        AudioSource* s = *it;
        // Reports can predate the commands just sent. After a seek from seq 4 to 5, one still
        // carrying 4 would pull the position back, so it is dropped.
        if (r.seq != s->seq || s->seekPending || !s->clipPtr) continue;  // the mixer has not seen our last seek yet
        if (!s->playing) continue;  // paused or stopped here: our position stands
        if (r.ended) {
            s->playing = false;
            s->position = 0;
        } else {
            // The mixer counts clip frames and sources count seconds: frame 11025 of a 22050 Hz
            // clip is 0.5 s.
            s->position = std::clamp(r.position / s->clipPtr->frequency(), 0.0, double(s->length()));
        }
    }
}

void AudioSystem::SendChanges() {
    for (AudioSource* s : sources) {
        if (!s->dirty) continue;
        VoiceCommand c;
        c.id = s->voiceId;
        // Each command carries the full set of parameters, whichever of them changed; only
        // position and seq depend on `seek` to take effect.
        c.clip = s->clipPtr;
        c.volume = s->vol;
        c.pitch = s->pitchValue;
        c.loop = s->looping;
        c.playing = s->playing;
        c.seek = s->seekPending;
        c.position = s->clipPtr ? s->position * s->clipPtr->frequency() : 0;
        c.seq = s->seq;
        commands.push_back(std::move(c));
        s->dirty = false;
        s->seekPending = false;
    }
}

void AudioSystem::EndOfFrame() {
    // Playing silently for want of a device: look for one now and then.
    if (device && device->IsSilent()) {
        silentSeconds += Time::unscaledDeltaTime();
        // Spaced out because every try may close and reopen the audio device.
        if (silentSeconds >= retrySeconds) {
            silentSeconds = 0;
            device->TryRealDevice();
        }
    }
    if (HasDevice()) {
        // Changes go out before reports are applied, so a report cannot overwrite a position that
        // has yet to be sent.
        SendChanges();
        device->Exchange(commands, reports);
        ApplyReports();
    } else {
        AdvanceVirtual(Time::unscaledDeltaTime());
        // No mixer is there to take the changes, so the marks are simply cleared.
        for (AudioSource* s : sources) s->dirty = s->seekPending = false;
        commands.clear();
    }
}

void AudioSystem::Shutdown() {
    // Closing waits for the audio callback to finish before the device is destroyed.
    if (device) device->Close();
    device.reset();
    deviceTried = false;
    silentSeconds = 0;
    sources.clear();
    commands.clear();
    reports.clear();
    master = 1;
}

} // namespace engine
