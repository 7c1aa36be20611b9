/*
 * OnEnable sets the start scale and direction; Update then moves the scale and writes the
 * transform only while it changes.
 */
#include "ui/PopUpEffect.h"

#include <algorithm>

ARCHERY_CLASS(PopUpEffect);

void PopUpEffect::Reflect(core::ClassBuilder<PopUpEffect>& c) {
    c.Field("onlyOnce", &PopUpEffect::onlyOnce);
}

void PopUpEffect::OnEnable() {
    if (onlyOnce && played) return;
    played = true;
    scale = kStart;
    dir = 1;
    Apply();
}

void PopUpEffect::Update() {
    float step = kRate * core::Time::unscaledDeltaTime;
    if (dir >= 1) {
        if (scale >= kOvershoot) return;
        scale += step;
        if (scale >= kOvershoot) {
            // Clamped, so a long frame cannot overshoot further.
            scale = kOvershoot;
            dir = -1;
        }
        Apply();
    } else if (dir <= -1) {
        // dir stays -1 after settling; this check keeps later frames idle.
        if (scale <= kRest) return;
        scale = std::max(scale - step, kRest);
        Apply();
    }
}

void PopUpEffect::Apply() {
    transform().SetLocalScale({scale, scale, scale});
}
