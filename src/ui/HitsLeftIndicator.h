#pragma once
// How many hits the player can still take in this fight: a row of small
// hearts in the top-left corner of the HUD, one per hit, that empties as
// punches land (the lost heart pops and turns grey) and fills again when the
// next zone wakes. Hidden before the level starts and on bonus runs, where
// nothing can hurt the player. It reads PlayerDeath and owns nothing else.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class Image;
class Transform;
} // namespace engine

class HitsLeftIndicator : public engine::Behaviour {
public:
    // Builds the indicator on its own canvas under parent (the rig).
    static HitsLeftIndicator* Make(engine::Transform* parent);

    // Hearts drawn full: the hits the player can still take.
    int Shown() const { return shown; }
    bool Visible() const;

    static constexpr int sortingOrder = 40;  // over the world, under the screens
    static constexpr float heartSize = 64;   // canvas pixels (1080 across)

    void Update() override;

private:
    std::vector<engine::Ref<engine::Image>> hearts;
    engine::Ref<engine::CanvasGroup> group;
    int shown = -1;
};
