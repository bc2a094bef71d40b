// Audio sources on the headless null device: parameters, virtual-time
// playback (ends, loops, reverse), pause/stop, the enabled rule, and a clean
// system after a reset.
#include <gtest/gtest.h>

#include "support/SoundFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

using engine::AudioSource;
using engine::GameObject;

namespace {

class AudioSourceTest : public audiotest::SoundFixture {
protected:
    // Each call makes a new game object with its own source and clip, so a test can hold several
    // at once. The clip length in seconds is what the tests measure positions and ends against.
    AudioSource* NewSource(float clipSeconds = 1.f) {
        GameObject* go = GameObject::Create("speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->setClip(std::make_shared<engine::AudioClip>("tone", audiotest::Sine(clipSeconds, 440, 0.5f, 22050), 1, 22050));
        return s;
    }
};

TEST_F(AudioSourceTest, VolumeAndPitchAreClamped) {
    AudioSource* s = NewSource();
    // Volume is held to 0..1, so 1.36 becomes 1 and -0.2 becomes 0. Pitch keeps its sign, since a
    // negative one means reverse, and stops at -3.
    struct Case {
        float set, volume;
    } vols[] = {{0.5f, 0.5f}, {1.36f, 1}, {-0.2f, 0}, {1, 1}};
    for (auto c : vols) {
        s->setVolume(c.set);
        EXPECT_FLOAT_EQ(s->volume(), c.volume) << c.set;
    }
    s->setPitch(-5);
    EXPECT_FLOAT_EQ(s->pitch(), -3);
    s->setPitch(-1);
    EXPECT_FLOAT_EQ(s->pitch(), -1);
}

TEST_F(AudioSourceTest, PlaysInUnscaledVirtualTimeTimesPitchAndEnds) {
    struct Case {
        float pitch;
        double endsAfter;  // seconds of real time
    } cases[] = {{1, 1.0}, {2, 0.5}, {0.5f, 2.0}};
    for (auto c : cases) {
        AudioSource* s = NewSource(1.f);
        s->setPitch(c.pitch);
        // With the time scale at 0 anything driven by scaled time stands still, so the position
        // can only advance if playback uses unscaled time.
        engine::Time::setTimeScale(0);  // sound is not game time
        s->Play();
        StepSeconds(c.endsAfter * 0.5);
        EXPECT_TRUE(s->isPlaying());
        // Position is elapsed time times pitch: at pitch 2 the half-way point comes after 0.25 s
        // and reads 0.5 s into the clip.
        EXPECT_NEAR(s->time(), c.endsAfter * 0.5 * c.pitch, 1e-3) << c.pitch;
        // The two extra frames absorb rounding in the stepped time, so the end has surely been
        // passed when it is checked.
        StepSeconds(c.endsAfter * 0.5 + 2 * kFrame);
        EXPECT_FALSE(s->isPlaying()) << c.pitch;
        EXPECT_FLOAT_EQ(s->time(), 0) << "rewinds at the end";
        engine::Time::setTimeScale(1);
    }
}

TEST_F(AudioSourceTest, NegativePitchPlaysBackwardsFromTheSetTimeOrFromTheEnd) {
    AudioSource* s = NewSource(1.f);
    s->setPitch(-1);
    s->setTime(0.5f);
    s->Play();
    StepSeconds(0.25);
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    // From 0.25 another 0.3 s backwards would reach -0.05, past the start, so the source ends.
    StepSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());

    s->Play();  // time 0 and backwards: starts at the end
    EXPECT_NEAR(s->time(), s->length(), 1e-6);
    StepSeconds(0.1);
    EXPECT_NEAR(s->time(), s->length() - 0.1, 1e-3);
}

// 1.2 s over a 0.5 s clip is two full passes and 0.2 s into the third.
TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
    AudioSource* s = NewSource(0.5f);
    s->setLoop(true);
    s->Play();
    StepSeconds(1.2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 2e-3);
}

TEST_F(AudioSourceTest, PauseHoldsUnPauseContinuesStopRewinds) {
    AudioSource* s = NewSource(2.f);
    s->Play();
    StepSeconds(0.5);
    s->Pause();
    // isPlaying is false for both a paused and a stopped source; what tells them apart is the
    // time, which Pause keeps and Stop sets back to 0.
    EXPECT_FALSE(s->isPlaying());
    StepSeconds(0.5);
    EXPECT_NEAR(s->time(), 0.5, 1e-3);
    s->UnPause();
    StepSeconds(0.25);
    EXPECT_NEAR(s->time(), 0.75, 1e-3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, TimeIsSettableWithinTheClip) {
    AudioSource* s = NewSource(1.f);
    s->setTime(0.4f);
    EXPECT_FLOAT_EQ(s->time(), 0.4f);
    // Out-of-range times are pulled to the nearest end of the clip, 7 to its length and -1 to 0,
    // and this works on a source that is not playing.
    s->setTime(7);
    EXPECT_FLOAT_EQ(s->time(), s->length());
    s->setTime(-1);
    EXPECT_FLOAT_EQ(s->time(), 0);
    s->setTime(0.4f);
    s->Play();
    StepSeconds(0.1);
    EXPECT_NEAR(s->time(), 0.5, 1e-3) << "plays from the set time";
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndDisablingStops) {
    AudioSource* s = NewSource();
    s->setEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->setEnabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // This switches off the game object, not the source, and playback must stop all the same.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ResetLeavesNoSourceBehindAndTheNextOneWorks) {
    NewSource();
    NewSource();
    EXPECT_EQ(engine::AudioSystem::Get().SourceCount(), 2u);
    // The listener volume is shared rather than owned by a source, so it is changed here to prove
    // that the reset puts it back to 1.
    engine::AudioListener::setVolume(0.3f);
    engine::Engine::ResetForTests();
    EXPECT_EQ(engine::AudioSystem::Get().SourceCount(), 0u);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    // The sources made before the reset are gone, so a new one is needed. Playing its 0.2 s clip
    // to the end shows the system still advances playback.
    AudioSource* s = NewSource(0.2f);
    s->Play();
    StepSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheSystem) {
    AudioSource* s = NewSource();
    s->Play();
    GameObject::Destroy(&s->gameObject());
    // Destroy only queues the object; the frame step carries it out. The source pointer must not
    // be used after this.
    Step();
    EXPECT_EQ(engine::AudioSystem::Get().SourceCount(), 0u);
}

} // namespace
