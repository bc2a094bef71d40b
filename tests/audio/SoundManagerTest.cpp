// The sound service: first-run settings, loading and saving, the setters'
// clamping, and PlaySound's rules (cool-down, volume factor, start position,
// reverse, single mode, sound off, unknown names, scheduled destruction),
// the volume keys and the music track.
#include <gtest/gtest.h>

#include "support/SoundFixture.h"
#include "audio/SoundManager.h"
#include "diag/DebugControls.h"
#include "flow/ApplicationLoader.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/Time.h"
#include "save/SaveLoadDataManager.h"

using engine::AudioSource;

namespace {

// Plays named clips through the static sound service and checks the audio sources it creates, the
// settings it keeps and the record it stores. The fixture registers four clips of known length,
// and tests step game time past those lengths to see when sources start, stop and vanish. The
// sources are components of one sound object, so counting components counts effects. Several tests
// call the service without initialising it first and so rely on it setting itself up on first use.
// A last test, on a plain engine fixture, loads the generated sound files instead.
class SoundManagerTest : public audiotest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // The lengths in seconds set the timings below: "Hit" lasts 0.5 s, so an ordinary effect
        // of it goes 0.6 s after the call.
        AddSound("GlassBroke", 0.3f);
        AddSound("Hit", 0.5f);
        AddSound("Long", 2.0f);
        AddSound("Theme", 1.0f);
    }
    // Reads the record back from the store, not the live settings, so a test can tell a changed
    // value from a saved one.
    static SoundSettings Stored() { return Save::SaveLoadDataManager::Load<SoundSettings>(SoundSettings::SaveKey); }
    static size_t SourcesOnSoundObject() {
        // The count is zero until the sound object exists. EffectSources subtracts two from this
        // unsigned number, so it may be used only once the music and silent sources are there.
        engine::GameObject* go = SoundManager::PlayGameObject();
        return go ? go->GetComponents<AudioSource>().size() : 0;
    }
    // Sources of effects: everything but the music and the silent source.
    static size_t EffectSources() { return SourcesOnSoundObject() - 2; }
};

TEST_F(SoundManagerTest, FirstRunSavesEverythingOnAtVolumeOne) {
    // The store must start empty, or the checks below would test loading instead of the first-run
    // defaults.
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("SoundSettingsSave"));
    SoundManager::Initialization();
    const SoundSettings expected{true, 1, 1, true, true, true};
    EXPECT_EQ(SoundManager::Settings(), expected);
    EXPECT_TRUE(engine::Prefs::Instance().HasKey("SoundSettingsSave"));
    EXPECT_EQ(Stored(), expected);
    EXPECT_TRUE(SoundManager::MusicAudioSource()->enabled());
    EXPECT_EQ(SoundManager::PlayGameObject()->name(), "AudioSource");
    EXPECT_FALSE(SoundManager::EmptyAudioSource()->enabled());
    EXPECT_FLOAT_EQ(SoundManager::EmptyAudioSource()->volume(), 0);
    EXPECT_EQ(SoundManager::ClipCount(), 4u);
}

TEST_F(SoundManagerTest, ASavedRecordIsLoadedAsItIsAndNotRewritten) {
    // The two volumes differ and the switches are mixed, so a swapped field would show. The music
    // source must take up 0.6 and be disabled at once, before any track is played.
    const SoundSettings saved{true, 0.3f, 0.6f, false, false, true};
    Save::SaveLoadDataManager::Save(SoundSettings::SaveKey, saved);
    // The raw stored text is compared at the end, so any change made while loading would show,
    // even in a value this test does not read.
    const std::string before = engine::Prefs::Instance().Get("SoundSettingsSave");
    SoundManager::Initialization();
    EXPECT_EQ(SoundManager::Settings(), saved);
    EXPECT_FALSE(SoundManager::MusicAudioSource()->enabled());
    EXPECT_FLOAT_EQ(SoundManager::MusicAudioSource()->volume(), 0.6f);
    EXPECT_EQ(engine::Prefs::Instance().Get("SoundSettingsSave"), before);
}

