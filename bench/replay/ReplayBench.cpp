// The recorder of the last seconds of what was drawn, on the shipped levels:
//   BM_RecordDuringLevel/N  level N played as the level checker plays it (the
//     shots, ragdolls, debris, blasts); only the recorder's writing of each
//     frame is timed, on the thread's CPU clock. Counters: its mean, p99 and worst in microseconds,
//     the allocations it made after the first second, the bytes of its frames, the seconds it held
//     at the end and its memory.
//   BM_ReplayFrame/N        level N drawn offscreen: a live frame and a frame
//     of the recording played back, each timed to the end of the GPU's work.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench/support/FrameStats.h"
#include "bench/support/ShippedStages.h"
#include "gameplay/Gameplay.h"
#include "platform/headless/AllocationCount.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/replay/Recorder.h"
#include "tools/level_checker/LevelRun.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpFrames = 60;  // the first second fills the recorder's slots and names

struct RecorderClock {
    static inline bool on = false;
    static inline int frames = 0;
    static inline FrameStats micros;
    static inline long allocations = 0, allocationsBefore = 0;
    static inline size_t bytes = 0, largestFrame = 0, drawn = 0;
    static inline double start = 0;
};

// The thread's own CPU time: on a busy machine the wall clock also counts other processes' turns.
double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Around the recorder's moment: a system just before it and one just after.
class RecorderStart : public core::EngineSystem {
public:
    void Render() override {
        RecorderClock::allocationsBefore = headless::AllocationCount();
        RecorderClock::start = ThreadCpuMicros();
    }
};

class RecorderEnd : public core::EngineSystem {
public:
    void Render() override {
        const double end = ThreadCpuMicros();
        const long allocations = headless::AllocationCount() - RecorderClock::allocationsBefore;
        if (!RecorderClock::on || ++RecorderClock::frames <= kWarmUpFrames) return;
        RecorderClock::micros.Add(end - RecorderClock::start);
        RecorderClock::allocations += allocations;
        const replay::Recorder* recorder = replay::Recorder::Current();
        RecorderClock::bytes += recorder->lastFrameBytes();
        RecorderClock::largestFrame =
            std::max(RecorderClock::largestFrame, recorder->lastFrameBytes());
        RecorderClock::drawn =
            std::max(RecorderClock::drawn,
                     render::MeshRenderer::All().size() + render::SpriteRenderer::All().size());
    }
};

const bool clocksRegistered =
    core::RegisterSystem(
        core::SystemOrder::Replay - 1,
        [](const core::EngineOptions&) { return std::make_unique<RecorderStart>(); }) &&
    core::RegisterSystem(core::SystemOrder::Replay + 1, [](const core::EngineOptions&) {
        return std::make_unique<RecorderEnd>();
    });

// The end of the level: the recorder as the replay finds it.
struct Held {
    static inline double seconds = 0;
    static inline size_t memory = 0;
};

class HeldAtEnd : public core::EngineSystem {
public:
    void EndFrame() override {
        if (const replay::Recorder* r = replay::Recorder::Current()) {
            Held::seconds = r->newestTime() - r->oldestTime();
            Held::memory = r->MemoryBytes();
        }
    }
};
const bool heldRegistered = core::RegisterSystem(
    1000000, [](const core::EngineOptions&) { return std::make_unique<HeldAtEnd>(); });

void BM_RecordDuringLevel(benchmark::State& state) {
    (void)clocksRegistered;
    (void)heldRegistered;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RecorderClock::micros = FrameStats();
        RecorderClock::frames = 0;
        RecorderClock::allocations = 0;
        RecorderClock::bytes = RecorderClock::largestFrame = RecorderClock::drawn = 0;
        RecorderClock::on = true;
        const LevelResult result = LevelRun::Play(level);
        RecorderClock::on = false;
        state.counters["won"] = result.won;
    }
    const int frames = RecorderClock::micros.Count();
    state.counters["frames"] = frames;
    state.counters["drawn"] = static_cast<double>(RecorderClock::drawn);
    state.counters["mean_us"] = RecorderClock::micros.Mean();
    state.counters["p99_us"] = RecorderClock::micros.Percentile(99);
    state.counters["worst_us"] = RecorderClock::micros.Worst();
    state.counters["allocations"] = static_cast<double>(RecorderClock::allocations);
    state.counters["frame_bytes"] = frames ? static_cast<double>(RecorderClock::bytes) / frames : 0;
    state.counters["largest_frame_bytes"] = static_cast<double>(RecorderClock::largestFrame);
    state.counters["held_s"] = Held::seconds;
    state.counters["memory_MiB"] = static_cast<double>(Held::memory) / (1 << 20);
}

double TimedFrame(headless::HeadlessGame& game) {
    const auto start = Clock::now();
    game.engine().Frame(1.0f / 60);
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_ReplayFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto shots = headless::HeadlessGame::MakeTempDir("archery-replay-bench");
    core::EngineOptions options;
    options.screenshotFile = (shots / "unused.png").string();  // a window, offscreen
    options.screenshotFrame = 1 << 30;
    options.date = "2024-03-15";
    options.setPrefs = {"LastDay=20240315", "Rated=1",
                        "CompletedLevels=" + std::to_string(level - 1)};
    core::Log::SetLevel(core::LogLevel::Error);
    headless::HeadlessGame game(headless::GameAssets(), options);
    if (!game.Start() || !render::RenderSystem::Current()) {
        state.SkipWithError("no GL context");
        return;
    }
    core::PersistedBase::ForgetAll();
    game.LoadScene("GamePlay");
    game.Frames(3);
    GamePlayManager::me->CallMethod("Play");
    game.Frames(180);  // three seconds of the level going on
    FrameStats live, replayed;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) live.Add(TimedFrame(game));
        replay::Recorder* recorder = replay::Recorder::Current();
        recorder->Play(recorder->oldestTime(), 0.5f);
        for (int i = 0; i < 60; ++i) replayed.Add(TimedFrame(game));
        recorder->Stop();
    }
    state.counters["live_ms"] = live.Mean();
    state.counters["replay_ms"] = replayed.Mean();
    state.counters["replay_p99_ms"] = replayed.Percentile(99);
    state.counters["replay_over_live"] = live.Mean() > 0 ? replayed.Mean() / live.Mean() : 0;
    std::filesystem::remove_all(shots);
}

}  // namespace

int main(int argc, char** argv) {
    return RunOverShippedStages(argc, argv, "bench_replay", [](int stages) {
        benchmark::RegisterBenchmark("BM_RecordDuringLevel", BM_RecordDuringLevel)
            ->DenseRange(1, stages)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReplayFrame", BM_ReplayFrame)
            ->DenseRange(1, stages)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    });
}
