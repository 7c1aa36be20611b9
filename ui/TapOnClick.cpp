/*
 * A press sets the pulse to its beginning, and Update carries it through the three phases in dir,
 * each ending exactly on its limit so that the next starts from a known scale. Between pulses
 * Update leaves the transform alone.
 */
#include "ui/TapOnClick.h"

#include "audio/Audio.h"

ARCHERY_CLASS(TapOnClick);

void TapOnClick::Reflect(core::ClassBuilder<TapOnClick>& c) {
    c.Field("onlySound", &TapOnClick::onlySound).Field("onlyAnimation", &TapOnClick::onlyAnimation);
}

void TapOnClick::OnPointerDown(const core::PointerEventData&) {
    if (!isActiveAndEnabled()) return;
    // A sound-only button starts no pulse: nothing would ever end it, and
    // whatever waits for isBusy would wait for ever.
    if (!onlySound) {
        // A press during a pulse restarts it from full size.
        scale = kRest;
        dir = kShrinking;
        transform().SetLocalScale({scale, scale, scale});
        isBusy = true;
    }
    if (!onlyAnimation && AudioManager::me) AudioManager::me->Tap();
}

void TapOnClick::Update() {
    if (onlySound) return;
    float dt = core::Time::unscaledDeltaTime;
    // Before the first press scale is 0, so no branch matches and the element keeps its own scale.
    if (dir == kShrinking && scale > kSqueezed) {
        scale -= 0.5f * dt;
        if (scale <= kSqueezed) {
            scale = kSqueezed;
            dir = kGrowing;
        }
    } else if (dir == kGrowing && scale < kSwollen) {
        scale += dt;
        if (scale >= kSwollen) {
            scale = kSwollen;
            dir = kSettling;
        }
    } else if (dir == kSettling && scale > kRest) {
        scale -= 0.5f * dt;
        if (scale <= kRest) {
            scale = kRest;
            // dir stays at kSettling, but scale is no longer above kRest, so nothing runs until
            // the next press.
            isBusy = false;
        }
    } else {
        return;
    }
    transform().SetLocalScale({scale, scale, scale});
}