TEST_F(SoundManagerTest, SettersClampAndOnlyTheSaveEventWrites) {
    SoundManager::Initialization();
    struct Case {
        float set, stored;
    } cases[] = {{1.4f, 1}, {-0.2f, 0}, {0.45f, 0.45f}};
    // Values outside 0 to 1 are pulled to the nearer end: 1.4 becomes 1 and -0.2 becomes 0. The
    // last case leaves 0.45 in both volumes for the save check below.
    for (auto c : cases) {
        SoundManager::SetSoundVolume(c.set);
        SoundManager::SetMusicVolume(c.set);
        EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), c.stored) << c.set;
    }
    SoundManager::SetVibrationEnabled(false);
    SoundManager::SetMusicEnabled(false);
    EXPECT_FALSE(SoundManager::MusicAudioSource()->enabled());
    // The live volume is 0.45 by now, while the store still holds the first run's 1.
    EXPECT_FLOAT_EQ(Stored().soundVolume, 1) << "setters do not write";
    EXPECT_TRUE(Stored().vibrationEnabled);

    ApplicationLoader::CallSaveEvent();
    const SoundSettings expected{true, 0.45f, 0.45f, true, false, false};
    EXPECT_EQ(Stored(), expected);
}

TEST_F(SoundManagerTest, VolumeIsTheFactorTimesOnePointSevenTimesSoundVolumeLimitedToOne) {
    SoundManager::Initialization();
    struct Case {
        float factor, soundVolume, expected;
    } cases[] = {{0.8f, 1, 1}, {0.2f, 1, 0.34f}, {0.5f, 0.5f, 0.425f}, {1, 0, 0}};
    // The volume is factor × 1.7 × sound volume, cut at 1: 0.8 × 1.7 = 1.36 gives 1, and 0.5 × 1.7
    // × 0.5 gives 0.425. No cool-down is passed, so "Hit" can play again in every round.
    for (auto c : cases) {
        SoundManager::SetSoundVolume(c.soundVolume);
        AudioSource* s = SoundManager::PlaySound("Hit", false, false, 1, false, c.factor);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->volume(), c.expected, 1e-6) << c.factor << " × " << c.soundVolume;
    }
}

TEST_F(SoundManagerTest, CoolingDownGivesTheSilentSourceAndDropsTheSound) {
    // The last three arguments are the volume factor 0.06, the delay 0 and the cool-down 0.1 s,
    // which starts with this call.
    AudioSource* first = SoundManager::PlaySound("GlassBroke", false, false, 1, false, 0.06f, 0, 0.1f);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPlaying());
    const size_t effects = EffectSources();
    AudioSource* second = SoundManager::PlaySound("GlassBroke", false, false, 1, false, 0.06f, 0, 0.1f);
    // A sound that is cooling down returns the shared silent source, not null, so a caller can go
    // on using the result.
    EXPECT_EQ(second, SoundManager::EmptyAudioSource());
    EXPECT_FALSE(second->enabled());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(EffectSources(), effects) << "dropped, not queued";
    EXPECT_NE(SoundManager::PlaySound("Hit", false, false, 1, false, 1, 0, 0.1f), SoundManager::EmptyAudioSource())
        << "cool-downs are per name";

    // With the time scale at 0, half a second of frames passes without using up any of the 0.1 s
    // cool-down.
    engine::Time::setTimeScale(0);
    StepSeconds(0.5);
    EXPECT_TRUE(SoundManager::IsCoolingDown("GlassBroke")) << "the cool-down runs on game time";
    engine::Time::setTimeScale(1);
    // 0.12 s of running game time is just past the 0.1 s cool-down.
    StepSeconds(0.12);
    EXPECT_FALSE(SoundManager::IsCoolingDown("GlassBroke"));
    AudioSource* third = SoundManager::PlaySound("GlassBroke", false, false, 1, false, 0.06f, 0, 0.1f);
    EXPECT_NE(third, SoundManager::EmptyAudioSource());
    EXPECT_TRUE(third->isPlaying());
}

