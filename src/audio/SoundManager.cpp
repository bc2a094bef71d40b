/*
 * Runs the sound effects, the music track and the audio settings from static state. Initialization
 * builds the sound object, loads clips and settings and hooks the save, frame and pause events;
 * the settings accessors and play calls run it first, so callers need no set-up step. An effect
 * goes from its name to a clip, to a new source, and then to a scheduled destroy or an entry in
 * lastPlayed. Music reuses one source, whose fades and end OnUpdate follows frame by frame.
 * Delayed actions look their sources up again when they run, because the world may have been reset
 * in between.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "diag/DebugControls.h"
#include "flow/DelayCallManager.h"
#include "flow/FrameUpdateEvent.h"
#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"

using engine::AudioSource;
using engine::GameObject;
using engine::Ref;

namespace {

// A key for this service's subscriptions to static events.
char subscriptionKey = 0;

} // namespace

// ---- persistence: the only places that touch the save store ----

static SoundSettings ReadSettings() {
    return ::Save::SaveLoadDataManager::Load<SoundSettings>(SoundSettings::SaveKey);
}

static void WriteSettings(const SoundSettings& s) { ::Save::SaveLoadDataManager::Save(SoundSettings::SaveKey, s); }

void SoundManager::Schedule(std::function<void()> action, float seconds) {
    DelayCallManager::DelayCall(std::move(action), seconds, true);
}

// Gives the living sound object or builds a new one, so the pointer is good for immediate use but
// should not be kept. A rebuilt music source has no clip and stays silent until the next
// PlayMusic.
GameObject* SoundManager::SoundObject() {
    if (GameObject* go = playGameobject.Get()) return go;
    // First use, or the world was reset under us: build the object again.
    GameObject* go = GameObject::Create("AudioSource");
    GameObject::DontDestroyOnLoad(go);
    AudioSource* music = go->AddComponent<AudioSource>();
    AudioSource* empty = go->AddComponent<AudioSource>();
    empty->setVolume(0);
    empty->setEnabled(false);
    playGameobject = go;
    musicAudioSource = music;
    emptyAudioSource = empty;
    // These entries belong to sources of the previous object. smoothVolume is keyed by raw
    // address, so a stale entry could otherwise be taken for a new source.
    lastPlayed.clear();
    smoothVolume.clear();
    // After a world reset the new music source takes over the settings held in memory; during
    // Initialization, Load applies the stored ones afterwards.
    if (isInitialized) {
        music->setEnabled(soundSettings.musicEnabled);
        music->setVolume(soundSettings.musicVolume * lastMusicVolume);
    }
    return go;
}

void SoundManager::Initialization() {
    if (isInitialized) return;
    // Set before the work below, because Load calls setters that call Initialization again; with
    // the flag still false they would recurse without end.
    isInitialized = true;
    lastPlayed.clear();
    smoothVolume.clear();
    SoundObject();
    // If two clips share a name, the first one loaded is kept.
    for (const auto& clip : engine::AudioClips::LoadAll("Sounds")) sounds.try_emplace(clip->name(), clip);
    soundsLoaded = true;
    Load();
    ::Save::SaveEvent::Remove(&SoundManager::Save);
    ::Save::SaveEvent::Add(&SoundManager::Save);
    // Removing before adding leaves one subscription per key. The numbers 0 and 1 tell the two
    // uses of subscriptionKey apart.
    FrameUpdateEvent::RemoveOnUpdate(engine::ListenerKey{&subscriptionKey, 0});
    FrameUpdateEvent::AddOnUpdate(engine::ListenerKey{&subscriptionKey, 0}, [] { OnUpdate(); });
    engine::App::OnApplicationPause.AddUnique(engine::ListenerKey{&subscriptionKey, 1},
                                              [](bool paused) { applicationFocused = !paused; });
}

void SoundManager::Load() {
    soundSettings = ReadSettings();
    if (soundSettings.IsCreated) {
        if (AudioSource* music = musicAudioSource.Get()) {
            music->setEnabled(soundSettings.musicEnabled);
            music->setVolume(soundSettings.musicVolume);
        }
    } else {
        // First run: the flag is set before Save, so the stored record takes the other branch next
        // time.
        soundSettings.IsCreated = true;
        SetMusicEnabled(true);
        SetSoundEnabled(true);
        SetVibrationEnabled(true);
        SetSoundVolume(1);
        SetMusicVolume(1);
        Save();
    }
}

void SoundManager::Save() { WriteSettings(soundSettings); }

// ---- settings ----

bool SoundManager::SoundEnabled() {
    Initialization();
    return soundSettings.soundEnabled;
}
void SoundManager::SetSoundEnabled(bool on) {
    Initialization();
    // Only the flag changes: effects already playing go on, and PlaySound reads it for new ones.
    soundSettings.soundEnabled = on;
}
bool SoundManager::MusicEnabled() {
    Initialization();
    return soundSettings.musicEnabled;
}
void SoundManager::SetMusicEnabled(bool on) {
    Initialization();
    soundSettings.musicEnabled = on;
    if (AudioSource* music = musicAudioSource.Get()) music->setEnabled(on);
}
bool SoundManager::VibrationEnabled() {
    Initialization();
    return soundSettings.vibrationEnabled;
}
void SoundManager::SetVibrationEnabled(bool on) {
    Initialization();
    soundSettings.vibrationEnabled = on;
}
float SoundManager::SoundVolume() {
    Initialization();
    return soundSettings.soundVolume;
}
void SoundManager::SetSoundVolume(float v) {
    Initialization();
    soundSettings.soundVolume = std::clamp(v, 0.f, 1.f);
}
float SoundManager::MusicVolume() {
    Initialization();
    return soundSettings.musicVolume;
}
void SoundManager::SetMusicVolume(float v) {
    Initialization();
    // The stored value stays within 0 to 1, so a key step from 0.9 gives 1, not 1.1. The track's
    // own volume is a separate factor: setting 0.5 with track volume 0.8 plays at 0.4.
    soundSettings.musicVolume = std::clamp(v, 0.f, 1.f);
    if (AudioSource* music = musicAudioSource.Get()) music->setVolume(soundSettings.musicVolume * lastMusicVolume);
}

void SoundManager::OnVolumeKey(int direction, bool leftShift) {
    if (direction == 0) return;
    const float step = direction > 0 ? volumeKeyStep : -volumeKeyStep;
    if (leftShift)
        SetMusicVolume(MusicVolume() + step);
    else
        SetSoundVolume(SoundVolume() + step);
}

// ---- effects ----

engine::AudioClipPtr SoundManager::GetAudioClip(const std::string& clipName) {
    Initialization();
    if (auto it = sounds.find(clipName); it != sounds.end()) return it->second;
    FLICK_LOG(" No sound : " << clipName);
    return nullptr;
}

// Checks the cool-down first, then single mode, then the clip, and creates a source only when all
// three let the sound through. The caller must allow for nullptr.
AudioSource* SoundManager::PlaySound(const std::string& soundName, bool loop, bool reverse, float startPosition,
                                     bool singleMod, float volume, float delay, float cooldawn) {
    Initialization();
    if (!soundsLoaded || soundName.empty()) return nullptr;

    if (cooldawn != 0) {
        if (soundCooldawns.count(soundName)) {
            // Makes sure the silent source exists even if the world was reset during the
            // cool-down.
            SoundObject();
            return emptyAudioSource.Get();
        }
        soundCooldawns.insert(soundName);
        // The set outlives the sound object, so the removal must not depend on it
        // surviving; if it does not, the next Initialization starts clean anyway.
        Schedule([soundName] { soundCooldawns.erase(soundName); }, cooldawn);
    }

    if (singleMod) {
        if (auto it = lastPlayed.find(soundName); it != lastPlayed.end()) {
            // What counts is whether the earlier source still exists, not whether it is audible.
            if (it->second.Alive()) return nullptr;
            lastPlayed.erase(it);  // destroyed behind our back: no longer playing
        }
    }

    engine::AudioClipPtr clip = GetAudioClip(soundName);
    if (!clip) return nullptr;

    AudioSource* source = SoundObject()->AddComponent<AudioSource>();
    // With sound off the caller still gets a source, but a disabled one, which is not played
    // below.
    source->setEnabled(SoundEnabled());
    source->setClip(clip);

    if (startPosition == 0) startPosition = 0.1f;
    if (startPosition > 1) startPosition = 1;
    const float length = clip->length();
    // Backward playback has to begin late in the clip: a 2-second clip with startPosition 1 starts
    // at 1.99 seconds.
    if (reverse) {
        source->setPitch(-1);
        source->setTime(startPosition * length - 0.01f);
    } else {
        source->setTime(1 - startPosition);
    }
    source->setLoop(loop);

    // Registered sounds can be found by name again. A loop stays until StopSound; a single-mode
    // sound is removed by OnEndAudioClip.
    if (loop || singleMod) {
        lastPlayed[soundName] = source;
        if (!loop) Schedule([soundName] { OnEndAudioClip(soundName); }, length);
    } else {
        // The source must outlast both the wait and the clip: 1.5 seconds of sound delayed by 0.5
        // is destroyed after 2.1 seconds.
        DestroyAudioSource(source, length + delay + 0.1f);
    }

    // For example, volume 0.25 at full sound setting gives 0.25 * 1.7 * 1 = 0.425.
    source->setVolume(volume * volumeBoost * SoundVolume());

    if (delay > 0) {
        // The source may be destroyed or disabled during the delay, so both are checked again
        // before playing.
        Ref<AudioSource> ref(source);
        Schedule(
            [ref] {
                if (AudioSource* s = ref.Get(); s && s->enabled()) s->Play();
            },
            delay);
    } else if (source->enabled()) {
        source->Play();
    }
    return source;
}

// Unregistered names are ignored, which includes ordinary one-shot effects, as they never enter
// lastPlayed.
void SoundManager::StopSound(const std::string& soundName, bool /*smooth*/) {
    auto it = lastPlayed.find(soundName);
    if (it == lastPlayed.end()) return;
    if (AudioSource* s = it->second.Get()) GameObject::Destroy(s);
    lastPlayed.erase(it);
}

