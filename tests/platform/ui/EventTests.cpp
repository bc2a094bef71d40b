// Pointer events: click on release over the pressed button, pointer down/up,
// interactable and canvas groups, pointer-over-interface, input switched off.
#include "UiFixture.h"

namespace engine::test {

using Events = UiFixture;

// Screen pixel of a canvas-unit offset from the centre (scale 0.5).
static Vec2 Px(Vec2 canvasUnits) { return Vec2(270, 480) + canvasUnits * 0.5f; }

// One row of the click table. The path must not be empty, as both its first and last points are
// read, and the release comes one frame after the last move.
struct ClickCase {
    const char* what;
    std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
    bool clicked;
};

// Each row gets two fresh buttons: A spans -100 to 100 units on both axes and B spans 300 to 500
// across, so {400, 0} is the middle of B and {0, 600} hits neither. Only the first and last points
// decide a click; leaving A in between does not cancel it.
TEST_F(Events, ClickFiresOnReleaseOverTheButtonItWasPressedOn) {
    // Button A at the centre (200 units square), button B to its right.
    const ClickCase cases[] = {
        {"press and release on A", {Px({0, 0}), Px({0, 0})}, true},
        {"small drag within A", {Px({-50, 0}), Px({30, 40}), Px({60, -60})}, true},
        {"pressed elsewhere, released on A", {Px({0, 600}), Px({0, 0})}, false},
        {"pressed on A, dragged off and released off", {Px({0, 0}), Px({0, 400}), Px({0, 600})}, false},
        {"pressed on A, released on B", {Px({0, 0}), Px({400, 0})}, false},
        {"dragged off and back onto A", {Px({0, 0}), Px({0, 600}), Px({10, 10})}, true},
    };
    for (const ClickCase& c : cases) {
        Button* a = MakeButton("A", Vec2(0), 200);
        Button* b = MakeButton("B", Vec2(400, 0), 200);
        int clicksA = 0, clicksB = 0, downs = 0, ups = 0;
        a->onClick.Add([&] { ++clicksA; });
        b->onClick.Add([&] { ++clicksB; });
        a->onPointerDown.Add([&] { ++downs; });
        a->onPointerUp.Add([&] { ++ups; });
        // The whole gesture is queued ahead against absolute frame numbers, starting with the
        // frame the next Step runs. A three-point path presses at f0, moves at f0+1 and f0+2 and
        // releases at f0+3; Step(5) then leaves one frame after the release.
        const uint64_t f0 = Time::frameCount() + 1;
        ScriptedInput::Press(c.path.front(), f0);
        for (size_t i = 1; i < c.path.size(); ++i) ScriptedInput::Move(c.path[i], f0 + i);
        ScriptedInput::Release(c.path.back(), f0 + c.path.size());
        Step(int(c.path.size()) + 2);
        EXPECT_EQ(clicksA, c.clicked ? 1 : 0) << c.what;
        EXPECT_EQ(clicksB, 0) << c.what;
        // The expected down and up counts come from geometry, not from the table. The up goes to
        // the button that took the press, even if the release is elsewhere: the row dragged off A
        // expects one down, one up and no click.
        const bool pressedOnA = a->transform().gameObject().GetComponent<RectTransform>()->ContainsScreenPoint(c.path.front());
        EXPECT_EQ(downs, pressedOnA ? 1 : 0) << c.what;
        EXPECT_EQ(ups, pressedOnA ? 1 : 0) << c.what;
        // Both buttons must be gone before the next row, which puts new ones at the same spots.
        // Their handlers also hold references to counters that end with this iteration.
        GameObject::DestroyImmediate(&a->gameObject());
        GameObject::DestroyImmediate(&b->gameObject());
    }
}

// A click needs both flags on: switching off either the button or the group above it is enough to
// stop it.
TEST_F(Events, ClickNeedsAnInteractableButtonAndGroup) {
    struct Case {
        const char* what;
        bool buttonInteractable, groupInteractable;
        bool clicked;
    } cases[] = {
        {"all on", true, true, true},
        {"button off", false, true, false},
        {"group off", true, false, false},
    };
    for (const Case& c : cases) {
        // Anchors from 0 to 1 with no extra size stretch the group over its whole parent, so the
        // button inside keeps its place at the centre.
        RectTransform* group = Rect("Group", Vec2(0), Vec2(1), Vec2(0), Vec2(0));
        auto* g = group->gameObject().AddComponent<CanvasGroup>();
        g->setInteractable(c.groupInteractable);
        Button* button = MakeButton("Button", Vec2(0), 200, &group->transform());
        button->setInteractable(c.buttonInteractable);
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        ScriptedInput::Press(Px({0, 0}));
        // The press needs a frame of its own before the release is scripted, so that the two are
        // seen as separate events.
        Step();
        ScriptedInput::Release(Px({0, 0}));
        Step(2);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.what;
        GameObject::DestroyImmediate(&group->gameObject());
    }
}

// The overlay is created after the button, so it is the later sibling and lies above it. It has an
// Image to be hit but no button, so a tap it catches goes nowhere.
TEST_F(Events, GroupThatDoesNotBlockLetsThePointerThroughToWhatIsBelow) {
    Button* below = MakeButton("Below", Vec2(0), 300);
    RectTransform* overlay = Rect("Overlay", Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    overlay->gameObject().AddComponent<Image>();
    auto* group = overlay->gameObject().AddComponent<CanvasGroup>();
    int clicks = 0;
    below->onClick.Add([&] { ++clicks; });
    auto tap = [&] {
        ScriptedInput::Press(Px({0, 0}));
        Step();
        ScriptedInput::Release(Px({0, 0}));
        Step(2);
    };
    tap();
    EXPECT_EQ(clicks, 0);  // the full-screen overlay catches the tap
    // Nothing but this flag changes between the two taps, so the second tap's click is due to it
    // alone.
    group->setBlocksRaycasts(false);
    tap();
    EXPECT_EQ(clicks, 1);
}

// Without an argument the query asks about the mouse; with one it asks about the touch with that
// id. The panel reaches 200 units from the centre, so the label at 700 is well clear of it.
TEST_F(Events, PointerOverInterfaceForMouseAndTouches) {
    RectTransform* panel = Rect("Panel", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 400));
    Image* img = panel->gameObject().AddComponent<Image>();
    RectTransform* label = Rect("Label", Vec2(0.5f), Vec2(0.5f), Vec2(0, 700), Vec2(400, 100));
    label->gameObject().AddComponent<Text>()->raycastTarget = false;

    ScriptedInput::Move(Px({0, 0}));
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // mouse is touch 0 only while pressed

    ScriptedInput::Move(Px({0, 700}));  // over a label that does not catch the pointer
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    ScriptedInput::Press(Px({0, 0}));
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));

    // Real touches: finger 3 over the panel, finger 5 outside it.
    ScriptedInput::Release(Px({0, 0}));
    // Finger 3 lands at {50, 50}, inside the panel's 200-unit reach, while finger 5 at {0, 1500}
    // is far above it. Distinct ids show that each finger is looked up separately.
    ScriptedInput::Press(Px({50, 50}), ScriptedInput::Now, 3);
    ScriptedInput::Press(Px({0, 1500}), ScriptedInput::Now, 5);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(5));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // no such finger

    // Hidden panels and switched-off input do not count.
    img->raycastTarget = false;
    // No Step runs between the change and the query, so the answer has to follow the present state
    // of the scene and not a result kept from the last frame.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
    // Each switch is put back before the next one is tried, so that every false result has a
    // single cause.
    img->raycastTarget = true;
    EventSystem::SetPointerInputEnabled(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
    EventSystem::SetPointerInputEnabled(true);
    panel->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
}

