#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"

namespace engine {

struct AudioDevice::Impl {
    SDL_AudioDeviceID dev = 0;
    bool subsystem = false;
    AudioMixer mixer;
    int rate = 44100;

    // Shared with the audio thread, guarded by `lock`.
    std::mutex lock;
    std::vector<VoiceCommand> pending;
    std::vector<VoiceReport> latest;
    float master = 1;

    // Audio-thread only.
    std::vector<VoiceCommand> working;
    std::vector<VoiceReport> building;

    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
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
        if (c.seek) {
            v.position = c.position;
            v.seq = c.seq;
            v.ended = false;
            v.playing = c.playing;
        } else {
            v.playing = c.playing && !v.ended;
        }
    }

    void Run(float* out, size_t frames) {
        float m;
        {
            std::lock_guard<std::mutex> g(lock);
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

bool AudioDevice::Open(int rate) {
    if (impl->dev) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        FLICK_LOG("Audio: no audio subsystem: " << SDL_GetError());
        return false;
    }
    impl->subsystem = true;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Impl::Callback;
    want.userdata = impl.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants something else,
    // so the mixer always writes 44.1 kHz stereo float.
    impl->dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!impl->dev) {
        FLICK_LOG("Audio: cannot open an output device: " << SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl->subsystem = false;
        return false;
    }
    impl->rate = rate;
    impl->mixer = AudioMixer(rate);
    SDL_PauseAudioDevice(impl->dev, 0);
    return true;
}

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
    if (impl->pending.empty())
        impl->pending.swap(commands);
    else
        std::move(commands.begin(), commands.end(), std::back_inserter(impl->pending));
    commands.clear();
    reports = impl->latest;
}

} // namespace engine
