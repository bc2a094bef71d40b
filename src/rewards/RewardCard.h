#pragma once
// The face of a reward card, shared by the reward roll's reel, its won card
// and the roulette: a card tinted by the reward's kind, a title plate with the
// kind's name, the reward's picture and, for coins, a "+amount" label.
//
//   kind        title      picture                    card, title plate colours
//   Money       "Money"    "Money" (coin stack)       green 96,202,91 / 10,178,0
//   Skin        "Skin"     skin's sprite + "_White"   purple 183,71,255 / 155,0,255
//   ExtraMoney  "Extra"    "ExtraMoney" (money bag)   gold 254,212,41 / 229,147,40
//   Mystery     "Mystery"  "Mystery" (crate)          pink 252,41,254 / 254,41,37
//
// Each kind's text wears an outline of its own colour (the kind's font look).
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"
#include "rewards/RewardTypes.h"

struct RewardCardColors {
    engine::Color back, titleBack, outline;
};
RewardCardColors CardColors(RewardRouletteType kind);

class RewardCardFace {
public:
    static constexpr float width = 240, height = 300;

    // Builds the face's widgets under parent, centred on it, at the card size.
    void Build(engine::Transform* parent);
    void Show(const RewardRouletteData& data);

    engine::Ref<engine::Image> backImage, titleBackImage, rewardImage;
    engine::Ref<engine::Text> titleText, countText;
    // The reward shown, for tests and the built-in player.
    RewardRouletteData shown;
};
