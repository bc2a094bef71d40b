// Vibration: durations by type, and nothing at all when switched off.
#include <gtest/gtest.h>

#include "audio/EasyVibration.h"
#include "support/SoundFixture.h"
#include "audio/SoundManager.h"
#include "platform/audio/Vibrator.h"

namespace {

// Asks for vibrations by type and by plain milliseconds and compares the vibrator's recorded
// requests, in order, with what the sound service's vibration switch lets through.
class Vibration : public audiotest::SoundFixture {};

TEST_F(Vibration, EachTypeAsksForItsDurationInMilliseconds) {
    // A type of no vibration still records a request of 0, so the list holds one entry per call.
    const std::pair<VibrationType, int64_t> cases[] = {
        {VibrationType::None, 0},         {VibrationType::Easy5, 5},        {VibrationType::Norm10, 10},
        {VibrationType::Norm30, 30},      {VibrationType::Norm50, 50},      {VibrationType::Hard100, 100},
        {VibrationType::Hard200, 200},    {VibrationType::VeryHard300, 300}, {VibrationType::VeryHard500, 500}};
    std::vector<int64_t> expected;
    for (auto [type, ms] : cases) {
        EasyVibration::Vibrate(type);
        expected.push_back(ms);
    }
    // The cast picks the overload that takes milliseconds, which passes the number on unchanged.
    EasyVibration::Vibrate(int64_t(20));
    expected.push_back(20);
    EXPECT_EQ(engine::Vibrator::Requests(), expected);
    EXPECT_TRUE(EasyVibration::CanVibrate());
}

TEST_F(Vibration, SwitchedOffSendsNothing) {
    SoundManager::SetVibrationEnabled(false);
    // Both overloads have to obey the switch.
    EasyVibration::Vibrate(VibrationType::Hard200);
    EasyVibration::Vibrate(int64_t(20));
    EXPECT_TRUE(engine::Vibrator::Requests().empty());
    SoundManager::SetVibrationEnabled(true);
    EasyVibration::Vibrate(VibrationType::Norm30);
    // Only the new 30 is there: requests made while switched off are dropped, not sent later.
    EXPECT_EQ(engine::Vibrator::Requests(), std::vector<int64_t>{30});
}

} // namespace
