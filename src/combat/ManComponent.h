#pragma once
// Markers that tell transformation whether an enemy is a man or a woman
// (it swaps in the matching undressed figure).
#include "platform/core/Component.h"

class ManComponent : public engine::Behaviour {};
class WomanComponent : public engine::Behaviour {};
