#pragma once
// Bounds live with the other value types in the core's Math.h.
#include "platform/core/Math.h"
