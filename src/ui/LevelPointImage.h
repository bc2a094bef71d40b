#pragma once
// One point of the start screen's strip of ten levels: a disc whose colour
// says done (green), current (orange, pulsing) or to come (light blue), and
// an optional icon for the level's kind (the boss's skull pulses red on the
// current point).
#include "flow/LevelsManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"

namespace engine {
class Image;
}

class LevelPointImage : public engine::Behaviour {
public:
    engine::Color CompletedColor = engine::Color32(16, 255, 0, 255);
    engine::Color CurrentColor = engine::Color32(255, 165, 0, 255);
    engine::Color DefaultColor = engine::Color32(131, 216, 255, 255);
    engine::Ref<engine::Image> backImage;
    engine::Ref<engine::Image> iconImage;
    bool isComplete = false;

    void Complete();
    // Marks the point current: its disc turns orange and pulses; a boss icon
    // pulses red. Earlier pulses of this point are stopped first, so showing
    // the same point again (a replay) never stacks a second endless pulse.
    void Current(LevelType levelType);
    void Reset();
    void SetIcon(LevelType levelType);

    // The sprite name of a level kind's icon ("" for Default).
    static const char* IconName(LevelType levelType);
};
