#pragma once
// Advertising facade. Minimal stand-in until the advertising kit lands: no
// advertisement is ever ready, so an interstitial request completes at once.
#include <functional>

class ApplovinManager {
public:
    static void ShowInterstitialAd(std::function<void()> onComplete) {
        if (onComplete) onComplete();
    }
};
