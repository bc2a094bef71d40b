#pragma once
// Markers that tell transformation whether an enemy is a man or a woman
// (it swaps in the matching undressed figure).
#include "platform/core/Component.h"

class ManComponent : public engine::Behaviour {};
class WomanComponent : public engine::Behaviour {};
// Marks a part of a man's or woman's clothes: the naked hand gives these
// parts the undressed look (skin, hair and eyes keep theirs).
class ClothesPart : public engine::Behaviour {};
