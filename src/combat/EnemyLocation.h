#pragma once
// Stand-in for the enemy location indicator until the indicators are built:
// it answers the one question body removal asks, whether the enemy can be
// seen, by testing the figure's bounds against the main camera's view.
#include "platform/core/Component.h"

class EnemyLocation : public engine::Behaviour {
public:
    bool IsVisible() const;
};