// The two buttons span -400 to -200 and 200 to 400, so each tap can reach only one of them. Both
// get the same press and release, which leaves ownership as the only difference.
TEST_F(Events, InputSwitchedOffReachesOnlyItsOwner) {
    Button* game = MakeButton("GameButton", Vec2(-300, 0), 200);
    Button* close = MakeButton("AdClose", Vec2(300, 0), 200);
    int gameClicks = 0, closeClicks = 0;
    game->onClick.Add([&] { ++gameClicks; });
    close->onClick.Add([&] { ++closeClicks; });
    EventSystem::SetPointerInputEnabled(false);
    EventSystem::SetInputOwner(&close->gameObject());
    for (Vec2 p : {Px({-300, 0}), Px({300, 0})}) {
        ScriptedInput::Press(p);
        Step();
        ScriptedInput::Release(p);
        Step(2);
    }
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(closeClicks, 1);
}

// All the buttons cover the centre, so one raycast point compares them. Sibling order decides
// within a canvas, and the canvases' sorting order decides between them.
TEST_F(Events, TopmostGraphicWinsInHierarchyAndSortOrder) {
    Button* first = MakeButton("First", Vec2(0), 300);
    Button* second = MakeButton("Second", Vec2(0), 300);  // later sibling: drawn over First
    EXPECT_EQ(EventSystem::RaycastTop(Px({0, 0})), &second->gameObject());
    // Second becomes the first sibling and is now drawn below First, which wins without a frame
    // having to run.
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(EventSystem::RaycastTop(Px({0, 0})), &first->gameObject());
    // A canvas with a higher sorting order is above the other canvas.
    GameObject* top = GameObject::Create("TopCanvas");
    top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->sortingOrder = 10;
    Button* onTop = MakeButton("OnTop", Vec2(0), 100, &top->transform());
    EXPECT_EQ(EventSystem::RaycastTop(Px({0, 0})), &onTop->gameObject());
    // With 20 against 10 the fixture's canvas is on top again, and First is still its upper
    // button.
    canvas->sortingOrder = 20;
    EXPECT_EQ(EventSystem::RaycastTop(Px({0, 0})), &first->gameObject());
}

