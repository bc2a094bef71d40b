#pragma once
// The aim hint of the first level: a crosshair in the middle of the view,
// green while the view points at a living enemy and orange otherwise, and a
// hint that comes back and pulses when the player has not killed anything
// for a while. It hides at every kill and at every route segment start after
// the first, and comes back 4.5 s after a kill (0.5 s, then a 4 s fade-in
// delay) or 4 s after the rig stops before living enemies.
//
// The panel lives on the interface, across level loads, so it looks at the
// level and the route mover again whenever a level scene has loaded; in any
// other level it stays hidden and listens to nothing. It never catches the
// pointer: presses on it are meant for the flick.
#include <string>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"
#include "platform/render/Color.h"

class MoveController;
namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

class TutorialAimPanel : public engine::Behaviour {
public:
    static constexpr engine::Color CorrectAim = engine::Color(16 / 255.0f, 1.0f, 0.0f, 1.0f);
    static constexpr engine::Color NotCorrectAim = engine::Color(1.0f, 165 / 255.0f, 0.0f, 1.0f);
    static constexpr float timeForPumpText = 4.0f;
    static constexpr float showSeconds = 0.25f;
    static constexpr float hideSeconds = 0.15f;
    // The hint's words (two lines above the crosshair).
    static constexpr const char* hintText = "DRAG TO AIM\nRELEASE TO FLICK";
    static constexpr int sortingOrder = 4;

    engine::Ref<engine::Image> aimImage;
    engine::Ref<engine::Text> aimText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<MoveController> moveController;
    bool firstZone = false;
    DelayCallManager::DelayCallData delayCall;

    static TutorialAimPanel* Instance();
    // Whether the panel teaches in the level being played (level index 0).
    bool IsTeaching() const { return teaching; }
    void UpdateCrosshair(bool correct);
    void ShowPanel() { Show(0); }
    void Show(float delay);
    void Hide();
    void PlayAnim();
    void StopAnim();

    // A level scene has loaded: teach in level 0, stay hidden elsewhere.
    void OnPrepareLevel(int level);
    void OnStartLevel();
    void OnFinishLevel();

    void Awake() override;
    void OnDestroy() override;

    static void ResetForTests() { instance.Reset(); }

private:
    void Build();
    void Unsubscribe();
    void OnStartMove();
    void OnEndMove();
    void OnSomeDeath();

    static inline engine::Ref<TutorialAimPanel> instance;
    engine::Ref<engine::GameObject> root;
    bool teaching = false;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool tutorialAimPanelReset = engine::ResetRegistry::Add(&TutorialAimPanel::ResetForTests);
