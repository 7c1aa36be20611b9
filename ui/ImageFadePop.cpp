/*
 * Ties scale to opacity, so a single fade value drives both. OnEnable applies the transparent,
 * double-size state before the delay starts, and Update then steps the fade.
 */
#include "ui/ImageFadePop.h"

ARCHERY_CLASS(ImageFadePop);

void ImageFadePop::Reflect(core::ClassBuilder<ImageFadePop>& c) {
    c.Field("max", &ImageFadePop::max)
        .Field("tougle", &ImageFadePop::tougle)
        .Field("wait", &ImageFadePop::wait)
        .Field("startWait", &ImageFadePop::startWait);
}

void ImageFadePop::Awake() {
    img = GetComponent<ui::Image>();
    if (img) c = img->color;
}

void ImageFadePop::OnEnable() {
    SetOpacity(0);
    fade.Restart();
    currentStartWait = startWait;
}

void ImageFadePop::Update() {
    const float dt = core::Time::unscaledDeltaTime;
    if (currentStartWait > 0) {
        currentStartWait -= dt;
        // The fade starts on the frame after the delay runs out.
        return;
    }
    const float alpha = fade.Advance(c.a, dt, max, kFadesPerSecond, tougle, wait);
    if (alpha != c.a) SetOpacity(alpha);
}

void ImageFadePop::SetOpacity(float alpha) {
    c.a = alpha;
    if (img) img->color = {c.r, c.g, c.b, alpha};
    // Opacity 0 gives scale 2, and a max of 0.5 ends at 1.5; only a max of 1 reaches scale 1. This
    // replaces any scale set on the object.
    float scale = 2 - alpha;
    transform().SetLocalScale({scale, scale, scale});
}
