// A stage-sized frame (150 objects, 20 overlay elements) at 1280x720 against
// a bare draw of the same triangles in one call with the same shader. On a
// software rasteriser fill rate dominates, so the ratio is what matters.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/GlRenderDevice.h"
#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/RenderMath.h"
#include "platform/render/backend/Window.h"

namespace {

using namespace render;

// The ground counts as one of these, which leaves 149 scattered objects.
constexpr int kObjects = 150;
constexpr int kOverlayElements = 20;

// The handle at an index belongs to the mesh at the same index; Merge relies on that to get from a
// draw item back to its vertices.
struct Stage {
    std::vector<MeshData> meshes;
    std::vector<MeshHandle> handles;
    FrameDesc frame;  // the real frame
    FrameDesc bare;   // the same triangles merged into one item
};

// A repeatable hash with no state: the same i and salt give the same value, so each run draws the
// same scene. Subtracting the floor keeps negative x in range too: -2.25 gives -2.25 + 3 = 0.75.
float Random(int i, int salt) {
    const float x = std::sin(float(i) * 12.9898f + float(salt) * 78.233f) * 43758.5453f;
    return x - std::floor(x);
}

// Bakes each item's transform and colour into its vertices, so that a single draw item can stand
// for them all. Triangles keep the order of the items, which decides what early depth testing can
// reject.
MeshData Merge(const std::vector<DrawItem>& items, const std::vector<MeshData>& meshes,
               const std::vector<MeshHandle>& handles) {
    MeshData merged;
    for (const DrawItem& item : items) {
        // Every item's mesh must be among the handles; for one that is not, the search would give
        // an index past the end of meshes.
        const size_t m =
            size_t(std::find(handles.begin(), handles.end(), item.mesh) - handles.begin());
        const MeshData& mesh = meshes[m];
        // Taken before this mesh's vertices are appended. If 24 vertices are already there, index
        // 3 of this mesh becomes 27.
        const auto base = uint32_t(merged.positions.size());
        // The inverse transpose keeps normals perpendicular to their surface even under uneven
        // scaling; normalizing below removes the change in length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            merged.positions.push_back(glm::vec3(item.model * glm::vec4(mesh.positions[v], 1)));
            merged.normals.push_back(glm::normalize(normalMatrix * mesh.normals[v]));
            merged.uvs.push_back(mesh.uvs[v]);
            // One item has one material, so differing colours can survive the merge only per
            // vertex.
            merged.colors.push_back(item.material.baseColor);
        }
        for (uint32_t index : mesh.indices) merged.indices.push_back(base + index);
    }
    return merged;
}

