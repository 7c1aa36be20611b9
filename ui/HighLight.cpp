/*
 * Runs a uniform scale back and forth between two bounds. Each activation restarts it at the lower
 * bound, growing, and Update first uses up the hold, then steps the scale and turns at either
 * bound. A child that must stay put is moved back after the scale changes.
 */
#include "ui/HighLight.h"

#include "platform/ui/Accessibility.h"
#include "ui/TapOnClick.h"

ARCHERY_CLASS(HighLight);

void HighLight::Reflect(core::ClassBuilder<HighLight>& c) {
    c.Field("minSize", &HighLight::minSize)
        .Field("maxSize", &HighLight::maxSize)
        .Field("speed", &HighLight::speed)
        .Field("keepChildLoc", &HighLight::keepChildLoc)
        .Field("wait", &HighLight::wait)
        .Method("Stop", &HighLight::Stop);
}

void HighLight::Stop() {
    transform().SetLocalScale(origin);
    // Disabling the component ends the Update calls; enabling it again restarts the pulse through
    // OnEnable.
    SetEnabled(false);
}

void HighLight::OnEnable() {
    dir = 1;
    scale = minSize;
    Apply();
    toc = GetComponent<TapOnClick>();
    currentWait = wait;
}

void HighLight::Start() {
    origin = transform().localScale();
    if (keepChildLoc && transform().childCount() > 0) child = transform().GetChild(0)->position();
}

void HighLight::Update() {
    // With reduced motion it stands at its resting size.
    if (ui::Accessibility::ReducedMotion()) return;
    float dt = core::Time::unscaledDeltaTime;
    if (currentWait > 0) {
        currentWait -= dt;
        return;
    }
    // Scale and direction are kept while the tap runs, so the pulse resumes where it stopped.
    if (toc && toc->isBusy) return;
    if (dir >= 1) {
        if (scale < maxSize) {
            scale += dt * speed;
            if (scale >= maxSize) {
                // Clamping before the turn keeps the scale within its bounds; from 1 to 1.2 at 0.5
                // per second, each way takes about 0.4 s.
                scale = maxSize;
                dir = -1;
            }
            Apply();
        }
    } else if (scale > minSize) {
        scale -= dt * speed;
        if (scale <= minSize) {
            scale = minSize;
            dir = 1;
        }
        Apply();
    }
    // Must follow Apply, since scaling the parent moves the child in the world.
    KeepChild();
}

void HighLight::OnDestroy() {
    transform().SetLocalScale(origin);
    KeepChild();
}

void HighLight::Apply() {
    transform().SetLocalScale({scale, scale, scale});
}

void HighLight::KeepChild() {
    if (keepChildLoc && transform().childCount() > 0) transform().GetChild(0)->SetPosition(child);
}
