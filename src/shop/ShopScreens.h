#pragma once
// What the level flow asks of the shop's screens as a whole.
#include "shop/ShopButton.h"
#include "shop/ShopPanel.h"
#include "shop/SkinRewardPanel.h"
#include "shop/TestSkinPanel.h"

namespace ShopScreens {

// A tap that belongs to the shop's screens is not the start screen's tap to play.
inline bool BlocksStartTap() {
    if (ShopPanel::BlocksStartTap() || ShopButton::OwnsPointer()) return true;
    if (TestSkinPanel* t = TestSkinPanel::Instance(); t && t->IsOpen()) return true;
    if (SkinRewardPanel* r = SkinRewardPanel::Instance(); r && r->IsOpen()) return true;
    return false;
}

// Plugs the shop's screens into the start and end screens' seams (at boot).
void PlugIntoScreens();

} // namespace ShopScreens
