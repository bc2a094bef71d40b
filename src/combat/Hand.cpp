#include "combat/Hand.h"

#include "platform/app/Random.h"
#include "platform/core/World.h"

using namespace engine;

Hand* Hand::Instance() {
    if (!instance) instance = FindObjectOfType<Hand>();
    return instance.Get();
}

void Hand::StartFunAnimation(HandFunAnimationType type) {
    Hand* h = Instance();
    if (!h) return;
    if (type == HandFunAnimationType::Comeon && !h->CanComeonAnimation) return;
    h->lastFun = type;
    ++h->funCount;
}

void Hand::StartRandomFunAnimation() {
    if (Random::Range(0, 4) != 0) return;
    StartFunAnimation(Random::Range(0, 2) == 0 ? HandFunAnimationType::GoodJob : HandFunAnimationType::RockNRoll);
}
