/*
 * Runs the mixer inside an SDL callback on the audio thread and trades lists with the main thread
 * under one mutex. Commands wait in a queue until the next callback, which applies them, mixes a
 * block and publishes where each voice got to; the main thread picks those reports up on a later
 * exchange. The mixer belongs to the callback while a device runs, so other code replaces or
 * clears it only with no device open. Opening walks through candidate drivers and falls back to
 * SDL's dummy one, which still calls back in time.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"

namespace engine {

struct AudioDevice::Impl {
    SDL_AudioDeviceID dev = 0;
    bool subsystem = false;
    bool silent = false;
    AudioMixer mixer;
    int rate = 44100;

    // Shared with the audio thread, guarded by `lock`.
    std::mutex lock;
    // Commands in the order they were sent; several exchanges can pile up here between two
    // callbacks.
    std::vector<VoiceCommand> pending;
    std::vector<VoiceReport> latest;
    float master = 1;

    // Audio-thread only.
    std::vector<VoiceCommand> working;
    // Trades storage with `latest` on each block, so refilling it needs no allocation once both
    // have grown enough.
    std::vector<VoiceReport> building;

    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
        // SDL gives the length in bytes, and a stereo float frame takes 8: 4096 bytes are 512
        // frames.
        self->Run(reinterpret_cast<float*>(stream), size_t(len) / (2 * sizeof(float)));
    }

    void Apply(const VoiceCommand& c) {
        if (c.remove) {
            mixer.Remove(c.id);
            return;
        }
        MixVoice& v = mixer.Voice(c.id);
        v.clip = c.clip;
        v.volume = c.volume;
        v.pitch = c.pitch;
        v.loop = c.loop;
        // Position and seq change together, so each report carries the seq of the seek its
        // position follows from.
        if (c.seek) {
            v.position = c.position;
            v.seq = c.seq;
            v.ended = false;
            v.playing = c.playing;
        } else {
            // The main thread may still believe a voice is playing when the mixer has already
            // ended it. A mere volume change sent then must not restart the sound; only a seek
            // clears `ended`.
            v.playing = c.playing && !v.ended;
        }
    }

    void Run(float* out, size_t frames) {
        float m;
        {
            std::lock_guard<std::mutex> g(lock);
            // `working` was emptied by the previous block, so the swap also leaves `pending`
            // empty. Mixing then runs without the lock and never holds up the main thread.
            working.swap(pending);
            m = master;
        }
        for (const auto& c : working) Apply(c);
        working.clear();
        mixer.setMasterVolume(m);
        mixer.Mix(out, frames);
        building.clear();
        for (const auto& v : mixer.Voices()) building.push_back(VoiceReport{v.id, v.position, v.playing, v.ended, v.seq});
        std::lock_guard<std::mutex> g(lock);
        latest.swap(building);
    }
};

AudioDevice::AudioDevice() : impl(std::make_unique<Impl>()) {}
AudioDevice::~AudioDevice() { Close(); }

namespace {

// Whether the kernel knows a sound card ALSA could open.
bool AlsaHasACard() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return false;
    std::string line;
    // A card's line has its id in brackets, as in "0 [PCH ]"; an empty list says "no soundcards"
    // instead.
    while (std::getline(cards, line))
        if (line.find("no soundcards") != std::string::npos) return false;
        else if (line.find('[') != std::string::npos) return true;
    return false;
}

// The real drivers worth trying, in SDL's order of preference.
std::vector<std::string> RealDrivers() {
    std::vector<std::string> out;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "dummy" || name == "disk") continue;
        // ALSA, and sndio which plays through it, need a card; OSS needs its device node.
        if ((name == "alsa" || name == "sndio") && !AlsaHasACard()) continue;
        if (name == "dsp" && !std::ifstream("/dev/dsp")) continue;
        out.push_back(name);
    }
    return out;
}

} // namespace

// Opens the subsystem with one driver (empty: as SDL_AUDIODRIVER says) and a
// device on it; false, with everything closed again, when either fails.
static bool OpenWith(AudioDevice::Impl& impl, const std::string& driver, int rate) {
    // The hint outlives this call, so callers reset it once they have finished trying drivers.
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        FLICK_LOG("Audio: driver " << (driver.empty() ? "(from SDL_AUDIODRIVER)" : driver) << ": " << SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // 512 frames are about 11.6 ms at 44100 Hz, which is also how often commands take effect and
    // reports are renewed.
    want.samples = 512;
    want.callback = &AudioDevice::Impl::Callback;
    want.userdata = &impl;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants something else,
    // so the mixer always writes 44.1 kHz stereo float.
    impl.dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!impl.dev) {
        FLICK_LOG("Audio: no output device on " << SDL_GetCurrentAudioDriver() << ": " << SDL_GetError());
        // SDL runs one audio driver at a time, so this one has to go before the next candidate can
        // be initialised.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    impl.subsystem = true;
    return true;
}

bool AudioDevice::Open(int rate) {
    // An open device stays as it is, even when another rate is asked for.
    if (impl->dev) return true;
    impl->rate = rate;
    // Starts with no voices and full limiter gain; no callback can be running yet, so no lock is
    // needed.
    impl->mixer = AudioMixer(rate);
    impl->silent = false;
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    bool opened = false;
    // A driver named in the environment is the only one tried before the silent fallback.
    if (chosen && *chosen) {
        opened = OpenWith(*impl, "", rate);
    } else {
        for (const std::string& d : RealDrivers())
            if ((opened = OpenWith(*impl, d, rate))) break;
    }
    if (!opened) {
        // Nothing to play on: a silent device keeps the voices running in time.
        FLICK_LOG("Audio: no sound device; playing silently until one appears");
        opened = OpenWith(*impl, "dummy", rate);
        impl->silent = opened;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) return false;
    FLICK_LOG("Audio: playing on " << SDL_GetCurrentAudioDriver());
    // SDL opens devices paused; callbacks begin here.
    SDL_PauseAudioDevice(impl->dev, 0);
    return true;
}

bool AudioDevice::IsSilent() const { return impl->dev && impl->silent; }

bool AudioDevice::TryRealDevice() {
    if (!IsSilent() || std::getenv("SDL_AUDIODRIVER")) return false;
    const std::vector<std::string> drivers = RealDrivers();
    // Checked before anything is closed, so the silent device plays on undisturbed while there is
    // nothing to switch to.
    if (drivers.empty()) return false;
    // The callback stops with the device; the mixer and its voices stay.
    SDL_CloseAudioDevice(impl->dev);
    impl->dev = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl->subsystem = false;
    bool opened = false;
    for (const std::string& d : drivers)
        if ((opened = OpenWith(*impl, d, impl->rate))) break;
    // Back on the dummy driver `silent` is still true, so a later call can try again.
    if (!opened) opened = OpenWith(*impl, "dummy", impl->rate);
    else impl->silent = false;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) return false;
    if (!impl->silent) FLICK_LOG("Audio: a sound device appeared: " << SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(impl->dev, 0);
    return !impl->silent;
}

// The device goes first: once its callback has finished, the mixer and both lists can be cleared
// without the lock. Calling this twice is harmless, as closed parts are skipped.
void AudioDevice::Close() {
    if (impl->dev) {
        SDL_CloseAudioDevice(impl->dev);  // waits for the callback to finish
        impl->dev = 0;
    }
    if (impl->subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl->subsystem = false;
    }
    impl->mixer.Clear();
    impl->pending.clear();
    impl->latest.clear();
}

bool AudioDevice::IsOpen() const { return impl->dev != 0; }
int AudioDevice::outputRate() const { return impl->rate; }

void AudioDevice::setMasterVolume(float v) {
    std::lock_guard<std::mutex> g(impl->lock);
    impl->master = v;
}

void AudioDevice::Exchange(std::vector<VoiceCommand>& commands, std::vector<VoiceReport>& reports) {
    std::lock_guard<std::mutex> g(impl->lock);
    // Commands not yet taken by the callback stay ahead of the new ones, so a later change to a
    // voice wins.
    if (impl->pending.empty())
        impl->pending.swap(commands);
    else
        std::move(commands.begin(), commands.end(), std::back_inserter(impl->pending));
    commands.clear();
    // Copied, not swapped: if no block was mixed since the last exchange, the same reports are
    // delivered again.
    reports = impl->latest;
}

} // namespace engine
