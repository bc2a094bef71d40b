#pragma once
// The performance-test window: developer buttons that switch parts of the
// game off, one at a time, to find what costs frame rate, plus a jump to any
// level. It lives in the interface of a level scene (present only with
// --debug), so whatever it switches off comes back with the next level.
// Its buttons are wired to the operations below by the window's prefab.
//
// DebugNextLevelButton: a button shown only while a level is played; a tap
// finishes the level at once (won, the player being alive).
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class InputField;
class Text;
} // namespace engine

class PerformenceTest : public engine::Behaviour {
public:
    engine::Ref<engine::Text> fps;
    engine::Ref<engine::InputField> level;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Camera> camera;
    bool isStopAll = false;

    // Speed given back to every walking agent when walking resumes.
    static constexpr float agentSpeed = 2.0f;
    // Physics step length of SetFixedTime.
    static constexpr float testFixedStep = 0.02f;
    static constexpr const char* mainLightName = "Directional Light";
    static constexpr const char* secondLightName = "Directional Light (1)";

    void Start() override;

    void OpenCloseWindow();
    void DeleteAllPhysics();
    void StopAll();
    void DeleteHands();
    void SetFixedTime();
    void DeleteCorpses();
    void DisableUI();
    void CameraEnableDisable();
    void DisableAnimators();
    void DisableEnemiesView();
    void StartLevel();
    void SetSimpleLit();
    void DisableMainDirectionalLight();
    void DisableSecondDirectionalLight();

    // The level number in the text, when the whole text is one (an optional
    // sign and digits that fit an int); nothing otherwise.
    static std::optional<int> ParseLevelNumber(const std::string& text);
    // The index a typed level number jumps to: max(n, 1) - 1, so 0, negative
    // numbers and the integer minimum all mean the first level.
    static int LevelIndexFor(int levelNumber);
    // "perc1:.. perc5:.. avg:.." of a level result's frame-rate figures.
    static std::string FpsText(int perc1, int perc5, int avg);

    // States the window's labels show.
    bool UIHidden() const { return static_cast<bool>(hiddenCanvas); }
    bool AnimatorsOff() const { return animatorsOff; }

private:
    static void ToggleLight(const char* objectName);
    engine::Ref<engine::GameObject> hiddenCanvas;
    bool animatorsOff = false;
};

class DebugNextLevelButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static constexpr float showSeconds = 0.5f;
    static constexpr float hideSeconds = 0.25f;

    void Start() override;
    void OnDestroy() override;
    void OnButtonClick();
    void Show();
    void Hide();
};
