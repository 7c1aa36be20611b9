// Cost of one animation pass: 100 humanoids of 20 bones, as a crowded stage has.
#include <benchmark/benchmark.h>

#include "platform/anim/Anim.h"

namespace {

constexpr int kCharacters = 100;

struct Crowd {
    anim::AnimationSystem system;
    std::vector<anim::Animator*> animators;

    explicit Crowd(const char* trigger) {
        core::Assets::SetRoot(ARCHERY_ASSET_DIR);
        const core::Template* rig = core::Assets::LoadTemplate("Animations/Rigs/Humanoid");
        for (int i = 0; i < kCharacters; ++i) {
            core::GameObject* character = core::Assets::Instantiate(rig);
            auto* a = character->GetComponent<anim::Animator>();
            a->SetTrigger(trigger);
            a->speed = 1 + 0.01f * static_cast<float>(i);  // out of step, as on a stage
            animators.push_back(a);
        }
        core::Time::deltaTime = core::Time::unscaledDeltaTime = 1.0f / 60.0f;
    }
    ~Crowd() { core::World::Current().Clear(); }
};

void BM_WalkingCrowd(benchmark::State& state) {
    Crowd crowd("Walk");
    for (auto _ : state) crowd.system.AfterUpdate();
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_WalkingCrowd)->Unit(benchmark::kMicrosecond);

// Every character in a cross-fade all the time: two poses blended per bone.
void BM_CrowdInCrossFades(benchmark::State& state) {
    Crowd crowd("Walk");
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 10 == 0)
            for (auto* a : crowd.animators) a->SetTrigger(frame % 20 == 1 ? "1" : "Walk");
        crowd.system.AfterUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_CrowdInCrossFades)->Unit(benchmark::kMicrosecond);

}  // namespace