TEST_F(SoundManagerTest, StartPositionAndReverseSetTheStartTime) {
    SoundManager::Initialization();
    struct Case {
        float startPosition;
        bool reverse;
        float pitch, time;  // for the 2 s clip "Long"
    } cases[] = {
        {1, false, 1, 0},       {0.5f, false, 1, 0.5f},  {0, false, 1, 0.9f},  {1.5f, false, 1, 0},
        {1, true, -1, 1.99f},   {0.5f, true, -1, 0.99f}, {0, true, -1, 0.19f},
    };
    // The rows fit a start position p held between 0.1 and 1. Forward play starts at 1 - p
    // seconds, so 0 gives 0.9. Reverse starts at p × 2 s - 0.01, so 0.5 gives 0.99 and 0 gives
    // 0.19. Reverse runs at pitch -1 and needs a start away from 0, or there would be nothing left
    // to play.
    for (auto c : cases) {
        AudioSource* s = SoundManager::PlaySound("Long", false, c.reverse, c.startPosition);
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->pitch(), c.pitch) << c.startPosition << (c.reverse ? " reverse" : "");
        EXPECT_NEAR(s->time(), c.time, 1e-4) << c.startPosition << (c.reverse ? " reverse" : "");
        EXPECT_TRUE(s->isPlaying());
    }
}

TEST_F(SoundManagerTest, SingleModePlaysOneAtATimeUntilTheClipEnds) {
    AudioSource* first = SoundManager::PlaySound("Hit", false, false, 1, true);
    ASSERT_TRUE(first);
    // The reference can be asked whether the source still lives; the raw pointer must not be used
    // once the source is destroyed.
    engine::Ref<AudioSource> firstRef(first);
    EXPECT_TRUE(SoundManager::IsRegistered("Hit"));
    // A held-back single-mode call gives null, unlike a cooling-down one, so callers of this mode
    // have to check the result.
    EXPECT_EQ(SoundManager::PlaySound("Hit", false, false, 1, true), nullptr);
    EXPECT_NE(SoundManager::PlaySound("Hit"), nullptr) << "only single-mode calls are held back";
    // 0.55 s is past the 0.5 s clip but short of the 0.6 s an ordinary effect is kept, so a
    // single-mode source must go at the end of its clip.
    StepSeconds(0.55);
    EXPECT_FALSE(SoundManager::IsRegistered("Hit"));
    EXPECT_FALSE(firstRef.Alive()) << "destroyed when its clip ended";
    EXPECT_NE(SoundManager::PlaySound("Hit", false, false, 1, true), nullptr);
}

TEST_F(SoundManagerTest, LoopingSoundsStayUntilStopped) {
    AudioSource* loop = SoundManager::PlaySound("Hit", true);
    ASSERT_TRUE(loop);
    engine::Ref<AudioSource> ref(loop);
    // Two seconds is four times the clip's length, well past the moment a sound that does not loop
    // would be destroyed.
    StepSeconds(2);
    ASSERT_TRUE(ref.Alive());
    EXPECT_TRUE(loop->isPlaying());
    SoundManager::StopSound("Hit");
    // The source is checked a frame after the stop, which gives its destruction time to take
    // effect.
    Step();
    EXPECT_FALSE(ref.Alive());
    EXPECT_FALSE(SoundManager::IsRegistered("Hit"));
}

TEST_F(SoundManagerTest, SoundOffStillGivesADisabledSourceThatIsDestroyedOnSchedule) {
    SoundManager::SetSoundEnabled(false);
    AudioSource* s = SoundManager::PlaySound("Hit", false, false, 1, false, 0.4f);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->enabled());
    EXPECT_FALSE(s->isPlaying());
    engine::Ref<AudioSource> ref(s);
    // The source is due to go at 0.5 + 0.1 = 0.6 s although it never plays, so it is there at 0.55
    // s and gone at 0.65 s.
    StepSeconds(0.55);
    EXPECT_TRUE(ref.Alive()) << "kept for clip length + 0.1 s";
    StepSeconds(0.1);
    EXPECT_FALSE(ref.Alive());
}

