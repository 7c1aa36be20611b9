// A stage of the game's own props and characters: 200 frozen props in stacks
// and rows, 8 characters, and 20 bombs in a line.
//   AtRest:          one whole engine frame once everything has frozen (target <= 0.3 ms)
//   BombChainWorst:  the slowest frame while the 20 bombs set each other off (target <= 8 ms)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/headless/HeadlessGame.h"
#include "targets/Targets.h"

namespace {

using namespace core;

constexpr float kStep = 0.02f;

class Stage {
public:
    Stage() {
        // The game's assets without its start scene: only this stage runs.
        for (const auto& entry : std::filesystem::directory_iterator(headless::GameAssets()))
            if (entry.path().filename() != "ProjectSettings.json")
                std::filesystem::create_symlink(entry.path(), game_.assetDir() / entry.path().filename());
        game_.Start();
        Time::timeScale = 1;
        GameObject* ground = GameObject::Create("Ground");
        ground->layer = Layers::NameToLayer("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        // 40 stacks of 5: wood, stone, metal, glass and plank.
        const char* const kinds[] = {"Props/WoodCrate", "Props/StoneBlock", "Props/MetalBox", "Props/WoodCrate",
                                     "Props/StoneBlock"};
        for (int s = 0; s < 40; ++s)
            for (int level = 0; level < 5; ++level)
                Spawn(kinds[(s + level) % 5], {(s % 10) * 2.5f - 12, 0.5f + level * 1.02f, (s / 10) * 3.0f + 6});
        const char* const characters[] = {"Characters/Enemy", "Characters/Zombie", "Characters/BombCarrier",
                                          "Characters/Civilian"};
        for (int i = 0; i < 8; ++i) Spawn(characters[i % 4], {i * 2.0f - 7, 0, 2});
        game_.Frames(100, kStep);  // settle and freeze
    }

    // 20 bombs a metre and a half apart, in front of the props; set off the first.
    void LightChain() {
        Bomb* first = nullptr;
        for (int i = 0; i < 20; ++i) {
            GameObject* b = Spawn("Props/Bomb", {i * 1.5f - 14, 0.25f, 0});
            if (!first) first = b->GetComponent<Bomb>();
        }
        game_.Frames(40, kStep);
        first->ApplyHit(first->transform().position(), &first->transform(), DynamicObject::HitType::Bullet,
                        {0, 0, -4000});
    }

    void Frame() { game_.Frames(1, kStep); }

private:
    static GameObject* Spawn(const char* path, const Vector3& at) {
        return Assets::Instantiate(Assets::LoadTemplate(path), at, Quaternion(1, 0, 0, 0));
    }
    headless::HeadlessGame game_;
};

void AtRest(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    Stage stage;
    for (auto _ : state) stage.Frame();
    int frozen = 0;
    for (auto* d : GameObject::FindObjectsOfType<DynamicObject>()) frozen += d->isInit && !d->checkCollision;
    state.counters["frozen"] = frozen;
}
BENCHMARK(AtRest)->Unit(benchmark::kMillisecond);

void BombChainWorst(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    for (auto _ : state) {
        auto stage = std::make_unique<Stage>();
        stage->LightChain();
        double worst = 0;
        for (int frame = 0; frame < 60; ++frame) {
            auto start = std::chrono::steady_clock::now();
            stage->Frame();
            worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(worst);
        // Bombs still standing (dropped ones that are still falling count too).
        state.counters["bombsLeft"] = static_cast<double>(GameObject::FindObjectsOfType<Bomb>().size());
        stage.reset();
    }
}
BENCHMARK(BombChainWorst)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
