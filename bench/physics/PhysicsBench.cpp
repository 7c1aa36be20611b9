// Physics steps of a stage-like scene: crates in stacks (frozen as kinematic,
// or simulated and asleep) and single crates kept awake on the ground.
//   MostlyAsleep: 125 kinematic + 125 asleep + 50 awake (the target: <= 0.5 ms a step)
//   AwakeOnly:    the 50 awake crates alone, the baseline for the cost per body
//   AllAwake:     all 300 simulated and awake
// A sleeping body's cost is (MostlyAsleep - AwakeOnly) / 250 and an awake
// one's (AllAwake - AwakeOnly) / 250; the target is a ratio of 10 % or less.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/headless/HeadlessGame.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using namespace core;

constexpr float kStep = 0.02f;
constexpr int kStackHeight = 5;

struct StageSpec {
    int kinematicStacks;
    int sleepingStacks;
    int awakeSingles;
    bool wakeEverything;
};

class Stage {
public:
    explicit Stage(const StageSpec& spec) {
        game_.Start();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        int slot = 0;
        for (int s = 0; s < spec.kinematicStacks; ++s) Stack(slot++, true);
        for (int s = 0; s < spec.sleepingStacks; ++s) Stack(slot++, false);
        for (int i = 0; i < spec.awakeSingles; ++i) awake_.push_back(Crate(Place(slot++), false));
        // Let the simulated stacks settle and fall asleep.
        game_.Frames(200, kStep);
        if (spec.wakeEverything) {
            for (Rigidbody* body : all_) body->SetIsKinematic(false);
            awake_ = all_;
        }
        for (Rigidbody* body : awake_) body->WakeUp();
        game_.Frames(2, kStep);
    }

    // One physics step with the awake crates kept awake.
    void Step() {
        for (Rigidbody* body : awake_) body->WakeUp();
        physics::PhysicsSystem::Current()->PhysicsStep(kStep);
    }

    int asleep() const {
        int n = 0;
        for (Rigidbody* body : all_) n += body->IsSleeping() ? 1 : 0;
        return n;
    }

private:
    static Vector3 Place(int slot) { return {(slot % 20) * 2.5f - 25, 0, (slot / 20) * 2.5f - 10}; }

    void Stack(int slot, bool kinematic) {
        for (int level = 0; level < kStackHeight; ++level)
            Crate(Place(slot) + Vector3(0, static_cast<float>(level), 0), kinematic);
    }

    Rigidbody* Crate(const Vector3& bottom, bool kinematic) {
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition(bottom + Vector3(0, 0.5f, 0));
        crate->AddComponent<BoxCollider>();
        auto* body = crate->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        all_.push_back(body);
        return body;
    }

    headless::HeadlessGame game_;
    std::vector<Rigidbody*> all_;
    std::vector<Rigidbody*> awake_;
};

void Run(benchmark::State& state, const StageSpec& spec) {
    Stage stage(spec);
    for (auto _ : state) stage.Step();
    state.counters["asleep"] = stage.asleep();
}

void BM_MostlyAsleep(benchmark::State& state) {
    Run(state, {25, 25, 50, false});
}
void BM_AwakeOnly(benchmark::State& state) {
    Run(state, {0, 0, 50, false});
}
void BM_AllAwake(benchmark::State& state) {
    Run(state, {25, 25, 50, true});
}

// 50 sphere overlaps of radius 2 across the mostly asleep stage, as bomb
// blasts and walking probes make them, and then the step.
void BM_FiftyOverlapsAndAStep(benchmark::State& state) {
    Stage stage({25, 25, 50, false});
    std::vector<Collider*> found;
    size_t total = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            Vector3 center{(i % 10) * 5.0f - 24.3f, 1.2f, (i / 10) * 5.0f - 9.6f};
            total += static_cast<size_t>(Physics::OverlapSphereNonAlloc(center, 2, found));
        }
        stage.Step();
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_MostlyAsleep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AwakeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyOverlapsAndAStep)->Unit(benchmark::kMicrosecond);

}  // namespace