Stage BuildStage(RenderDevice& device, glm::ivec2 size) {
    Stage stage;
    // The plane must stay last: the ground takes the last handle, and the scattered objects choose
    // among those before it.
    stage.meshes = {BoxMesh(),
                    SphereMesh(0.5f, 12, 8, Shading::Flat),
                    SphereMesh(0.5f, 24, 16, Shading::Smooth),
                    CapsuleMesh(0.5f, 2, 16, 4, Shading::Smooth),
                    CylinderMesh(0.5f, 2, 10, Shading::Flat),
                    ConeMesh(0.5f, 1, 7, Shading::Flat),
                    PlaneMesh({60, 60}, 1)};
    for (const MeshData& mesh : stage.meshes) stage.handles.push_back(device.CreateMesh(mesh));

    FrameDesc& frame = stage.frame;
    frame.screenSize = size;
    CameraDesc camera;
    camera.view =
        ViewFromCameraPose({0, 2.5f, -6}, glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    camera.projection = PerspectiveLH(55, float(size.x) / float(size.y), 0.1f, 100);
    frame.cameras.push_back(camera);

    const glm::vec4 palette[] = {{0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.5f, 0.8f, 1},
                                 {0.7f, 0.5f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1},
                                 {0.3f, 0.6f, 0.3f, 1}, {0.9f, 0.8f, 0.3f, 1}};
    DrawItem ground;
    ground.mesh = stage.handles.back();
    ground.material.baseColor = {0.5f, 0.7f, 0.4f, 1};
    frame.items.push_back(ground);
    for (int i = 1; i < kObjects; ++i) {
        DrawItem item;
        // The modulus of 6 leaves out the plane. The palette also has 6 entries, so shape and
        // colour repeat together: objects 1 and 7 share both.
        item.mesh = stage.handles[size_t(i) % (stage.handles.size() - 1)];
        item.material.baseColor = palette[size_t(i) % std::size(palette)];
        // Spreads the objects over x from -8 to 8, y from 0.3 to 3.3 and z from 3 to 17, in front
        // of the camera at z = -6.
        const glm::vec3 position((Random(i, 1) - 0.5f) * 16, 0.3f + Random(i, 2) * 3,
                                 3 + Random(i, 3) * 14);
        // Applied right to left: scale by 0.4 to 1, turn about the object's own vertical axis,
        // then move into place.
        item.model = glm::translate(glm::mat4(1), position) *
                     glm::rotate(glm::mat4(1), Random(i, 4) * 6.28f, glm::vec3(0, 1, 0)) *
                     glm::scale(glm::mat4(1), glm::vec3(0.4f + 0.6f * Random(i, 5)));
        frame.items.push_back(item);
    }

    for (int i = 0; i < kOverlayElements; ++i) {
        // Five columns 240 apart, in rows 150 apart. At a height of 720, element 7 is in column 2
        // of row 1, at x = 520 and y = 490.
        const glm::vec2 at(40.0f + float(i % 5) * 240.0f,
                           float(size.y) - 80.0f - float(i / 5) * 150.0f);
        if (i % 2 == 0) {
            OverlayQuad quad;
            quad.corners = {at, at + glm::vec2(200, 0), at + glm::vec2(200, 60),
                            at + glm::vec2(0, 60)};
            quad.color = {0.1f, 0.1f, 0.2f, 0.6f};
            frame.overlay.push_back({quad, false, {}});
        } else {
            OverlayText text;
            text.text = "Level " + std::to_string(i);
            text.rectSize = {200, 60};
            // The third column holds the translation. Moving one column left puts label 1 at x =
            // 40, over quad 0, so text is blended over a panel.
            text.transform[2] = glm::vec3(at - glm::vec2(240, 0), 1);
            text.style.size = 30;
            text.style.vertical = VerticalAlign::Middle;
            frame.overlay.push_back({text, false, {}});
        }
    }

    stage.bare.screenSize = size;
    // The same camera gives both frames the same view; overlay, light and post effects are left at
    // their defaults here.
    stage.bare.cameras = frame.cameras;
    // The ground goes last, so early depth testing spares it as it spares
    // the sorted frame: the bare draw is the best one call can do.
    std::vector<DrawItem> groundLast(frame.items.begin() + 1, frame.items.end());
    groundLast.push_back(frame.items.front());
    DrawItem merged;
    // The item keeps its default model and material, because transforms and colours are already in
    // the merged vertices.
    merged.mesh = device.CreateMesh(Merge(groundLast, stage.meshes, stage.handles));
    stage.bare.items.push_back(merged);
    return stage;
}

// Members are destroyed in reverse order, so the device goes before the window it draws in. Keep
// the window first.
struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderDevice> device;
    Stage stage;
};

// One device per antialiasing setting, made once: creating GL contexts per
// benchmark run would measure start-up, not frames.
Context* Get(int msaaSamples) {
    static std::unique_ptr<Context> contexts[2];
    // Settings 0 and 1 share the first slot and anything higher the second. The first call for a
    // slot fixes its sample count: after a call with 4, a call with 8 would return the device made
    // for 4.
    auto& context = contexts[msaaSamples > 1];
    if (context) return context.get();
    std::string error;
    WindowOptions options;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    // Waiting for the display's refresh would otherwise be counted as frame time.
    options.vsync = false;
    auto window = Window::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return nullptr;
    }
    auto device =
        GlRenderDevice::Create(error, {.msaaSamples = msaaSamples, .shadowMapSize = 2048});
    auto atlas = FontAtlas::LoadSystemFont(error);
    // Nothing is stored until everything has been created, so a failure leaves the slot empty and
    // the next call tries again.
    if (!device || !atlas) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return nullptr;
    }
    device->SetFontAtlas(std::move(atlas));
    context = std::make_unique<Context>();
    context->stage = BuildStage(*device, window->DrawableSize());
    context->window = std::move(window);
    context->device = std::move(device);
    return context.get();
}

