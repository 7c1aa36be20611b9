#pragma once
// A full-screen banner ("HEADSHOT", "LEVEL COMPLETE", ...): shown for one
// second of scaled time, then hidden again.
#include "platform/anim/Animator.h"
#include "platform/core/Core.h"

class KillEffect : public core::Component {
public:
    void Play();

    core::Ref<anim::Animator> anim;  // plays the banner on the trigger "Show"
    bool playHeadShot = false;       // the head-shot sound follows half a second in

    static void Reflect(core::ClassBuilder<KillEffect>& c) { c.Field("anim", &KillEffect::anim); }

    void Update() override;

private:
    float time = 0;  // seconds the banner still shows
};