void SoundManager::OnEndAudioClip(const std::string& soundName) { StopSound(soundName, false); }

void SoundManager::DestroyAudioSource(AudioSource* audioSource, float delay) {
    if (!audioSource) return;
    smoothVolume.erase(audioSource);
    Ref<AudioSource> ref(audioSource);
    // Does nothing if the source has gone by the time it runs.
    auto destroy = [ref] {
        if (AudioSource* s = ref.Get()) {
            smoothVolume.erase(s);
            GameObject::Destroy(s);
        }
    };
    if (delay <= 0)
        destroy();
    else
        Schedule(destroy, delay);
}

// ---- music ----

void SoundManager::PlayMusic(const std::string& musicName, bool loop, float volume, bool smooth) {
    Initialization();
    engine::AudioClipPtr clip = GetAudioClip(musicName);
    if (!clip) return;
    SoundObject();
    AudioSource* music = musicAudioSource.Get();
    if (smooth && music->isPlaying()) {
        StopMusic(true, [musicName, loop, volume] { PlayMusic(musicName, loop, volume, true); });
        return;
    }
    // Lets OnUpdate watch for the end of this track.
    isMusicOver = false;
    lastMusicVolume = volume;
    music->setClip(clip);
    music->setPitch(1);
    music->setTime(0);
    music->setLoop(loop);
    // Also restores the level after a fade that took the source down to 0.
    music->setVolume(lastMusicVolume * MusicVolume());
    music->Play();
}

