/*
 * Drives a graphic's alpha through the shared fade arithmetic. Awake caches the colour, OnEnable
 * clears the opacity and restarts the fade, and Update writes back each change. The cached copy is
 * the working state, so a colour set on the graphic elsewhere is overwritten at the next opacity
 * change.
 */
#include "ui/ImageFadeOn.h"

#include "platform/ui/Accessibility.h"

ARCHERY_CLASS(ImageFadeOn);

void ImageFadeOn::Reflect(core::ClassBuilder<ImageFadeOn>& c) {
    c.Field("max", &ImageFadeOn::max)
        .Field("tougle", &ImageFadeOn::tougle)
        .Field("wait", &ImageFadeOn::wait)
        .Field("onlyOnce", &ImageFadeOn::onlyOnce)
        .Field("repeat", &ImageFadeOn::repeat)
        .Field("speed", &ImageFadeOn::speed)
        .Method("FadeOut", &ImageFadeOn::FadeOut);
}

void ImageFadeOn::FadeOut() {
    // A hold already under way still runs out first when `tougle` is set, because Advance checks
    // it before the direction.
    fade.direction = -1;
}

void ImageFadeOn::Awake() {
    img = GetComponent<ui::Image>();
    txt = GetComponent<ui::Text>();
    if (ui::Graphic* g = graphic()) c = g->color;
}

void ImageFadeOn::OnEnable() {
    // Later activations leave the opacity and fade state as they were.
    if (onlyOnce && played) return;
    SetOpacity(0);
    played = true;
    fade.Restart();
}

void ImageFadeOn::Update() {
    // A blinking element stays lit with reduced motion; one-off fades still run.
    if (repeat && tougle && ui::Accessibility::ReducedMotion()) {
        if (c.a != max) SetOpacity(max);
        return;
    }
    // Taken before the step, so the restart below fires only on the frame that reaches zero, not
    // for an element that was already transparent.
    const bool falling = fade.direction < 1 && c.a > 0;
    const float alpha = fade.Advance(c.a, core::Time::unscaledDeltaTime, max, speed, tougle, wait);
    if (alpha != c.a) SetOpacity(alpha);
    // The hold is at full opacity only, so a repeating fade with a hold still comes back.
    if (falling && tougle && repeat && c.a == 0) fade.direction = 1;
}

ui::Graphic* ImageFadeOn::graphic() const {
    if (ui::Image* image = img.Get()) return image;
    return txt.Get();
}

void ImageFadeOn::SetOpacity(float alpha) {
    c.a = alpha;
    if (ui::Graphic* g = graphic()) g->color = {c.r, c.g, c.b, alpha};
}
