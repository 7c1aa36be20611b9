/*
 * Counts a banner's second down in Update; calling Play again restarts it.
 */
#include "targets/KillEffect.h"

#include "audio/Audio.h"

void KillEffect::Play() {
    gameObject().SetActive(true);
    if (anim) anim->SetTrigger("Show");
    time = 1;
}

void KillEffect::Update() {
    if (time <= 0) return;
    time -= core::Time::deltaTime;
    // Tested before the hiding below, so a single long frame that ends the banner still plays the
    // sound, once.
    if (time <= 0.5f && playHeadShot) {
        playHeadShot = false;
        if (AudioManager::me) AudioManager::me->HeadShot();
    }
    if (time <= 0) gameObject().SetActive(false);
}

ARCHERY_CLASS(KillEffect);
