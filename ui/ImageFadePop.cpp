#include "ui/ImageFadePop.h"

#include <algorithm>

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
    currentWait = 0;
    direction = 1;
    currentStartWait = startWait;
}

void ImageFadePop::Update() {
    float dt = core::Time::unscaledDeltaTime;
    if (currentStartWait > 0) {
        currentStartWait -= dt;
        return;
    }
    if (tougle && currentWait > 0) {
        currentWait -= dt;
        if (currentWait <= 0) direction = -1;
        return;
    }
    float step = kFadesPerSecond * dt * max;
    if (direction >= 1) {
        if (c.a >= max) return;
        SetOpacity(std::min(c.a + step, max));
        if (tougle && c.a == max) {
            if (wait > 0)
                currentWait = wait;
            else
                direction = -1;
        }
    } else {
        if (c.a <= 0) return;
        SetOpacity(std::max(c.a - step, 0.0f));
    }
}

void ImageFadePop::SetOpacity(float alpha) {
    c.a = alpha;
    if (img) img->color = {c.r, c.g, c.b, alpha};
    float scale = 2 - alpha;
    transform().SetLocalScale({scale, scale, scale});
}