TEST_F(SoundManagerTest, EffectSourcesGoAfterLengthPlusDelayPlusATenth) {
    AudioSource* s = SoundManager::PlaySound("Hit", false, false, 1, false, 1, 0.5f);
    ASSERT_TRUE(s);
    engine::Ref<AudioSource> ref(s);
    EXPECT_FALSE(s->isPlaying()) << "waits for its delay";
    // With a 0.5 s delay the source is due to go at 0.5 + 0.5 + 0.1 = 1.1 s. The checks fall at
    // 0.51 s (playing), 1.06 s (still there) and 1.16 s (gone).
    StepSeconds(0.51);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.55);
    EXPECT_TRUE(ref.Alive());
    StepSeconds(0.1);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(EffectSources(), 0u);
}

TEST_F(SoundManagerTest, UnknownOrEmptyNamesGiveNothing) {
    // Logging has to be on for the message to be captured. Both switches are static, so they are
    // turned off again below.
    engine::Log::SetEnabled(true);
    engine::Log::SetCapture(true);
    EXPECT_EQ(SoundManager::PlaySound("Nope"), nullptr);
    EXPECT_EQ(SoundManager::PlaySound(""), nullptr);
    EXPECT_NE(engine::Log::Captured().find(" No sound : Nope"), std::string::npos) << engine::Log::Captured();
    engine::Log::SetCapture(false);
    engine::Log::SetEnabled(false);
    EXPECT_EQ(EffectSources(), 0u);
}

TEST_F(SoundManagerTest, VolumeKeysStepByAFifthAndShiftMeansMusic) {
    SoundManager::SetSoundVolume(0.5f);
    SoundManager::SetMusicVolume(0.5f);
    SoundManager::OnVolumeKey(+1);
    EXPECT_NEAR(SoundManager::SoundVolume(), 0.7f, 1e-6);
    SoundManager::OnVolumeKey(-1, true);
    EXPECT_NEAR(SoundManager::MusicVolume(), 0.3f, 1e-6);
    EXPECT_NEAR(SoundManager::SoundVolume(), 0.7f, 1e-6);
    // Five steps of 0.2 from 0.7 would reach 1.7, so the key must stop at 1; the music, from 0.3
    // down, must stop at 0.
    for (int i = 0; i < 5; ++i) SoundManager::OnVolumeKey(+1);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 1);
    for (int i = 0; i < 5; ++i) SoundManager::OnVolumeKey(-1, true);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0);
}

// The keypad keys reach the volume through the service's per-frame step,
// once per key press; left Shift held turns them to the music volume.
TEST_F(SoundManagerTest, KeypadKeysChangeTheVolumesInTheFrameStep) {
    // Scripted keys reach the service only when the input system runs as part of the frame.
    engine::Engine::AddSystem(&engine::InputSystem::Instance());
    DebugControls::SetEnabled(true);  // a developer's keyboard
    SoundManager::Initialization();
    SoundManager::SetSoundVolume(0.4f);
    SoundManager::SetMusicVolume(0.4f);
    struct Case {
        engine::KeyCode key;
        bool shift;
        float sound, music;
    };
    const Case cases[] = {
        {engine::KeyCode::KeypadPlus, false, 0.6f, 0.4f},
        {engine::KeyCode::KeypadMinus, false, 0.4f, 0.4f},
        {engine::KeyCode::KeypadPlus, true, 0.4f, 0.6f},
        {engine::KeyCode::KeypadMinus, true, 0.4f, 0.4f},
        {engine::KeyCode::Plus, false, 0.4f, 0.4f},  // only the keypad's keys
    };
    // The volumes carry over from row to row, so each expected pair builds on the one before: the
    // sound goes 0.4, 0.6, 0.4, then the music does the same.
    for (const Case& c : cases) {
        // Shift goes down before the keypad key and comes up after it, so it is held in the frame
        // that sees the press.
        if (c.shift) engine::ScriptedInput::Key(engine::KeyCode::LeftShift, true);
        engine::ScriptedInput::Key(c.key, true);
        Step(3);  // held down over several frames: one step
        engine::ScriptedInput::Key(c.key, false);
        if (c.shift) engine::ScriptedInput::Key(engine::KeyCode::LeftShift, false);
        // A frame with the key up is needed, or the next press of a key would not count as new.
        Step();
        EXPECT_NEAR(SoundManager::SoundVolume(), c.sound, 1e-5) << int(c.key) << " shift " << c.shift;
        EXPECT_NEAR(SoundManager::MusicVolume(), c.music, 1e-5) << int(c.key) << " shift " << c.shift;
    }
    // Without the debug controls (a player's stray key) nothing changes.
    DebugControls::SetEnabled(false);
    engine::ScriptedInput::Key(engine::KeyCode::KeypadPlus, true);
    Step();
    engine::ScriptedInput::Key(engine::KeyCode::KeypadPlus, false);
    Step();
    EXPECT_NEAR(SoundManager::SoundVolume(), 0.4f, 1e-5);
}

