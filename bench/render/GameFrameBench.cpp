// The heaviest shipped stage in the real play scene, drawn in a window (SDL's
// offscreen driver, Mesa's software rasteriser standing in for a weak phone
// GPU): one whole engine frame with shadows, effects and the user interface,
// against the bare draw of the same triangles in one call. The two alternate
// inside one loop, so load from elsewhere on the machine hits both alike.
//
//   bench_game_frame                      # LP_NUM_THREADS defaults to 2 here
//   ARCHERY_BENCH_LEVEL=12 bench_game_frame
//
// Quality 3 is high (everything drawn), 2 medium, 1 low: the device's graphics setting.
// Low is the one held to the figure: it is what the game picks from its first
// frames on this stand-in for a weak GPU (about 55 ms a frame at high).
// The heaviest stage is the one whose first frame in play draws the most
// triangles; the bench finds it unless ARCHERY_BENCH_LEVEL names a level.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "gameplay/Gameplay.h"
#include "platform/core/Core.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/RenderDevice.h"
#include "tools/level_checker/LevelRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game in a real window; TestGame is headless and draws nothing.
class WindowedGame {
public:
    WindowedGame(int width, int height, int quality) {
        dataDir_ = headless::HeadlessGame::MakeTempDir("archery-bench-data");
        core::EngineOptions options;
        options.width = width;
        options.height = height;
        options.dataDir = dataDir_;
        options.assetDir = headless::GameAssets();
        options.seeded = true;
        options.logLevel = "error";
        engine_ = std::make_unique<core::Engine>(options);
        engine_->Start();
        core::Log::SetLevel(core::LogLevel::Error);
        std::string error;
        core::PreferencesStore::SetFromText("GraphicsQuality=" + std::to_string(quality), error);
        core::PersistedBase::ForgetAll();
    }
    ~WindowedGame() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    render::RenderSystem* renderer() const { return render::RenderSystem::Current(); }

    // The play scene at this level, Play pressed and the bow raised.
    // The rate prompt is answered and the daily reward closed, as a player
    // would before play: pressed by a call, Play would leave them open over it.
    void PlayLevel(int level) {
        std::string error;
        core::PreferencesStore::SetFromText("Rated=1", error);
        core::PreferencesStore::SetFromText("CompletedLevels=" + std::to_string(level - 1), error);
        core::PersistedBase::ForgetAll();
        core::SceneManager::LoadNow("GamePlay");
        Frames(3);
        if (GamePlayManager::me) GamePlayManager::me->CallMethod("CloseDailyReward");
        if (GamePlayManager::me) GamePlayManager::me->CallMethod("Play");
        Frames(30);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(1.0f / 60);
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<core::Engine> engine_;
};

// Found once: every size and quality measures the same stage.
int HeaviestLevel(WindowedGame& game) {
    static int heaviest = 0;
    if (heaviest > 0) return heaviest;
    if (const char* chosen = std::getenv("ARCHERY_BENCH_LEVEL"))
        return heaviest = std::atoi(chosen);
    const int levels = LevelRun::ShippedLevels().value_or(1);
    int64_t most = -1;
    for (int level = 1; level <= levels; ++level) {
        game.PlayLevel(level);
        const int64_t triangles = game.renderer()->lastStats().triangles;
        if (triangles > most) most = triangles, heaviest = level;
    }
    return heaviest;
}

// Every opaque mesh of the last frame merged into one item under the main
// camera: the best one call can do with these triangles.
render::FrameDesc BareFrame(render::RenderSystem& renderer) {
    const render::FrameDesc& last = renderer.lastFrame();
    render::FrameDesc bare;
    bare.screenSize = last.screenSize;
    render::Camera* main = render::Camera::main();
    for (const render::CameraDesc& camera : last.cameras) {
        if (main && camera.depth != main->depth) continue;
        bare.cameras.push_back(camera);
        bare.cameras.back().clear = render::ClearFlags::ColorAndDepth;
        break;
    }
    const auto& renderers = render::MeshRenderer::All();
    render::MeshData merged;
    for (size_t i = 0; i < last.items.size() && i < renderers.size(); ++i) {
        const render::DrawItem& item = last.items[i];
        const bool shown =
            bare.cameras.empty() || ((bare.cameras[0].cullingMask >> item.layer) & 1u);
        if (item.material.alphaBlended || !shown) continue;
        const render::MeshData mesh = render::PrimitiveMesh(renderers[i]->mesh());
        const auto base = uint32_t(merged.positions.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            merged.positions.push_back(glm::vec3(item.model * glm::vec4(mesh.positions[v], 1)));
            merged.normals.push_back(glm::normalize(normalMatrix * mesh.normals[v]));
            merged.uvs.push_back(mesh.uvs[v]);
            merged.colors.push_back(item.material.baseColor);
        }
        for (uint32_t index : mesh.indices) merged.indices.push_back(base + index);
    }
    render::DrawItem item;
    item.mesh = renderer.device()->CreateMesh(merged);
    bare.items.push_back(item);
    return bare;
}

double TimeOf(auto&& draw) {
    const auto start = Clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_HeaviestStageAgainstBareDraw(benchmark::State& state) {
    WindowedGame game(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    render::RenderSystem* renderer = game.renderer();
    if (!renderer) return state.SkipWithError("no window or GL context");
    const int level = HeaviestLevel(game);
    game.PlayLevel(level);
    const render::FrameDesc bare = BareFrame(*renderer);
    double full = 0, plain = 0;
    for (auto _ : state) {
        plain += TimeOf([&] { renderer->device()->Render(bare); });
        const double frame = TimeOf([&] { game.Frames(1); });
        full += frame;
        state.SetIterationTime(frame);
    }
    const double n = double(state.iterations());
    state.counters["level"] = level;
    state.counters["frame_ms"] = 1000 * full / n;
    state.counters["bare_ms"] = 1000 * plain / n;
    state.counters["ratio"] = full / plain;
    state.counters["fps"] = n / full;
    state.counters["triangles"] = double(renderer->lastStats().triangles);
    state.counters["draw_calls"] = renderer->lastStats().drawCalls;
}

BENCHMARK(BM_HeaviestStageAgainstBareDraw)
    ->ArgNames({"w", "h", "quality"})
    ->Args({1280, 720, 3})
    ->Args({1280, 720, 2})
    ->Args({1280, 720, 1})
    ->Args({540, 960, 3})
    ->Args({540, 960, 2})
    ->Args({540, 960, 1})
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);  // a weak phone GPU: two rasteriser threads
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
