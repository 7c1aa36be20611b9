// The shipped stages in the real GamePlay scene: the time to load each one and
// the time of a frame while it plays (headless, fixed frame time).
//
// A frame is timed twice. The wall clock (mean_ms, p99_ms, worst_ms) is what a
// player waits, but on a busy machine it also counts the time the scheduler
// gave the core to another process. The thread's CPU clock (cpu_p99_ms,
// cpu_worst_ms) is the game's own work. `preempted` counts the frames during
// which the thread was switched out: a wall worst far above the CPU worst in a
// run with preempted frames is the machine, not the game. Frames are numbered
// from Play: frame 1 is the first frame after it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>

#include "bench/support/FrameStats.h"
#include "bench/support/ShippedStages.h"
#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "tools/level_checker/LevelRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames run after Play before timing starts, as in the first moments of a level.
constexpr int kFramesBeforeTiming = 5;

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long InvoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

// Times every frame of whatever engine runs while `recording` is on: from the
// first system's frame start to the last one's frame end, so a frame driven
// by another tool (the level checker's shots) is measured as it plays.
constexpr int kHomeFrames = 3;

struct FrameRecorder {
    static inline bool recording = false;
    static inline FrameStats wall, cpu;
    static inline Clock::time_point wallStart;
    static inline double cpuStart = 0;
};

class FrameStartClock : public core::EngineSystem {
public:
    void BeginFrame() override {
        FrameRecorder::wallStart = Clock::now();
        FrameRecorder::cpuStart = ThreadCpuMs();
    }
};

class FrameEndClock : public core::EngineSystem {
public:
    void EndFrame() override {
        // The first frames build the scene and the stage behind the frozen home
        // screen; the level checker presses Play after them.
        if (!FrameRecorder::recording || core::Time::frameCount <= kHomeFrames) return;
        FrameRecorder::wall.Add(
            std::chrono::duration<double, std::milli>(Clock::now() - FrameRecorder::wallStart)
                .count());
        FrameRecorder::cpu.Add(ThreadCpuMs() - FrameRecorder::cpuStart);
    }
};

const bool clocksRegistered =
    core::RegisterSystem(
        -1000000, [](const core::EngineOptions&) { return std::make_unique<FrameStartClock>(); }) &&
    core::RegisterSystem(
        1000000, [](const core::EngineOptions&) { return std::make_unique<FrameEndClock>(); });

void StartAtLevel(headless::HeadlessGame& game, int level) {
    core::Log::SetLevel(core::LogLevel::Error);
    game.Start();
    std::string error;
    core::PreferencesStore::SetFromText("CompletedLevels=" + std::to_string(level - 1), error);
    core::PersistedBase::ForgetAll();
}

// Parsing the stage file and building its objects, as the stage loader does.
void BM_LoadStage(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    headless::HeadlessGame game(headless::GameAssets());
    StartAtLevel(game, level);
    for (auto _ : state) {
        core::Assets::ClearCache();
        core::GameObject* stage =
            core::Assets::Instantiate(core::Assets::LoadTemplate(StageLoader::StagePath(level)));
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
    headless::HeadlessGame game(headless::GameAssets());
    StartAtLevel(game, level);
    game.LoadScene("GamePlay");
    game.Frames(3);
    if (GamePlayManager::me) GamePlayManager::me->CallMethod("Play");
    game.Frames(kFramesBeforeTiming);
    FrameStats wall, cpu;
    int preempted = 0;
    for (auto _ : state) {
        const long switchesBefore = InvoluntarySwitches();
        const double cpuStart = ThreadCpuMs();
        const auto start = Clock::now();
        game.engine().Frame(1.0f / 60);
        wall.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpu.Add(ThreadCpuMs() - cpuStart);
        if (InvoluntarySwitches() != switchesBefore) ++preempted;
    }
    const int firstTimedFrame = kFramesBeforeTiming + 1;
    state.counters["mean_ms"] = wall.Mean();
    state.counters["p99_ms"] = wall.Percentile(99);
    state.counters["worst_ms"] = wall.Worst();
    state.counters["worst_frame"] = firstTimedFrame + wall.WorstIndex();
    state.counters["cpu_p99_ms"] = cpu.Percentile(99);
    state.counters["cpu_worst_ms"] = cpu.Worst();
    state.counters["cpu_worst_frame"] = firstTimedFrame + cpu.WorstIndex();
    state.counters["preempted"] = preempted;
}

// The play scene is loaded anew for every level, retry and return home: the
// frame that does it, with the stage and the first frame of every component.
void BM_ReloadGamePlay(benchmark::State& state) {
    headless::HeadlessGame game(headless::GameAssets());
    StartAtLevel(game, 1);
    game.LoadScene("GamePlay");
    game.Frames(3);
    for (auto _ : state) {
        core::SceneManager::LoadScene("GamePlay");
        game.engine().Frame(1.0f / 60);  // the load at the frame's end
        game.engine().Frame(1.0f / 60);  // first frames: the stage is built
    }
    state.counters["objects"] = static_cast<double>(core::World::Current().objects().size());
}

// A whole level played as the level checker plays it: the bow raised, each
// shot aimed, fired, flown and landed, ragdolls, debris and blasts, up to the
// result. Every frame from Play to the decision is timed; cpu_worst_frame
// counts from Play.
void BM_PlayLevelWithShots(benchmark::State& state) {
    (void)clocksRegistered;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        FrameRecorder::wall = FrameStats();
        FrameRecorder::cpu = FrameStats();
        FrameRecorder::recording = true;
        const LevelResult result = LevelRun::Play(level);
        FrameRecorder::recording = false;
        state.counters["won"] = result.won;
        state.counters["arrows"] = result.arrowsUsed;
    }
    state.counters["frames"] = static_cast<double>(FrameRecorder::cpu.Count());
    state.counters["mean_ms"] = FrameRecorder::wall.Mean();
    state.counters["p99_ms"] = FrameRecorder::wall.Percentile(99);
    state.counters["worst_ms"] = FrameRecorder::wall.Worst();
    state.counters["cpu_mean_ms"] = FrameRecorder::cpu.Mean();
    state.counters["cpu_p99_ms"] = FrameRecorder::cpu.Percentile(99);
    state.counters["cpu_worst_ms"] = FrameRecorder::cpu.Worst();
    state.counters["cpu_worst_frame"] = FrameRecorder::cpu.WorstIndex() + 1;
}

}  // namespace

int main(int argc, char** argv) {
    return RunOverShippedStages(argc, argv, "bench_stages", [](int stages) {
        benchmark::RegisterBenchmark("BM_LoadStage", BM_LoadStage)
            ->DenseRange(1, stages)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_PlayFrame", BM_PlayFrame)
            ->DenseRange(1, stages)
            ->Iterations(600)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReloadGamePlay", BM_ReloadGamePlay)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_PlayLevelWithShots", BM_PlayLevelWithShots)
            ->DenseRange(1, stages)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    });
}
