// The interface widgets: pop-in and pop-out, the late fade-in that takes taps
// early, the punch on click, the press-and-release button, the level's push
// button.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/LevelActionButton.h"
#include "ui/ScreenFixture.h"
#include "ui/Widgets.h"

namespace {

using namespace engine;

// Exercises single widgets on a bare canvas, with no level or game flow behind them. Most tests
// build a widget, step one frame so that its components are running, trigger it by a tap or a
// direct call, and then sample scale, alpha and event counts at chosen times. Those times matter:
// each tap costs two frames on top of the waits, and the checks are placed on either side of a
// widget's own delays. The events are counted, not just noted, so that a tween that was cut short
// but still reports its end is caught.
class WidgetTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        canvas = ui::MakeCanvas("Canvas", 0);
    }
    // A button of 300x300 canvas units in the middle of the screen.
    Button* MakeButton(Transform* parent) {
        Image* img = ui::Picture("Button", parent, nullptr, Vec2(0), Vec2(300));
        // Without this the pointer would pass through the picture and the button would get no
        // click.
        img->raycastTarget = true;
        return img->gameObject().AddComponent<Button>();
    }
    GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, DelayShowTakesTapsFromPointSevenSecondsWhileItFadesInLater) {
    GameObject* groupGo = ui::Fill("Late", &canvas->transform());
    DelayShow* late = groupGo->AddComponent<DelayShow>();
    // Longer than the 0.7 s after which taps are accepted, which leaves a stretch where the group
    // is invisible yet clickable.
    late->delayTime = 2.0f;
    Button* b = MakeButton(&groupGo->transform());
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    Step();
    EXPECT_FLOAT_EQ(late->Group()->alpha(), 0.0f);
    late->Show();
    Seconds(0.6);
    EXPECT_FALSE(late->Group()->blocksRaycasts());
    TapWidget(b);
    EXPECT_EQ(clicks, 0) << "not before 0.7 s";
    Seconds(0.2);
    EXPECT_TRUE(late->Group()->blocksRaycasts());
    TapWidget(b);
    EXPECT_EQ(clicks, 1) << "from 0.7 s, though still invisible";
    EXPECT_LT(late->Group()->alpha(), 0.01f);
    // Of the 2 s delay, 0.8 s has been waited already and the two taps used four frames; the 0.04
    // s taken off allows for those, so the check falls close to the start of the fade.
    Seconds(2.0 - 0.8 - 0.04);
    EXPECT_LT(late->Group()->alpha(), 0.05f) << "the fade starts at 2 s";
    Seconds(0.5);
    // Half a second into the fade the alpha is mid-way, and 0.6 s later it is full, so the fade
    // lasts about one second.
    EXPECT_GT(late->Group()->alpha(), 0.3f);
    EXPECT_LT(late->Group()->alpha(), 0.8f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(late->Group()->alpha(), 1.0f);
}

TEST_F(WidgetTest, DelayShowHiddenBeforeItsTimerNeverTakesTaps) {
    GameObject* groupGo = ui::Fill("Late", &canvas->transform());
    DelayShow* late = groupGo->AddComponent<DelayShow>();
    late->delayTime = 2.0f;
    Step();
    late->Show();
    Seconds(0.3);
    late->Hide();
    // Brings the time since Show to 1.8 s, well past the 0.7 s mark, so a timer that survived Hide
    // would have turned raycasts on.
    Seconds(1.5);
    EXPECT_FALSE(late->Group()->blocksRaycasts());
    EXPECT_FLOAT_EQ(late->Group()->alpha(), 0.0f);
}

TEST_F(WidgetTest, TwoPunchesWithinATenthOfASecondCompleteOnce) {
    Button* b = MakeButton(&canvas->transform());
    ButtonPunch* punch = b->gameObject().AddComponent<ButtonPunch>();
    punch->PunchPower = 0.2f;
    int completes = 0;
    punch->OnComplete.Add([&] { ++completes; });
    Step();
    TapWidget(b);
    EXPECT_TRUE(punch->IsPlayed);
    Seconds(0.04);
    TapWidget(b);
    // Only 0.05 s after the second click, but 0.09 s plus that tap's two frames after the first,
    // when an uninterrupted first punch would be about done.
    Seconds(0.05);
    EXPECT_EQ(completes, 0) << "the first punch was cut short by the second";
    Seconds(0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(punch->IsPlayed);
    // The second punch began while the button was still scaled, so it must not take that scale as
    // the size to return to.
    EXPECT_NEAR(b->transform().localScale().x, 1.0f, 1e-4f) << "back to its own size";
    // Leaves time for a late completion from the first punch, which must not come.
    Seconds(0.5);
    EXPECT_EQ(completes, 1);
}

TEST_F(WidgetTest, ButtonShowShownRightAfterHideGrowsBackFromWhereItWas) {
    Button* b = MakeButton(&canvas->transform());
    ButtonShow* show = b->gameObject().AddComponent<ButtonShow>();
    int shown = 0, hidden = 0;
    show->onShowEnd.Add([&] { ++shown; });
    show->onHideEnd.Add([&] { ++hidden; });
    Step();
    show->Hide();
    // The button stops taking clicks as soon as Hide is called, not when the pop-out ends; Show
    // enables it again just as early.
    EXPECT_FALSE(b->enabled());
    Seconds(0.1);
    const float mid = b->transform().localScale().x;
    EXPECT_LT(mid, 0.8f);
    show->Show();
    EXPECT_TRUE(b->enabled());
    Step();
    EXPECT_TRUE(b->gameObject().activeSelf());
    // Restarting the growth from zero would make the button jump, so the scale may not fall below
    // where the pop-out left it.
    EXPECT_GE(b->transform().localScale().x, mid - 1e-4f) << "from its current scale";
    float largest = 0;
    for (int i = 0; i < int(0.5 / kFrame); ++i) {
        Step();
        largest = std::max(largest, b->transform().localScale().x);
    }
    // The pop-in overshoots to growScale and then settles at 1, so the peak is collected frame by
    // frame.
    EXPECT_NEAR(largest, ButtonShow::growScale, 0.02f);
    EXPECT_NEAR(b->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0) << "the pop-out was killed";
    EXPECT_TRUE(b->gameObject().activeSelf());

    // This time the pop-out runs undisturbed: it reports its end once and switches the object off,
    // which the interrupted one must not do.
    show->Hide();
    Seconds(0.3);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(WidgetTest, SuperButtonFiresOnPressAndStillClicksOnRelease) {
    // Built by hand because MakeButton would attach a plain Button.
    Image* img = ui::Picture("Super", &canvas->transform(), nullptr, Vec2(0), Vec2(300));
    img->raycastTarget = true;
    SuperButton* b = img->gameObject().AddComponent<SuperButton>();
    int pressed = 0, clicked = 0;
    b->OnPressed.Add([&] { ++pressed; });
    b->onClick.Add([&] { ++clicked; });
    Step();
    // Press and release are sent separately, not through TapWidget, so the state between them can
    // be checked.
    ScriptedInput::Press(ui::ScreenCentre(b));
    Step();
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(b->buttonPressed);
    EXPECT_EQ(clicked, 0);
    ScriptedInput::Release(ui::ScreenCentre(b));
    Step();
    EXPECT_FALSE(b->buttonPressed);
    EXPECT_EQ(clicked, 1);
}

TEST_F(WidgetTest, LevelActionButtonActsOnceAfterItsDelay) {
    GameObject* go = GameObject::Create("Push");
    LevelActionButton* push = go->AddComponent<LevelActionButton>();
    push->actionDelay = 0.5f;
    int actions = 0;
    push->action.Add([&] { ++actions; });
    push->Activate();
    Seconds(0.2);
    // A second activation during the delay must neither queue another action nor restart the wait.
    // The check at 0.6 s shows both: a restarted 0.5 s delay would not end until 0.7 s.
    push->Activate();
    EXPECT_EQ(actions, 0);
    Seconds(0.4);
    EXPECT_EQ(actions, 1);
    Seconds(1.0);
    EXPECT_EQ(actions, 1);
    // The flag stays set after the action has run.
    EXPECT_TRUE(push->activated);
}

} // namespace
