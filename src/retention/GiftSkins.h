#pragma once
// How a skin won as a gift reaches the player: its picture for the gift
// tile, and the hand-over. Every gift of a skin goes through GrantGiftSkin,
// so the gift windows do not care how the shop keeps its skins.
#include <functional>
#include <string>

#include "combat/HandView.h"

namespace gifts {

// The name of the skin's white picture ("NewsmanHandBlack_White"), the one a gift tile shows.
std::string GiftSkinSprite(HandView view);
// Hands the skin over; `taken` runs once the player has it (the record of
// the gift is written then, so quitting before that offers it again).
void GrantGiftSkin(HandView view, std::function<void()> taken);

} // namespace gifts