// The values travel as plain integers through the benchmark arguments and are cast back in
// BM_StageFrame.
enum Variant { kPlain, kSky, kShadows, kPost, kEverything };

void RunFrames(benchmark::State& state, const FrameDesc& frame, GlRenderDevice& device) {
    device.Render(frame);  // warm up: shaders and glyphs
    // Finishes the warm-up's drawing, so none of it runs into the first timed iteration.
    glFinish();
    for (auto _ : state) {
        device.Render(frame);
        // GL calls may return before the drawing is done; without this wait the loop could time
        // little more than submission.
        glFinish();
    }
    state.counters["draw_calls"] = device.LastFrameStats().drawCalls;
    state.counters["triangles"] = double(device.LastFrameStats().triangles);
}

void BM_BareDraw(benchmark::State& state) {
    Context* context = Get(0);
    if (!context) return state.SkipWithError("no GL context");
    RunFrames(state, context->stage.bare, *context->device);
}

void BM_StageFrame(benchmark::State& state) {
    Context* context = Get(int(state.range(1)));
    if (!context) return state.SkipWithError("no GL context");
    // A copy, since the context outlives this run: changes made to the shared frame would carry
    // over into later variants.
    FrameDesc frame = context->stage.frame;
    const auto variant = Variant(state.range(0));
    if (variant == kSky || variant == kEverything) frame.cameras[0].clear = ClearFlags::Sky;
    if (variant == kShadows || variant == kEverything) {
        frame.light.shadows = true;
        // The middle of the scattered objects, whose x runs from -8 to 8 and z from 3 to 17.
        frame.light.shadowCenter = {0, 0, 10};
        frame.light.shadowExtent = 12;
    }
    if (variant == kPost || variant == kEverything) {
        frame.postEffects = {ColorGradeEffect{}, VignetteEffect{}};
    }
    RunFrames(state, frame, *context->device);
}

// The two frames alternate inside one loop, so load from elsewhere on the
// machine hits both alike and the ratio stays meaningful.
void BM_StageAgainstBareDraw(benchmark::State& state) {
    Context* context = Get(0);
    if (!context) return state.SkipWithError("no GL context");
    GlRenderDevice& device = *context->device;
    auto timeFrame = [&](const FrameDesc& frame) {
        const auto start = std::chrono::steady_clock::now();
        device.Render(frame);
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // One untimed draw of each frame keeps first-use costs out of the totals.
    timeFrame(context->stage.frame);
    timeFrame(context->stage.bare);
    double stage = 0, bare = 0;
    for (auto _ : state) {
        // The bare frame goes first, so the device's last statistics, read after the loop, are
        // those of the stage frame.
        bare += timeFrame(context->stage.bare);
        const double frame = timeFrame(context->stage.frame);
        stage += frame;
        // Only the stage frame counts as the iteration's time; the bare draw shows up in the
        // counters alone.
        state.SetIterationTime(frame);
    }
    const double n = double(state.iterations());
    state.counters["stage_ms"] = 1000 * stage / n;
    state.counters["bare_ms"] = 1000 * bare / n;
    // Both totals cover the same iterations, so this is also the ratio of the means: 12 ms against
    // 4 ms gives 3.
    state.counters["ratio"] = stage / bare;
    state.counters["draw_calls"] = device.LastFrameStats().drawCalls;
}

BENCHMARK(BM_StageAgainstBareDraw)->Unit(benchmark::kMillisecond)->UseManualTime();
// Wall time, because a software rasteriser may draw on other threads, whose work the main thread's
// CPU time would miss.
BENCHMARK(BM_BareDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageFrame)
    ->ArgNames({"variant", "msaa"})
    ->Args({kPlain, 0})
    ->Args({kSky, 0})
    ->Args({kShadows, 0})
    ->Args({kPost, 0})
    ->Args({kEverything, 0})
    ->Args({kEverything, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