// The stop comes 0.7 seconds later with or without smooth, which only adds the glide to 0. At one
// unit per second a track at 0.6 fades out fully, while one at 1 is cut at about 0.3.
void SoundManager::StopMusic(bool smooth, std::function<void()> onStop) {
    Initialization();
    SoundObject();
    AudioSource* music = musicAudioSource.Get();
    if (smooth) smoothVolume[music] = {Ref<AudioSource>(music), 0.f};
    Schedule(
        [onStop] {
            // Set so that OnUpdate does not announce the same end a second time.
            isMusicOver = true;
            std::string name;
            if (AudioSource* m = musicAudioSource.Get()) {
                m->Stop();
                // A leftover glide would pull the next track down to 0.
                smoothVolume.erase(m);
                if (m->clip()) name = m->clip()->name();
            }
            // Listeners hear of the old track's end before onStop can start another; the name is
            // empty if no clip was set.
            OnEndMusic.Invoke(name);
            if (onStop) onStop();
        },
        0.7f);
}

void SoundManager::PauseMusic() {
    if (AudioSource* m = musicAudioSource.Get()) m->Pause();
}

void SoundManager::ResumeMusic() {
    if (AudioSource* m = musicAudioSource.Get()) {
        if (m->isPaused())
            m->UnPause();
        else
            m->Play();
    }
}

