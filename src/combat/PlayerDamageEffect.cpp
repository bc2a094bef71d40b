/*
 * Plays the feedback of a blow in one chain: Hit runs PlayAnim for the flash, then starts the
 * camera shake, then pushes the view found on the shaking camera's object. The animator, the image
 * and the view are each optional, and a missing one leaves the others working.
 */
#include "combat/PlayerDamageEffect.h"

#include "combat/CameraShake.h"
#include "combat/HandControllerNew.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

using namespace engine;

PlayerDamageEffect* PlayerDamageEffect::Instance() {
    if (!instance) instance = FindObjectOfType<PlayerDamageEffect>();
    return instance.Get();
}

void PlayerDamageEffect::PlayAnim() {
    PlayerDamageEffect* e = Instance();
    if (!e) return;
    if (Animator* a = e->animator.Get()) a->Play("GetDamage", -1, 0);
    if (Image* img = e->flash.Get()) {
        // Ends a fade still running on this image, so that a second hit starts again from the peak
        // alpha.
        Tween::Kill(img);
        img->setAlpha(peakAlpha);
        Ref<Image> ref(img);
        Tween::To(
            img, [ref] { return ref ? ref.Get()->alpha() : 0.0f; },
            [ref](float v) {
                if (Image* i = ref.Get()) i->setAlpha(v);
            },
            0.0f, fadeSeconds)
            .SetEase(Ease::InQuad)
            .SetUpdate(true);
    }
}

void PlayerDamageEffect::Hit(const Vec3& source) {
    PlayAnim();
    CameraShake::Shake(shakeSeconds, Vec3(shakeStrength, shakeStrength, 0));
    if (CameraShake* shake = CameraShake::Instance())
        if (HandControllerNew* view = shake->gameObject().GetComponent<HandControllerNew>()) view->PushFrom(source);
}
