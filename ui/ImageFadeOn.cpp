#include "ui/ImageFadeOn.h"

#include <algorithm>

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
    direction = -1;
}

void ImageFadeOn::Awake() {
    img = GetComponent<ui::Image>();
    txt = GetComponent<ui::Text>();
    if (ui::Graphic* g = graphic()) c = g->color;
}

void ImageFadeOn::OnEnable() {
    if (onlyOnce && played) return;
    SetOpacity(0);
    played = true;
    currentWait = 0;
    direction = 1;
}

void ImageFadeOn::Update() {
    float dt = core::Time::unscaledDeltaTime;
    if (tougle && currentWait > 0) {
        currentWait -= dt;
        if (currentWait <= 0) FadeOut();
        return;
    }
    float step = dt * speed * max;
    if (fadingIn()) {
        if (c.a >= max) return;
        SetOpacity(std::min(c.a + step, max));
        if (tougle && c.a == max) {
            if (wait > 0)
                currentWait = wait;
            else
                FadeOut();
        }
    } else {
        if (c.a <= 0) return;
        SetOpacity(std::max(c.a - step, 0.0f));
        // The hold is at full opacity only, so a repeating fade with a hold still comes back.
        if (tougle && repeat && c.a == 0) direction = 1;
    }
}

ui::Graphic* ImageFadeOn::graphic() const {
    if (ui::Image* image = img.Get()) return image;
    return txt.Get();
}

void ImageFadeOn::SetOpacity(float alpha) {
    c.a = alpha;
    if (ui::Graphic* g = graphic()) g->color = {c.r, c.g, c.b, alpha};
}