// ---- per frame ----

void SoundManager::OnUpdate() {
    // The keyboard's volume keys (a developer's keyboard, with the debug
    // controls on; nothing on a phone).
    using engine::KeyCode;
    const bool shift = DebugControls::Key(KeyCode::LeftShift);
    if (DebugControls::KeyDown(KeyCode::KeypadPlus)) OnVolumeKey(+1, shift);
    if (DebugControls::KeyDown(KeyCode::KeypadMinus)) OnVolumeKey(-1, shift);

    // Glides towards their target volume, one volume unit per second.
    bool anyReached = false;
    const float step = engine::Time::deltaTime();
    for (auto it = smoothVolume.begin(); it != smoothVolume.end();) {
        AudioSource* s = it->second.first.Get();
        if (!s) {
            it = smoothVolume.erase(it);
            continue;
        }
        const float target = it->second.second;
        const float v = s->volume();
        const float next = v < target ? v + step : v - step;
        // Reaching or crossing the target snaps to it: from 0.01 with a step of 0.016, the volume
        // becomes 0 rather than -0.006.
        if ((v < target && next >= target) || (v >= target && next <= target)) {
            s->setVolume(target);
            anyReached = true;
        } else {
            s->setVolume(next);
        }
        ++it;
    }
    // Finished glides are dropped in a second pass; those still under way stay.
    if (anyReached) {
        for (auto it = smoothVolume.begin(); it != smoothVolume.end();) {
            AudioSource* s = it->second.first.Get();
            if (!s || s->volume() == it->second.second)
                it = smoothVolume.erase(it);
            else
                ++it;
        }
    }

    // End of a non-looping track.
    AudioSource* music = musicAudioSource.Get();
    // Silence caused by switched-off music or a paused application is not taken for the end of the
    // track.
    if (music && soundSettings.musicEnabled && applicationFocused && music->clip() && !isMusicOver &&
        !music->isPlaying()) {
        // Set before the event, so that a listener calling PlayMusic can clear it and the new
        // track is watched in turn.
        isMusicOver = true;
        OnEndMusic.Invoke(music->clip()->name());
    }
}

// Puts the static state back to its starting values and drops the subscriptions, so the next use
// runs Initialization afresh. The saved settings are not touched.
void SoundManager::ResetForTests() {
    if (GameObject* go = playGameobject.Get()) GameObject::DestroyImmediate(go);
    playGameobject.Reset();
    musicAudioSource.Reset();
    emptyAudioSource.Reset();
    sounds.clear();
    soundsLoaded = false;
    lastPlayed.clear();
    smoothVolume.clear();
    soundCooldawns.clear();
    isMusicOver = false;
    lastMusicVolume = 1;
    soundSettings = SoundSettings{};
    isInitialized = false;
    applicationFocused = true;
    OnEndMusic.Clear();
    ::Save::SaveEvent::Remove(&SoundManager::Save);
    FrameUpdateEvent::RemoveOnUpdate(engine::ListenerKey{&subscriptionKey, 0});
    engine::App::OnApplicationPause.Remove(engine::ListenerKey{&subscriptionKey, 1});
}
