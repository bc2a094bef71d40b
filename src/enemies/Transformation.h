#pragma once
// Stand-in for the transformation of enemies into animals by the wizard
// skins, until it is built: it only holds the mode the skin switches on at
// level start (None = transformation off).
#include "platform/core/ResetRegistry.h"

enum class TransformationType { None = 0, Chicken = 1, Sheep = 2, Naked = 3 };

class Transformation {
public:
    static void SetTransformationType(TransformationType t) { currentTransType = t; }
    static TransformationType CurrentType() { return currentTransType; }
    static void ResetForTests() { currentTransType = TransformationType::None; }

private:
    static inline TransformationType currentTransType = TransformationType::None;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool transformationReset = engine::ResetRegistry::Add(&Transformation::ResetForTests);
