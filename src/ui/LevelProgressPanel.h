#pragma once
// The level progress bar at the top of the screen during play: the share of
// the level's enemy zones cleared, between the level's number and the next
// one's. Shown when a level starts, hidden when it finishes; bonus levels have
// none. A level without zones shows an empty bar.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

class LevelProgressPanel : public engine::Behaviour {
public:
    static LevelProgressPanel* Instance();

    // Called by the zones each time one is cleared.
    void UpdatePanel(int zoneCount, int zoneEndCount);
    void Show();
    void Hide();
    static bool CanShowPanel();
    void OnStartLevel(int level);
    void OnFinishLevel(int level);

    static constexpr float glideSeconds = 1.0f;
    static constexpr float showSeconds = 0.5f;
    static constexpr float hideSeconds = 0.25f;
    static constexpr int sortingOrder = 5;

    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    engine::Image* BarImage() const { return barImage.Get(); }
    engine::Text* CurrentLevelText() const { return currentLevelText.Get(); }
    engine::Text* NextLevelText() const { return nextLevelText.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Image> barImage;
    engine::Ref<engine::Text> currentLevelText, nextLevelText;
    static inline engine::Ref<LevelProgressPanel> instance;
};
