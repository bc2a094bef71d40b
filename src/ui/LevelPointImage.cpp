/*
 * Colours one level point by tweening its disc and icon. Each state change first kills the tweens
 * on the image it recolours, because an endless pulse would otherwise keep running against the new
 * colour. Missing images are tolerated.
 */
#include "ui/LevelPointImage.h"

#include "shop/SpriteManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

using namespace engine;

namespace {

// Tweens all four channels, alpha included, so a disc caught mid-pulse returns to the alpha of its
// target colour.
TweenHandle ColorTo(Image* img, Color c, float seconds) {
    return Tween::To(img, [img] { return Vec4(img->color()); }, [img](Vec4 v) { img->setColor(Color(v)); }, Vec4(c),
                     seconds);
}

} // namespace

const char* LevelPointImage::IconName(LevelType levelType) {
    switch (levelType) {
        case LevelType::ChickTrick: return "ChickTrick";
        case LevelType::BossFight: return "BossFight";
        case LevelType::Event: return "Event";
        default: return "";
    }
}

void LevelPointImage::SetIcon(LevelType levelType) {
    Image* icon = iconImage.Get();
    if (!icon) return;
    // A default level has no icon name, so the image is switched off instead of being given a
    // sprite.
    if (levelType == LevelType::Default) {
        icon->setEnabled(false);
        return;
    }
    icon->setSprite(SpriteManager::GetSprite(IconName(levelType)));
    icon->setEnabled(true);
}

void LevelPointImage::Current(LevelType levelType) {
    Image* back = backImage.Get();
    if (!back) return;
    Tween::Kill(back);
    Ref<Image> ref(back);
    // The pulse starts only once the colour has settled, since both tweens write alpha. It then
    // swings between full and half alpha without end.
    ColorTo(back, CurrentColor, 0.2f).OnComplete([ref] {
        Image* b = ref.Get();
        if (!b) return;
        Tween::To(b, [b] { return b->alpha(); }, [b](float a) { b->setAlpha(a); }, 0.5f, 0.5f)
            .SetEase(Ease::InQuad)
            .SetLoops(-1, LoopType::Yoyo);
    });
    if (levelType == LevelType::BossFight)
        if (Image* icon = iconImage.Get()) {
            Tween::Kill(icon);
            ColorTo(icon, Colors::red, 0.5f).SetEase(Ease::InQuad).SetLoops(-1, LoopType::Yoyo);
        }
}

void LevelPointImage::Complete() {
    Image* back = backImage.Get();
    if (back) {
        Tween::Kill(back);
        ColorTo(back, CompletedColor, 0.2f);
    }
    isComplete = true;
}

void LevelPointImage::Reset() {
    isComplete = false;
    if (Image* back = backImage.Get()) {
        Tween::Kill(back);
        ColorTo(back, DefaultColor, 0.1f);
    }
    // The boss pulse may have stopped at some shade of red, so white is set directly.
    if (Image* icon = iconImage.Get()) {
        Tween::Kill(icon);
        icon->setColor(Colors::white);
    }
}
