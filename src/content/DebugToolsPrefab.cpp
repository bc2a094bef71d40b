/*
 * Builds a canvas of buttons that drive one PerformenceTest component on its root. MakeDebugTools
 * makes that component first, because the buttons capture a Ref to it and call its methods through
 * that Ref on each click. BuildWindow also gives the component the objects it works on: the
 * container, the frame-rate label and the level field. The switch labels are closures that read
 * the current state, and one shared refresh function rewrites them after a switch is clicked and
 * when the window opens.
 */
#include "content/DebugToolsPrefab.h"

#include <functional>
#include <string>
#include <vector>

#include "diag/PerformenceTest.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/UiKit.h"

using namespace engine;

namespace content {

namespace {

// Above the game's screens, below the hit flash and the advertisements.
constexpr int kSortingOrder = 40;
constexpr Color kInk = Color(0.13f, 0.16f, 0.32f, 1);
constexpr Color kLabelOutline = Color(0.08f, 0.12f, 0.3f, 0.75f);

// A white label with a dark outline, as on every button of the game.
Text* ButtonLabel(Transform* parent, const std::string& s, int size, Vec2 box, float outlineWidth) {
    return ui::OutlinedLabel("Label", parent, s, size, Vec2(0, 4), box, outlineWidth, kLabelOutline);
}

// The picture itself is the click target and the button's tint graphic. labelOut is for callers
// that rewrite the text later; the others leave it null.
Button* MakeButton(const char* name, Transform* parent, const char* sprite, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, int fontSize, std::function<void()> onClick, Text** labelOut = nullptr) {
    Image* img = ui::Picture(name, parent, sprite, pos, size, Colors::white, anchor);
    img->raycastTarget = true;
    Button* b = img->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    // The text box is 36 narrower and 30 lower than the button, so a switch of 430 by 112 leaves
    // 394 by 82 for its words.
    Text* label = ButtonLabel(&img->transform(), text, fontSize, size - Vec2(36, 30), 3);
    if (labelOut) *labelOut = label;
    b->onClick.Add(std::move(onClick));
    return b;
}

// Labels reading the scene (lights, camera) are filled in once it has
// started, and again on every opening of the window.
class LabelRefresher : public Behaviour {
public:
    std::function<void()> refresh;
    void Start() override { refresh(); }
    void OnEnable() override {
        // OnEnable can run before Start, even before BuildWindow has assigned refresh, and calling
        // an empty function would throw. The first opening is therefore served by Start and the
        // later ones by this branch.
        if (started) refresh();
    }
};

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Null when there is no object of that name or when it carries no Light, which LightLabel shows as
// "none".
Light* LightNamed(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Light>() : nullptr;
}

std::string LightLabel(const char* title, const char* objectName) {
    Light* l = LightNamed(objectName);
    return std::string(title) + ": " + (l ? OnOff(l->enabled()) : "none");
}

// The window: a title, the last level's frame-rate figures, a grid of the
// switches (each label says the state it leaves), and the level jump.
void BuildWindow(PerformenceTest& test, Transform* safe) {
    GameObject* container = ui::Fill("Container", safe);
    test.container = container;
    Transform* c = &container->transform();
    // The dim backdrop catches the pointer, so a tap beside the panel is no flick.
    Image* dim = ui::Fill("Dim", c)->AddComponent<Image>();
    dim->setColor(Color(0.02f, 0.03f, 0.1f, 0.55f));
    dim->raycastTarget = true;

    Image* panel = ui::Picture("Panel", c, "Panel", Vec2(0, -20), Vec2(980, 1300));
    Transform* p = &panel->transform();
    Image* header = ui::Picture("Header", p, "PanelHeader", Vec2(0, -20), Vec2(900, 140), Colors::white,
                                 Vec2(0.5f, 1));
    ButtonLabel(&header->transform(), "PERFORMANCE TEST", 66, Vec2(760, 100), 4);
    Button* close = MakeButton("Close", p, "ButtonRoundRed", Vec2(1, 1), Vec2(-40, -10), Vec2(120, 120), "", 40,
                               [t = Ref<PerformenceTest>(&test)] {
                                   // The Ref is checked at click time, so a click after the
                                   // component is gone does nothing.
                                   if (PerformenceTest* x = t.Get()) x->OpenCloseWindow();
                               });
    ui::Picture("Icon", &close->transform(), "IconClose", Vec2(0, 2), Vec2(60));

    test.fps = ui::FittedLabel("Fps", p, "no level finished yet", 50, 25, Vec2(0, -200), Vec2(880, 80), kInk,
                               Vec2(0.5f, 1));

    Ref<PerformenceTest> t(&test);
    struct Switch {
        std::function<std::string()> label;
        // A pointer to member lets the loop below treat the rows alike, so an operation listed
        // here must take no arguments and return nothing.
        void (PerformenceTest::*op)();
    };
    // The order of the rows is their order on the panel, left to right and then down. A label that
    // depends on state reads it afresh on each call, so nothing here has to be told when a switch
    // changes something.
    const std::vector<Switch> switches = {
        {[] { return std::string("Delete physics"); }, &PerformenceTest::DeleteAllPhysics},
        {[t] { return std::string("Agents: ") + (t && t->isStopAll ? "stopped" : "walking"); },
         &PerformenceTest::StopAll},
        {[] { return std::string("Delete hands"); }, &PerformenceTest::DeleteHands},
        {[] {
             // This is an exact comparison of floats: the label says "set" when the step holds the
             // very value of testFixedStep, not one merely close to it.
             return std::string("Fixed step ") +
                    (Time::fixedDeltaTime() == PerformenceTest::testFixedStep ? "0.02 (set)" : "to 0.02");
         },
         &PerformenceTest::SetFixedTime},
        {[] { return std::string("Delete corpses"); }, &PerformenceTest::DeleteCorpses},
        {[t] { return std::string("Interface: ") + OnOff(!(t && t->UIHidden())); }, &PerformenceTest::DisableUI},
        {[t] {
             Camera* cam = t ? t->camera.Get() : nullptr;
             return std::string("Camera: ") + (cam ? OnOff(cam->enabled()) : "none");
         },
         &PerformenceTest::CameraEnableDisable},
        {[t] { return std::string("Animators: ") + OnOff(!(t && t->AnimatorsOff())); },
         &PerformenceTest::DisableAnimators},
        {[] { return std::string("Hide enemies"); }, &PerformenceTest::DisableEnemiesView},
        {[] { return std::string("Grey enemies"); }, &PerformenceTest::SetSimpleLit},
        {[] { return LightLabel("Main light", PerformenceTest::mainLightName); },
         &PerformenceTest::DisableMainDirectionalLight},
        {[] { return LightLabel("Second light", PerformenceTest::secondLightName); },
         &PerformenceTest::DisableSecondDirectionalLight},
    };
    // Every click refreshes every label: a switch can change another's state.
    auto labels = std::make_shared<std::vector<std::pair<Ref<Text>, std::function<std::string()>>>>();
    // The buttons copy this closure while the list is still being filled. They share the list
    // through the pointer, so the first button also refreshes the labels added after it. Labels
    // that have been destroyed are skipped.
    auto refresh = [labels] {
        for (auto& [text, label] : *labels)
            if (Text* x = text.Get()) x->setText(label());
    };
    const Vec2 cell(430, 112);
    // Two columns at x -222 and 222, with rows 124 apart. Switch 5 lands at x 222, y 320 - 2 * 124
    // = 72. The twelve switches end at y -300; a thirteenth would come at -424, on top of the
    // "Jump to level" title at -410.
    for (size_t i = 0; i < switches.size(); ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 222.0f;
        const float y = 320.0f - float(i / 2) * 124.0f;
        Text* label = nullptr;
        // Copied out because the click handler outlives the local switches table.
        const auto op = switches[i].op;
        MakeButton("Switch", p, "ButtonBlue", Vec2(0.5f), Vec2(x, y), cell, switches[i].label(), 44,
                   [t, op, refresh] {
                       if (PerformenceTest* x = t.Get()) (x->*op)();
                       refresh();
                   },
                   &label);
        labels->emplace_back(label, switches[i].label);
    }

    // The jump: a level number, then the button.
    ui::FittedLabel("JumpTitle", p, "Jump to level", 46, 23, Vec2(0, -410), Vec2(600, 64), kInk);
    Image* box = ui::Picture("Level", p, "RoundedWhite", Vec2(-150, -510), Vec2(500, 110), Color(0.84f, 0.88f, 0.97f, 1));
    box->raycastTarget = true;
    InputField* field = box->gameObject().AddComponent<InputField>();
    field->targetGraphic = box;
    field->contentType = InputField::ContentType::IntegerNumber;
    // Seven digits keep the number well inside the range of an int.
    field->characterLimit = 7;
    field->textComponent = ui::FittedLabel("Text", &box->transform(), "", 56, 28, Vec2(0), Vec2(440, 90), kInk);
    Text* hint = ui::FittedLabel("Placeholder", &box->transform(), "level number", 48, 24, Vec2(0), Vec2(440, 90),
                                 Color(0.45f, 0.5f, 0.62f, 1));
    field->placeholder = hint;
    test.level = field;
    MakeButton("StartLevel", p, "ButtonGreen", Vec2(0.5f), Vec2(262, -510), Vec2(300, 120), "JUMP", 56, [t] {
        if (PerformenceTest* x = t.Get()) x->StartLevel();
    });

    // The component is added while the container is still active and the container is hidden last,
    // so the labels are read when the window is opened.
    container->AddComponent<LabelRefresher>()->refresh = refresh;
    container->SetActive(false);
}

// The button starts hidden through its CanvasGroup, not by deactivating the object. Alpha alone
// would leave an unseen button catching taps, so interaction and raycasts are turned off with it.
// DebugNextLevelButton receives the group and the button to work with.
void BuildNextLevelButton(Transform* safe) {
    GameObject* root = ui::Rect("DebugNextLevelButton", safe, Vec2(1, 0), Vec2(-180, 330), Vec2(310, 116));
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    DebugNextLevelButton* next = root->AddComponent<DebugNextLevelButton>();
    next->canvasGroup = group;
    next->button = MakeButton("Button", &root->transform(), "ButtonGreen", Vec2(0.5f), Vec2(0), Vec2(310, 116),
                              "NEXT LEVEL", 48, nullptr);
}

} // namespace

GameObject* MakeDebugTools() {
    GameObject* root = GameObject::Create("DebugTools");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    // Has to exist before the buttons below, which take a Ref to it.
    PerformenceTest* test = root->AddComponent<PerformenceTest>();
    GameObject* safe = GameObject::Create("SafeArea", &root->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    Transform* s = &safe->transform();

    // The corner button that opens and closes the window.
    Ref<PerformenceTest> t(test);
    MakeButton("PerfButton", s, "ButtonPurple", Vec2(0, 1), Vec2(120, -330), Vec2(190, 96), "PERF", 46, [t] {
        if (PerformenceTest* x = t.Get()) x->OpenCloseWindow();
    });
    // The window opens over the next-level button.
    BuildNextLevelButton(s);
    // Comes after the corner button as well, so the open window's dim backdrop lies over both
    // buttons; the window is closed with its own red button.
    BuildWindow(*test, s);
    return root;
}

} // namespace content
