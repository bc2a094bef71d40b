#pragma once
// The death combo on screen: the multiplier ("x" and the chain length) from a
// chain of two, shaking and growing 5 % per step up to 2.2 times its size,
// and from three on a label ("Cool" up to "Unstoppable") in the colour of its
// rank that swells and settles. Each text hides a while after the chain's
// last death (1 s for the multiplier, 1.5 s for the label), and both go at
// once when the level ends.
//
// The texts are their own canvas, kept across level loads, above the scene
// and under the game's screens; they never catch the pointer.
#include <map>
#include <string>
#include <utility>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"
#include "platform/render/Color.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class ComboView : public engine::Behaviour {
public:
    struct DeathLevel {
        std::string label;
        engine::Color color;
    };

    engine::Ref<engine::Text> hitComboText;
    engine::Ref<engine::Text> deathComboText;
    engine::Ref<engine::GameObject> container;
    static constexpr float hitComboShowTime = 1.0f;
    static constexpr float deathComboShowTime = 1.5f;
    static constexpr float MaxScale = 2.2f;
    static constexpr float DefaultSize = 72.0f;
    // Sorting order of the texts' canvas: over the scene and the damage-free
    // HUD, under the game's screens.
    static constexpr int sortingOrder = 5;
    // How much larger than their font size the texts are drawn.
    static constexpr float displayScale = 1.6f;
    DelayCallManager::DelayCallData hitComboHideDelay, deathComboHideDelay;

    // Labels and colours by chain length; longer chains take the last entry.
    static const std::map<int, DeathLevel>& DeathLevels();
    static const DeathLevel& LevelFor(int comboX);
    // The multiplier's font size for a chain: min(MaxScale, 1 + 0.05 n) x 72.
    static int HitComboFontSize(int comboX);

    static ComboView* Instance();
    void OnDeathCombo(int comboX);
    void OnHitByOtherCombo(int comboX);
    // Takes both texts off the screen at once (the level is over).
    void Clear();

    void Awake() override;
    void OnDestroy() override;

    static void ResetForTests() { instance.Reset(); }

private:
    void Build();
    void ShowText(engine::Text* text);
    void HideText(engine::Ref<engine::Text> text);

    static inline engine::Ref<ComboView> instance;
    engine::Ref<engine::GameObject> root;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool comboViewReset = engine::ResetRegistry::Add(&ComboView::ResetForTests);
