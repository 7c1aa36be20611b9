#pragma once
// The chest scene's fixed, timed opening: the chest drops and opens, the
// coins fly out, 100 coins are paid and the keys are spent, then a repeat
// opening is offered for a rewarded video. The repeat pays again and returns
// to "GamePlay" by itself. The steps are delayed calls on scaled time, at
// normal speed here.
#include "platform/anim/Animator.h"
#include "platform/core/Core.h"

class Chest : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<core::GameObject> CHEST;   // shown at the start
    core::Ref<core::GameObject> KEYS;    // shown at the start
    core::Ref<core::GameObject> TXT;     // shown at the start
    core::Ref<anim::Animator> anim;      // the opening; switched on at the start
    core::Ref<core::Transform> begin;    // world point the coins fly from
    core::Ref<core::Transform> end;      // user-interface point the coins fly to
    bool exitNow = false;                // the offer is up: leaving is allowed
    static inline bool reusing = false;  // this opening is the repeat bought with a video
    core::Ref<core::GameObject> offer;   // its buttons call InitToUse and MainScreen

    // ---- the offer's buttons and the end of the sequence ----
    void GoMain();
    void InitToUse();   // watch a video to open again
    void MainScreen();  // back to "GamePlay"

    static void Reflect(core::ClassBuilder<Chest>& c);

    void Start() override;
    void Update() override;

private:
    // The steps of the sequence, called by name after their delays.
    void AllInvoke();
    void PlayWood();
    void PlayStretch();
    void PlayCoins();
    void Collect();
    void ReUse();

    bool begun_ = false;
    static const bool runStaticsReset_;
};
