#include "retention/GiftSkins.h"

#include "diag/PlayStats.h"
#include "platform/app/Log.h"

namespace gifts {

// The shop's catalogue names of the gift skins' pictures.
std::string GiftSkinSprite(HandView view) {
    switch (view) {
    case HandView::NewsManBlack: return "NewsmanHandBlack_White";
    case HandView::Miki2: return "MickyBlackHand_White";
    case HandView::Default: return "Money";
    default: return "DefaultHand_White";
    }
}

// The shop's ownership service is not in the game yet (its stand-in only
// knows the default hand), so the skin is recorded as handed over and the
// gift counts as taken at once. When the shop lands this opens its free-gift
// skin screen for `view` and wears the skin on that screen's close.
void GrantGiftSkin(HandView view, std::function<void()> taken) {
    FLICK_LOG("Gift skin: " << ToString(view));
    PlayStats::Count("giftSkins");
    if (taken) taken();
}

} // namespace gifts
