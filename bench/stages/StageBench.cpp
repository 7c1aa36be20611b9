// The shipped stages in the real GamePlay scene: the time to load each one and
// the CPU time of a frame while it plays (headless, fixed frame time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "gameplay/Gameplay.h"
#include "tests/support/TestGame.h"

namespace {

using Clock = std::chrono::steady_clock;

void StartAtLevel(testing_support::TestGame& game, int level) {
    core::Log::SetLevel(core::LogLevel::Error);
    game.Start();
    std::string error;
    core::PreferencesStore::SetFromText("CompletedLevels=" + std::to_string(level - 1), error);
    core::PersistedBase::ForgetAll();
}

// Parsing the stage file and building its objects, as the stage loader does.
void BM_LoadStage(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    testing_support::TestGame game(testing_support::GameAssets());
    StartAtLevel(game, level);
    for (auto _ : state) {
        core::Assets::ClearCache();
        core::GameObject* stage = core::Assets::Instantiate(core::Assets::LoadTemplate(StageLoader::StagePath(level)));
        benchmark::DoNotOptimize(stage);
        state.PauseTiming();
        core::Destroy(stage);
        core::World::Current().FlushDestroys();
        state.ResumeTiming();
    }
}

// Frames of a level in play after Play was pressed: enemies walk, props settle and freeze.
void BM_PlayFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    testing_support::TestGame game(testing_support::GameAssets());
    StartAtLevel(game, level);
    game.LoadScene("GamePlay");
    game.Frames(3);
    if (GamePlayManager::me) GamePlayManager::me->CallMethod("Play");
    game.Frames(5);
    double worst = 0, total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        game.engine().Frame(1.0f / 60);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    state.counters["mean_ms"] = total / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["worst_ms"] = worst;
}

}  // namespace

BENCHMARK(BM_LoadStage)->DenseRange(1, 12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrame)->DenseRange(1, 12)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
