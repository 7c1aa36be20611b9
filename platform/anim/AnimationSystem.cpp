/*
 * Keeps one shared list of enabled animators and advances a snapshot of it once per frame, each by
 * scaled or unscaled time.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace anim {
namespace {

std::vector<Animator*>& Enlisted() {
    static std::vector<Animator*> animators;
    return animators;
}

const bool animationSystemRegistered = core::RegisterSystem(
    core::SystemOrder::Animation,
    [](const core::EngineOptions&) { return std::make_unique<AnimationSystem>(); });

}  // namespace

void AnimationSystem::Enlist(Animator* animator) {
    auto& all = Enlisted();
    // A second entry would advance the animator twice per frame.
    if (std::find(all.begin(), all.end(), animator) == all.end()) all.push_back(animator);
}

void AnimationSystem::Delist(Animator* animator) {
    // The last entry fills the gap, so the order of advancing is not fixed.
    auto& all = Enlisted();
    auto it = std::find(all.begin(), all.end(), animator);
    if (it == all.end()) return;
    *it = all.back();
    all.pop_back();
}

void AnimationSystem::AfterUpdate() {
    // An animator enlisted by an event during the pass first advances next frame.
    pass_.assign(Enlisted().begin(), Enlisted().end());
    for (auto& ref : pass_) {
        Animator* a = ref.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaled() ? core::Time::unscaledDeltaTime : core::Time::deltaTime);
    }
}

}  // namespace anim
