/*
 * Starts a run, advances it frame by frame and tears it down. Start applies the options, makes the
 * systems from the registered factories and loads the first scene. Tick then chooses a frame
 * length and gives it to Frame, which alternates between the systems, in their sorted order, and
 * the world's moments. A quit only sets a flag that the next Tick reads, so the frame in progress
 * is completed. Factories and resets are kept outside the engine, so a later engine in the same
 * process uses them again.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Assets.h"
#include "platform/core/Calendar.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Dump.h"
#include "platform/core/InputScript.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Persisted.h"
#include "platform/core/PreferencesStore.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#ifndef ARCHERY_ASSET_DIR
#define ARCHERY_ASSET_DIR "assets"
#endif

namespace core {
namespace {
Engine* g_current = nullptr;

std::vector<SystemFactory>& Factories() {
    // A static inside the function is built on first use, so modules can register from static
    // initialisers whatever order their files are initialised in.
    static std::vector<SystemFactory> factories;
    return factories;
}

std::vector<std::function<void()>>& RunStartResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

bool RegisterSystem(int order,
                    std::function<std::unique_ptr<EngineSystem>(const EngineOptions&)> make) {
    Factories().push_back({order, std::move(make)});
    return true;
}

bool OnRunStart(std::function<void()> reset) {
    RunStartResets().push_back(std::move(reset));
    return true;
}

Engine* Engine::Current() {
    return g_current;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    g_current = this;
}

Engine::~Engine() {
    // Objects go while the systems still exist, so code that runs during their removal can still
    // reach a system.
    World::Current().Clear();
    systems_.clear();
    SceneManager::Reset();
    PreferencesStore::Close();
    PersistedBase::ForgetAll();
    Input::Reset();
    // A newer engine may have taken the place already; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, int order) {
    systems_.push_back({order, std::move(system)});
    // Systems of equal order keep the order in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto& a, auto& b) { return a.order < b.order; });
}

bool Engine::LoadingInFrames() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const Entry& e) { return e.system->LoadingInFrames(); });
}

void Engine::NotifySceneUnloading() {
    for (auto& s : systems_) s.system->OnSceneUnloading();
}

bool Engine::Start() {
    Time::Reset();
    Input::Reset();
    if (!options_.logLevel.empty() && !Log::SetLevel(options_.logLevel))
        LogWarning("unknown log level '", options_.logLevel, "'");
    // A flag of its own tells whether a seed was given, so 0 is a usable seed.
    if (options_.seeded) Random::Seed(options_.seed);
    if (!options_.date.empty()) Calendar::SetToday(options_.date);
    Assets::SetRoot(options_.assetDir.empty() ? std::filesystem::path(ARCHERY_ASSET_DIR)
                                              : options_.assetDir);

    Layers::ResetToDefaults();
    std::string error;
    std::string startScene = options_.scene;
    if (auto settings = Assets::ReadJson(Assets::FileOf("ProjectSettings"), error)) {
        if (!Layers::Load(*settings, error))
            LogError(Assets::FileOf("ProjectSettings").string(), ": ", error);
        if (auto b = settings->find("buildScenes"); b != settings->end() && b->is_array()) {
            std::vector<std::string> scenes;
            for (auto& s : *b)
                if (s.is_string()) scenes.push_back(s.get<std::string>());
            SceneManager::SetBuildList(std::move(scenes));
        }
        // A scene named in the options wins; the settings file only fills the gap.
        if (startScene.empty()) startScene = settings->value("startScene", std::string());
    } else {
        LogWarning(error, "; using default layers and no build list");
    }
    // The scene's files are parsed beside the preferences' first syncs and the window.
    if (!startScene.empty()) Assets::PrefetchScene(startScene);
    // Ends the prefetch on each way out from here on, including the early returns for a bad input
    // script or a failed scene.
    struct EndPrefetchOnReturn {
        ~EndPrefetchOnReturn() { Assets::EndPrefetch(); }
    } endPrefetch;

    const std::filesystem::path dataDir =
        options_.dataDir.empty() ? DataFolder::Default() : options_.dataDir;
    PreferencesStore::Open(dataDir / "preferences.db");
    PersistedBase::ForgetAll();
    // Applied after the store is open and before systems or scene exist, so both start with these
    // values. A bad assignment is logged and the rest still apply.
    for (const auto& assignment : options_.setPrefs) {
        if (!PreferencesStore::SetFromText(assignment, error)) LogError("--set-pref: ", error);
    }

    Screen::SetSize(options_.width, options_.height);
    if (options_.notch) {
        // A portrait phone's notch and rounded bottom, as a device reports them.
        Rect safe{0, 0.03f * options_.height, static_cast<float>(options_.width),
                  0.91f * options_.height};
        // At the default height of 960 the safe area starts at 28.8 and is 873.6 high, which
        // leaves 57.6 beyond it.
        Screen::SetSize(options_.width, options_.height, &safe);
    }

    if (!options_.inputScript.empty()) {
        std::vector<ScriptedEvent> events;
        if (!InputScriptPlayer::Load(options_.inputScript, events, error)) {
            LogError("--input: ", error);
            return false;
        }
        // Added ahead of the registered systems, so the stable sort keeps it first among those of
        // order 0.
        AddSystem(std::make_unique<InputScriptPlayer>(std::move(events)), 0);
    }
    for (auto& reset : RunStartResets()) reset();
    // A factory may return null to sit out a run with these options.
    for (auto& f : Factories())
        if (auto system = f.make(options_)) AddSystem(std::move(system), f.order);

    if (!startScene.empty()) {
        if (!SceneManager::LoadNow(startScene)) {
            sceneFailed_ = true;
            return false;
        }
    }
    return true;
}

void Engine::Frame(float unscaledDelta) {
    World& world = World::Current();
    ++Time::frameCount;
    // A stall of two seconds counts as a third of a second, and a negative time as zero.
    Time::unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, kMaxFrameTime);
    Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::time += Time::deltaTime;

    for (auto& s : systems_) s.system->BeginFrame();
    // Runs before the fixed steps, so components already waiting get their start ahead of the
    // physics moments.
    world.RunPendingStarts();

    // Fixed steps from accumulated scaled time: none run while the world is frozen.
    physicsAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    const float step = Time::fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, a
    // frame of 0.05 runs two steps and carries 0.01 over.
    while (physicsAccumulator_ >= step - 1e-6f && steps < kMaxPhysicsStepsPerFrame) {
        Time::inFixedStep = true;
        // Code that reads deltaTime during a fixed step gets the step's length; the frame's own
        // value is put back after the loop.
        Time::deltaTime = step;
        world.RunFixedUpdate();
        for (auto& s : systems_) s.system->PhysicsStep(step);
        Time::inFixedStep = false;
        physicsAccumulator_ -= step;
        ++steps;
    }
    // Drops time that the step limit left over, so slow frames do not pile up work. With a step of
    // 0.02, a frame of 0.3 runs 8 steps and its remaining 0.14 is cut to 0.02.
    if (steps == kMaxPhysicsStepsPerFrame)
        physicsAccumulator_ = std::min(physicsAccumulator_, step);
    physicsStepsLastFrame_ = steps;
    // A frame call that changed the time scale is seen by this frame's later moments.
    Time::deltaTime = frameDelta;

    // Fixed steps may have added components; this lets them start before the update that follows.
    world.RunPendingStarts();
    world.RunUpdate();
    world.RunDelayedCalls(Time::deltaTime);
    world.RunRoutines(Time::deltaTime, Time::unscaledDeltaTime);
    for (auto& s : systems_) s.system->AfterUpdate();
    world.RunLateUpdate();
    for (auto& s : systems_) s.system->Render();
    for (auto& s : systems_) s.system->EndFrame();
    world.FlushDestroys();

    // Taken after the destroys and before a pending scene load, so it shows the scene this frame
    // ran.
    if (options_.dumpFile.size() && options_.dumpFrame == Time::frameCount)
        WriteDump(options_.dumpFile);
    if (SceneManager::HasPendingLoad() && !SceneManager::PerformPendingLoad()) sceneFailed_ = true;
    for (auto& s : systems_)
        if (s.system->WantsQuit()) quitRequested_ = true;
}

bool Engine::Tick() {
    // A negative limit means none. With a limit of 3, three calls run a frame and the fourth
    // returns false.
    if (quitRequested_ || (options_.frames >= 0 && Time::frameCount >= options_.frames)) {
        if (options_.dumpFile.size() && options_.dumpFrame < 0) WriteDump(options_.dumpFile);
        return false;
    }
    float dt = options_.fixedDeltaTime;
    if (dt <= 0) {
        const auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier start to measure from, so it is taken as a sixtieth of a
        // second.
        dt = Time::frameCount == 0 ? 1.0f / 60.0f
                                   : std::chrono::duration<float>(now - lastFrameStart_).count();
        // Measured from start to start, so the time spent inside Frame counts towards the next
        // frame.
        lastFrameStart_ = now;
    }
    Frame(dt);
    // What start-up measurements look for (bench_start); the frame is on screen now.
    if (Time::frameCount == 1)
        LogDebug(
            "first frame shown ",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - created_)
                .count(),
            " ms after the engine was made");
    return true;
}

}  // namespace core
