#pragma once
// Marks the game's main interface canvas: the one the performance test's
// interface switch turns off and on.
#include "platform/core/Component.h"

class MainCanvas : public engine::Component {};
