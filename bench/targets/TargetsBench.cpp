// A stage of the game's own props and characters: 200 frozen props in stacks
// and rows, 8 characters, and 20 bombs in a line.
//   AtRest:          one whole engine frame once everything has frozen (target <= 0.3 ms)
//   BombChainWorst:  the slowest frame while the 20 bombs set each other off (target <= 8 ms)
//   BombChainFirstFrame: the frame in which the first of 320 bombs in a grid goes off
//                    (target <= 8 ms)
//   FrozenProps:     level 1 in play with 800 frozen crates beside it, against without
//                    (target ratio <= 1.10)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "targets/Targets.h"

namespace {

using namespace core;

constexpr float kStep = 0.02f;

class Stage {
public:
    explicit Stage(bool props = true) {
        // The game's assets without its start scene: only this stage runs.
        for (const auto& entry : std::filesystem::directory_iterator(headless::GameAssets()))
            if (entry.path().filename() != "ProjectSettings.json")
                std::filesystem::create_symlink(entry.path(),
                                                game_.assetDir() / entry.path().filename());
        game_.Start();
        Time::timeScale = 1;
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(Layers::NameToLayer("Ground"));
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        if (!props) {
            game_.Frames(2, kStep);
            return;
        }
        // 40 stacks of 5: wood, stone, metal, glass and plank.
        const char* const kinds[] = {"Props/WoodCrate", "Props/StoneBlock", "Props/MetalBox",
                                     "Props/WoodCrate", "Props/StoneBlock"};
        for (int s = 0; s < 40; ++s)
            for (int level = 0; level < 5; ++level)
                Spawn(kinds[(s + level) % 5],
                      {(s % 10) * 2.5f - 12, 0.5f + level * 1.02f, (s / 10) * 3.0f + 6});
        const char* const characters[] = {"Characters/Enemy", "Characters/Zombie",
                                          "Characters/BombCarrier", "Characters/Civilian"};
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
        first->ApplyHit(first->transform().position(), &first->transform(),
                        DynamicObject::HitType::Bullet, {0, 0, -4000});
    }

    // Bombs 1.5 m apart in rows of 16, behind the props; the first is hit.
    Bomb* BombGrid(int count) {
        Bomb* first = nullptr;
        for (int i = 0; i < count; ++i) {
            GameObject* b =
                Spawn("Props/Bomb", {(i % 16) * 1.5f - 12, 0.25f, 25.0f + (i / 16) * 1.5f});
            if (!first) first = b->GetComponent<Bomb>();
        }
        game_.Frames(40, kStep);
        return first;
    }

    // Crates side by side on the ground, left to freeze.
    void CrateField(int count) {
        for (int i = 0; i < count; ++i)
            Spawn("Props/WoodCrate", {(i % 40) * 1.2f - 24, 0.5f, (i / 40) * 1.2f - 40});
        game_.Frames(100, kStep);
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
    for (auto* d : GameObject::FindObjectsOfType<DynamicObject>())
        frozen += d->isInit && !d->checkCollision;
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
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(worst);
        // Bombs still standing (dropped ones that are still falling count too).
        state.counters["bombsLeft"] =
            static_cast<double>(GameObject::FindObjectsOfType<Bomb>().size());
        stage.reset();
    }
}
BENCHMARK(BombChainWorst)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BombChainFirstFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>(false);
        Bomb* first = stage->BombGrid(320);
        auto start = std::chrono::steady_clock::now();
        first->ApplyHit(first->transform().position(), &first->transform(),
                        DynamicObject::HitType::Bullet, {0, 0, -4000});
        stage->Frame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BombChainFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The thread's CPU time, so time the scheduler gave to other processes is not counted.
double MeanFrameMs(headless::HeadlessGame& game, int frames) {
    auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    const double start = cpuMs();
    game.Frames(frames, kStep);
    return (cpuMs() - start) / frames;
}

// The play scene at level 1 in play, then the same with 800 crates resting
// frozen on a floor beside the stage, then without them again: what frozen
// props add to a frame, against the mean of the frames before and after.
void FrozenProps(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    headless::HeadlessGame game(headless::GameAssets());
    game.Start();
    std::string error;
    PreferencesStore::SetFromText("CompletedLevels=0", error);
    PersistedBase::ForgetAll();
    game.LoadScene("GamePlay");
    game.Frames(3, kStep);
    if (GamePlayManager::me) GamePlayManager::me->CallMethod("Play");
    game.Frames(60, kStep);
    double bare = 0, full = 0;
    int frozen = 0;
    for (auto _ : state) {
        const double before = MeanFrameMs(game, 600);
        GameObject* field = GameObject::Create("CrateField");
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetParent(&field->transform());
        floor->SetLayer(Layers::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 80});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        for (int i = 0; i < 800; ++i)
            Assets::Instantiate(Assets::LoadTemplate("Props/WoodCrate"),
                                {(i % 40) * 1.2f - 24, 0.5f, 60.0f + (i / 40) * 1.2f},
                                Quaternion(1, 0, 0, 0), &field->transform());
        game.Frames(100, kStep);
        frozen = 0;
        for (auto* d : GameObject::FindObjectsOfType<DynamicObject>())
            frozen += d->isInit && !d->checkCollision;
        const double with = MeanFrameMs(game, 600);
        Destroy(field);
        game.Frames(10, kStep);
        const double after = MeanFrameMs(game, 600);
        bare += (before + after) / 2;
        full += with;
        state.SetIterationTime(with / 1000);
    }
    state.counters["frozen"] = frozen;
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["props_ms"] = full / double(state.iterations());
    state.counters["ratio"] = full / bare;
}
BENCHMARK(FrozenProps)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
