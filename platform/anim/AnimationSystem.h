#pragma once
// Advances every enabled animator on an active object once per frame, after
// the frame calls, routines and delayed calls and before the late frame.
#include <vector>

#include "platform/core/Core.h"

namespace anim {

class Animator;

class AnimationSystem : public core::EngineSystem {
public:
    void AfterUpdate() override;

    // Animators join while enabled on an active object.
    static void Enlist(Animator* animator);
    static void Delist(Animator* animator);

private:
    // This frame's animators, as handles: events may enable or destroy others.
    std::vector<core::Ref<Animator>> pass_;
};

}  // namespace anim