TEST_F(SoundManagerTest, MusicEndsOnceAndSmoothStopGlidesDown) {
    std::vector<std::string> ended;
    SoundManager::Initialization();
    SoundManager::OnEndMusic.Add([&](const std::string& n) { ended.push_back(n); });
    SoundManager::SetMusicVolume(0.5f);
    // Music volume is the setting times the track's factor, 0.5 × 0.8 = 0.4, without the 1.7 used
    // for effects.
    SoundManager::PlayMusic("Theme", false, 0.8f);
    AudioSource* music = SoundManager::MusicAudioSource();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->volume(), 0.4f, 1e-6);
    StepSeconds(1.1);
    EXPECT_EQ(ended, std::vector<std::string>{"Theme"});
    StepSeconds(0.5);
    EXPECT_EQ(ended.size(), 1u) << "raised once per track";

    // This track loops and so never ends by itself; the second entry in the list must come from
    // the smooth stop.
    SoundManager::PlayMusic("Theme", true, 1);
    StepSeconds(0.1);
    SoundManager::StopMusic(true);
    // The glide starts at 0.5. After 0.3 s it must be below 0.35 and still playing, and by 0.75 s
    // the source must have stopped.
    StepSeconds(0.3);
    EXPECT_LT(music->volume(), 0.35f) << "gliding towards 0";
    EXPECT_TRUE(music->isPlaying());
    StepSeconds(0.45);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(ended.size(), 2u);
}

} // namespace

namespace {

// The generated resource folder holds every effect the game plays by a fixed
// name, in a form the service can load.
class GeneratedSounds : public testing_support::EngineFixture {};

TEST_F(GeneratedSounds, EveryFixedSoundNameLoadsAndPlays) {
    engine::App::SetResourceDir(FLICK_RESOURCE_DIR);
    // One known file tells whether the folder was generated at all; once it is there, any other
    // missing name fails the test.
    if (!std::filesystem::exists(std::filesystem::path(FLICK_RESOURCE_DIR) / "Sounds" / "Hit.wav"))
        GTEST_SKIP() << "the build has not generated the sounds";
    const char* names[] = {"ButtonClick", "ProgressBar", "PressButton", "Hit2",        "MissHit",
                           "Kus",         "Hit",         "ElectricShock2", "PowerDown", "Fan",
                           "Explosion3",  "GlassBroke",  "MinusDoor2",  "Elevator",    "ThrowHit",
                           "HexPoof",     "StaffCast",   "SuperFlick2", "Boss1Attack", "ThrowLaugh"};
    for (const char* n : names) {
        auto clip = SoundManager::GetAudioClip(n);
        ASSERT_TRUE(clip) << n;
        EXPECT_GT(clip->length(), 0.f) << n;
        AudioSource* s = SoundManager::PlaySound(n, false, false, 1, false, 0.2f);
        ASSERT_TRUE(s) << n;
        EXPECT_TRUE(s->isPlaying()) << n;
    }
    // The resource folder is application-wide, so it is cleared for the tests that follow.
    engine::App::SetResourceDir({});
}

} // namespace
