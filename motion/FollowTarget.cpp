/*
 * Records the world offset to the target at start and, after a short countdown, puts the object
 * back at that offset on every physics step of play.
 */
#include "motion/FollowTarget.h"

#include "gameplay/Gameplay.h"
#include "targets/Targets.h"

void FollowTarget::Start() {
    if (KillEffectMaster::me) KillEffectMaster::me->Boss();
    if (!target) {
        core::LogError(core::ObjectPath(&gameObject()),
                       ": FollowTarget has no target; it stays put");
        SetEnabled(false);
        return;
    }
    v = transform().position() - target->position();
    rb2d.Collect(gameObject());
}

void FollowTarget::FixedUpdate() {
    // The countdown also runs before play has begun, so it may be over when the level starts.
    if (timer > 0) {
        timer -= core::Time::deltaTime;
        return;
    }
    if (!GamePlayManager::started || !target) return;
    rb2d.ReleaseWoken();
    transform().SetPosition(target->position() + v);
}

ARCHERY_CLASS(FollowTarget);
