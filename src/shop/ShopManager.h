#pragma once
// Stand-in for the shop's ownership service until the shop exists: the worn
// skin is always the default hand.
#include "combat/HandView.h"

class ShopManager {
public:
    static HandView GetCurrentSkinFromSave() { return HandView::Default; }
};
