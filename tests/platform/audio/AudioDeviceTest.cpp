// The real device path: sources played through an SDL device (the "dummy"
// driver, which runs the callback on its own thread without hardware) end
// and report their position back as the mixer advances. Waits are generous
// and only bound how long the test may take.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/SoundFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"

namespace {

class AudioDeviceTest : public audiotest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::App::SetHeadless(false);
    }
    void TearDown() override {
        engine::App::SetHeadless(true);
        SoundFixture::TearDown();
    }
    // Runs real-time frames until pred holds or `seconds` passed.
    template <class P>
    bool RealFramesUntil(P pred, double seconds) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto now = std::chrono::steady_clock::now();
            engine::Engine::Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            if (pred()) return true;
        }
        return pred();
    }
};

TEST_F(AudioDeviceTest, SourcesPlayThroughTheDeviceAndEnd) {
    engine::GameObject* go = engine::GameObject::Create("speaker");
    auto* forward = go->AddComponent<engine::AudioSource>();
    if (!engine::AudioSystem::Get().HasDevice()) GTEST_SKIP() << "no SDL audio device, not even the dummy one";
    auto* backward = go->AddComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>("tone", audiotest::Sine(0.3f, 440, 0.5f, 22050), 1, 22050);
    forward->setClip(clip);
    backward->setClip(clip);
    backward->setPitch(-1);
    forward->Play();
    backward->Play();
    float seenForward = 0;
    EXPECT_TRUE(RealFramesUntil([&] {
        seenForward = std::max(seenForward, forward->time());
        return !forward->isPlaying() && !backward->isPlaying();
    }, 10));
    EXPECT_GT(seenForward, 0.f) << "the position came back from the mixer";
    EXPECT_FLOAT_EQ(forward->time(), 0) << "rewound at the end";

    // A looping source keeps going; stopping it is heard by the mixer too.
    forward->setLoop(true);
    forward->Play();
    EXPECT_FALSE(RealFramesUntil([&] { return !forward->isPlaying(); }, 0.8));
    forward->Stop();
    RealFramesUntil([] { return false; }, 0.1);
    EXPECT_FALSE(forward->isPlaying());
    EXPECT_FLOAT_EQ(forward->time(), 0);
}

} // namespace
