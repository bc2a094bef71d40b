#pragma once
// A scene object that joins the death chain the first time it strikes an
// enemy (something knocked into a crowd counts like a kill for the combo
// texts). Each such object counts once per level scene.
#include "platform/core/Component.h"

class AdditionalHitObject : public engine::Behaviour {
public:
    bool isWork = false;  // already counted

    void OnCollisionEnter(const engine::Collision& collision) override;
};