TEST_F(Events, ToggleFlipsOnClickAndShowsItsGraphic) {
    RectTransform* rt = Rect("Toggle", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 200));
    rt->gameObject().AddComponent<Image>();
    Toggle* toggle = rt->gameObject().AddComponent<Toggle>();
    RectTransform* check = Rect("Check", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100), &rt->transform());
    Image* mark = check->gameObject().AddComponent<Image>();
    // The check mark lies over the middle of the toggle. It must not catch the pointer, or the
    // press would land on it instead of on the toggle's own Image.
    mark->raycastTarget = false;
    toggle->graphic = Ref<Graphic>(mark);
    std::vector<bool> changes;
    toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
    for (int i = 0; i < 2; ++i) {
        ScriptedInput::Press(Px({0, 0}));
        Step();
        ScriptedInput::Release(Px({0, 0}));
        Step(2);
    }
    // The first change is to false, which shows that a new toggle starts switched on; the second
    // click brings it back.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    // Setting the value from code has to update the graphic as well, without any click.
    toggle->setIsOn(false);
    EXPECT_FALSE(mark->enabled());
}

// The integer field drops the x from "1x2" and keeps "12", the next text makes it "127", and
// Backspace takes it back to "12". Return then ends the edit and reports that text exactly once.
TEST_F(Events, InputFieldTakesTypedTextUntilReturn) {
    RectTransform* rt = Rect("Field", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 100));
    rt->gameObject().AddComponent<Image>();
    InputField* field = rt->gameObject().AddComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
    ScriptedInput::Press(Px({0, 0}));
    Step();
    ScriptedInput::Release(Px({0, 0}));
    Step();
    // Focus comes from the full press and release on the field, and the typed text below depends
    // on it.
    EXPECT_TRUE(field->isFocused());
    ScriptedInput::Text("1x2");
    Step();
    ScriptedInput::Text("7");
    Step();
    ScriptedInput::Tap(KeyCode::Backspace);
    Step(3);
    EXPECT_EQ(field->text(), "12");
    ScriptedInput::Tap(KeyCode::Return);
    Step(3);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"12"}));
}

// The tint and scale move over time, so each state is given 30 frames to settle before it is
// compared with a small tolerance.
TEST_F(Events, PressedButtonShrinksAndTintsUntilReleased) {
    Button* b = MakeButton("Button", Vec2(0), 200);
    Image* img = b->GetComponent<Image>();
    ScriptedInput::Press(Px({0, 0}));
    Step(30);
    EXPECT_TRUE(b->isPressed());
    EXPECT_NEAR(b->visualScale(), b->pressedScale, 1e-3f);
    EXPECT_NEAR(img->transitionTint.r, b->pressedColor.r, 1e-3f);
    EXPECT_EQ(img->color(), Colors::white);  // the image's own colour is left alone
    ScriptedInput::Release(Px({0, 0}));
    Step(30);
    EXPECT_FALSE(b->isPressed());
    EXPECT_NEAR(b->visualScale(), 1.0f, 1e-3f);
    // Switching the button off starts a transition of its own towards the disabled colour, with no
    // pointer event involved.
    b->setInteractable(false);
    Step(30);
    EXPECT_NEAR(img->transitionTint.a, b->disabledColor.a, 1e-3f);
}

} // namespace engine::test
