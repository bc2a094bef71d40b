#pragma once
// The sound service: plays named effects (each on a short-lived audio source
// of its own) and one music track, and owns the player's audio settings.
//
// Every effect gets a fresh source on the "AudioSource" object (which
// survives level loads) and is destroyed on a schedule when its clip is over,
// so callers can adjust the source they are given (pitch, fades) without
// caring about its end. Bursts of one effect are thinned by cool-downs: while
// a name cools down, callers get a silent, disabled source instead, so their
// adjustments still have something to act on. Clips are every sound of the
// resource folder "Sounds", by name.
//
// The settings are written only on the application's save event (and once
// on the very first run).
#include <functional>
#include <map>
#include <set>
#include <string>

#include "audio/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/ResetRegistry.h"

class SoundManager {
public:
    static void Initialization();
    static void Load();
    static void Save();

    // Plays an effect; see the class comment. Gives the source playing it,
    // the silent source while the name cools down, or nullptr (no clip of that
    // name, empty name, or a single-mode sound already playing).
    static engine::AudioSource* PlaySound(const std::string& soundName, bool loop = false, bool reverse = false,
                                          float startPosition = 1, bool singleMod = false, float volume = 1,
                                          float delay = 0, float cooldawn = 0);
    // Destroys the looping or single-mode source registered under the name.
    static void StopSound(const std::string& soundName, bool smooth = false);
    static void OnEndAudioClip(const std::string& soundName);
    static void DestroyAudioSource(engine::AudioSource* audioSource, float delay);
    static engine::AudioClipPtr GetAudioClip(const std::string& clipName);

    static void PlayMusic(const std::string& musicName, bool loop = true, float volume = 1, bool smooth = false);
    static void StopMusic(bool smooth = false, std::function<void()> onStop = {});
    static void PauseMusic();
    static void ResumeMusic();

    // Settings.
    static bool SoundEnabled();
    static void SetSoundEnabled(bool on);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool on);
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool on);
    static float SoundVolume();
    static void SetSoundVolume(float v);
    static float MusicVolume();
    static void SetMusicVolume(float v);

    // The keypad volume keys: +1 for keypad plus, -1 for keypad minus; with
    // left shift held they change the music volume instead of the sound
    // volume. Called by the input layer's debug keys.
    static void OnVolumeKey(int direction, bool leftShift = false);
    static constexpr float volumeKeyStep = 0.2f;

    // The per-frame step: volume glides and the end-of-music check.
    static void OnUpdate();

    // Raised with the clip name when a non-looping track ends or is stopped.
    static inline engine::Event<const std::string&> OnEndMusic;

    // Factor on every effect's volume (the source then limits it to 1).
    static constexpr float volumeBoost = 1.7f;

    // For tests and diagnostics.
    static engine::AudioSource* EmptyAudioSource() { return emptyAudioSource.Get(); }
    static engine::AudioSource* MusicAudioSource() { return musicAudioSource.Get(); }
    static engine::GameObject* PlayGameObject() { return playGameobject.Get(); }
    static bool IsCoolingDown(const std::string& name) { return soundCooldawns.count(name) > 0; }
    static bool IsRegistered(const std::string& name) { return lastPlayed.count(name) > 0; }
    static bool IsInitialized() { return isInitialized; }
    static const SoundSettings& Settings() { return soundSettings; }
    static size_t ClipCount() { return sounds.size(); }
    static void ResetForTests();

private:
    static void Schedule(std::function<void()> action, float seconds);
    static engine::GameObject* SoundObject();

    static inline std::map<std::string, engine::AudioClipPtr> sounds;
    static inline bool soundsLoaded = false;
    static inline engine::Ref<engine::GameObject> playGameobject;
    static inline engine::Ref<engine::AudioSource> musicAudioSource;
    static inline engine::Ref<engine::AudioSource> emptyAudioSource;
    static inline float lastMusicVolume = 1;
    static inline std::map<std::string, engine::Ref<engine::AudioSource>> lastPlayed;
    static inline bool isMusicOver = false;
    static inline std::map<engine::AudioSource*, std::pair<engine::Ref<engine::AudioSource>, float>> smoothVolume;
    static inline SoundSettings soundSettings;
    static inline bool isInitialized = false;
    static inline std::set<std::string> soundCooldawns;
    static inline bool applicationFocused = true;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool soundManagerReset = engine::ResetRegistry::Add(&SoundManager::ResetForTests);
