// The user interface's share of a steady frame, headless, on the home screen
// and on a level's play screen (the HUD) of the real "GamePlay" scene.
//
//   bench_ui_frame
//
// frame_us is the thread's CPU time of one whole engine frame. ui_us is the
// user interface's own work of a frame, done again right after it in the
// same state: the layout at the start of the frame and the late layout
// before drawing, then the draw list a window's renderer gathers (a headless
// frame builds none). ui_share is ui_us against the frame with that draw list.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "gameplay/Gameplay.h"
#include "platform/core/Core.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace {

double ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

enum Screen { kHome, kLevelHud };

void BM_UiShareOfFrame(benchmark::State& state) {
    const auto dataDir = headless::HeadlessGame::MakeTempDir("archery-bench-ui");
    core::EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.assetDir = headless::GameAssets();
    options.seeded = true;
    options.logLevel = "error";
    auto engine = std::make_unique<core::Engine>(options);
    if (!engine->Start()) return state.SkipWithError("the engine did not start");
    core::Log::SetLevel(core::LogLevel::Error);
    std::string error;
    core::PreferencesStore::SetFromText("CompletedLevels=2", error);
    core::PersistedBase::ForgetAll();
    if (!core::SceneManager::LoadNow("GamePlay")) return state.SkipWithError("no GamePlay scene");
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
    };
    frames(3);
    if (state.range(0) == kLevelHud) {
        if (!GamePlayManager::me) return state.SkipWithError("no GamePlayManager");
        GamePlayManager::me->CallMethod("Play");
    }
    frames(120);  // past the first moments: banners in, the bow raised

    ui::UISystem* system = ui::UISystem::Current();
    std::vector<ui::Graphic*> graphics;
    ui::UIDrawList list;
    double frameUs = 0, layoutUs = 0, gatherUs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuUs();
        frames(1);
        const double framed = ThreadCpuUs();
        system->Layout();
        system->Layout();
        const double laidOut = ThreadCpuUs();
        list.items.clear();
        ui::UISystem::GraphicsInDrawOrder(graphics);
        for (ui::Graphic* g : graphics) g->Draw(list);
        benchmark::DoNotOptimize(list.items.data());
        const double end = ThreadCpuUs();
        frameUs += framed - start;
        layoutUs += laidOut - framed;
        gatherUs += end - laidOut;
        state.SetIterationTime((end - start) / 1e6);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameUs / n;
    state.counters["layout_us"] = layoutUs / n;
    state.counters["ui_us"] = (layoutUs + gatherUs) / n;
    state.counters["ui_share"] = (layoutUs + gatherUs) / (frameUs + gatherUs);
    state.counters["graphics"] = static_cast<double>(graphics.size());
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

BENCHMARK(BM_UiShareOfFrame)
    ->ArgName("screen")
    ->Arg(kHome)
    ->Arg(kLevelHud)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
