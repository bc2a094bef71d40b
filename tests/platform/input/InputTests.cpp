// Input state through the scripted device: frame-exact down/held/up, the
// mouse as touch 0, real touches with finger ids and phases, keys.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace engine::test {

// Adds the input system to the engine fixture and samples pointer state frame by frame, while
// ScriptedInput stands in for a device.
class InputFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // Registered ahead of the base set-up, so the system is already known to the engine when
        // that runs.
        Engine::AddSystem(&InputSystem::Instance());
        EngineFixture::SetUp();
    }
    // Runs frames and records a sample of the pointer state after each.
    struct Sample {
        // Down and up are true just for the frame of the change; held spans the frames between,
        // including the press frame but not the release frame.
        bool down, held, up;
        int touches;
        TouchPhase phase;
        Vec2 pos;
    };
    // Entry 0 holds the state after the first frame, so frame n is found at index n - 1. Canceled
    // fills in for the phase when there is no touch to read.
    std::vector<Sample> Run(int frames) {
        std::vector<Sample> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            Sample s{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                     Input::touchCount(), Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled,
                     Input::mousePosition()};
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(InputFixture, ScriptedPressMoveReleaseAtFrames) {
    // The last argument is the frame in which the event takes effect, counted from 1: this press
    // shows up in s[1].
    ScriptedInput::Press(Vec2(100, 200), 2);
    ScriptedInput::Move(Vec2(110, 230), 4);
    ScriptedInput::Release(Vec2(110, 230), 6);
    const auto s = Run(7);
    using P = TouchPhase;
    // frame:          1      2      3       4      5          6      7
    const bool down[] = {false, true, false, false, false, false, false};
    const bool held[] = {false, true, true, true, true, false, false};
    const bool up[] = {false, false, false, false, false, true, false};
    // In the release frame the touch is still listed, as Ended, although the button no longer
    // counts as held; it disappears one frame later.
    const int touches[] = {0, 1, 1, 1, 1, 1, 0};
    const P phases[] = {P::Canceled, P::Began, P::Stationary, P::Moved, P::Stationary, P::Ended, P::Canceled};
    for (int f = 0; f < 7; ++f) {
        EXPECT_EQ(s[f].down, down[f]) << "frame " << f + 1;
        EXPECT_EQ(s[f].held, held[f]) << "frame " << f + 1;
        EXPECT_EQ(s[f].up, up[f]) << "frame " << f + 1;
        EXPECT_EQ(s[f].touches, touches[f]) << "frame " << f + 1;
        // Without a touch the phase is just the filler from Run, so it is not compared.
        if (touches[f]) {
            EXPECT_EQ(s[f].phase, phases[f]) << "frame " << f + 1;
        }
    }
    EXPECT_EQ(s[1].pos, Vec2(100, 200));
    EXPECT_EQ(s[3].pos, Vec2(110, 230));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputFixture, PressAndReleaseInOneFrameShowAsTwoFrames) {
    // Both events are due in the first frame. The release is put off to the second, since
    // otherwise a quick click could pass without down or held ever being seen.
    ScriptedInput::Press(Vec2(5, 5));
    ScriptedInput::Release(Vec2(5, 5));
    const auto s = Run(3);
    EXPECT_TRUE(s[0].down && s[0].held && !s[0].up);
    EXPECT_TRUE(!s[1].down && !s[1].held && s[1].up);
    EXPECT_EQ(s[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(s[2].up);
}

TEST_F(InputFixture, RealTouchesHaveIdsAndPhasesAndHideTheMouseTouch) {
    ScriptedInput::Press(Vec2(1, 1));  // mouse held...
    // The third argument is a finger id, which makes this a real touch; leaving it out, as above,
    // drives the mouse.
    ScriptedInput::Press(Vec2(10, 10), 2, 0);
    ScriptedInput::Press(Vec2(50, 50), 2, 1);
    ScriptedInput::Move(Vec2(60, 50), 3, 1);
    ScriptedInput::Release(Vec2(10, 10), 4, 0);
    ScriptedInput::Release(Vec2(60, 50), 5, 1);
    Engine::Frame(1.0 / 120);
    ASSERT_EQ(Input::touchCount(), 1);  // only the mouse stand-in
    EXPECT_FALSE(Input::touchesAreReal());
    Engine::Frame(1.0 / 120);
    // Two and not three: the held mouse stops being reported as a touch while real fingers are
    // present.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::touchesAreReal());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Engine::Frame(1.0 / 120);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Movement since the previous frame: (60, 50) - (50, 50) = (10, 0).
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(10, 0));
    Engine::Frame(1.0 / 120);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Engine::Frame(1.0 / 120);
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a position in the list, not a finger id. Finger 0 is gone, so finger 1 has
    // moved up to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Engine::Frame(1.0 / 120);
    EXPECT_EQ(Input::touchCount(), 1);  // back to the held mouse
    EXPECT_FALSE(Input::touchesAreReal());
}

TEST_F(InputFixture, KeysDownHeldUp) {
    ScriptedInput::Key(KeyCode::LeftShift, true, 1);
    // A tap covers two frames: N goes down in frame 2 and comes up in frame 3, as the second and
    // third rows show.
    ScriptedInput::Tap(KeyCode::N, 2);
    ScriptedInput::Key(KeyCode::LeftShift, false, 4);
    // One row per frame, with the Shift key's down, held and up followed by the same three for N.
    struct Expect {
        bool shiftDown, shift, shiftUp, nDown, n, nUp;
    } expect[] = {
        {true, true, false, false, false, false},
        {false, true, false, true, true, false},
        {false, true, false, false, false, true},
        {false, false, true, false, false, false},
    };
    for (int f = 0; f < 4; ++f) {
        Engine::Frame(1.0 / 120);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::LeftShift), expect[f].shiftDown) << f;
        EXPECT_EQ(Input::GetKey(KeyCode::LeftShift), expect[f].shift) << f;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::LeftShift), expect[f].shiftUp) << f;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::N), expect[f].nDown) << f;
        EXPECT_EQ(Input::GetKey(KeyCode::N), expect[f].n) << f;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::N), expect[f].nUp) << f;
    }
    EXPECT_EQ(KeyForChar('q'), KeyCode::Q);
    EXPECT_EQ(KeyForChar('7'), KeyCode::Alpha7);
    EXPECT_EQ(KeyForChar('#'), KeyCode::None);
    // Characters without a key map to None, so None must never read as held.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputFixture, ResetLeavesNothingHeld) {
    ScriptedInput::Press(Vec2(3, 3));
    ScriptedInput::Key(KeyCode::Space, true);
    // Scheduled for frame 50, so it is still waiting when the reset comes; the reset must drop
    // queued events as well as held state.
    ScriptedInput::Release(Vec2(3, 3), 50);
    Engine::Frame(1.0 / 120);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Engine::ResetForTests();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(ScriptedInput::Pending(), 0u);
    // One more frame shows that nothing left behind brings the press back.
    Engine::Frame(1.0 / 120);
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace engine::test
