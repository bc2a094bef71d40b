#pragma once
// What kind of thing hurt or killed the player.
#include "save/SaveCodec.h"

enum class EnemyType { Empty = 0, ThrowObject = 1, Enemy = 2, Animal = 3 };
FLICK_SAVE_ENUM(EnemyType, Empty, ThrowObject, Enemy, Animal)
