#pragma once
// The run loop. One frame, in this order: input, first frames, fixed physics
// steps (physics-step moments, then the simulation with its collision and
// trigger dispatch), frame moments, delayed calls, routines, late frame,
// render, then deferred destroys and scene loads. Tests and the game drive
// the same loop.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SystemOrder.h"

namespace core {

struct EngineOptions {
    bool headless = false;
    int frames = -1;  // -1: until quit
    std::string scene;
    float fixedDeltaTime = 0;  // > 0: every frame lasts exactly this long
    std::filesystem::path dataDir;
    std::filesystem::path assetDir;
    uint64_t seed = 0;
    bool seeded = false;
    std::string logLevel;
    std::vector<std::string> setPrefs;
    std::string date;
    std::string dumpFile;
    int dumpFrame = -1;  // -1: after the last frame
    std::string inputScript;
    std::string scenario;  // a scripted run with checks; the exit code tells whether it passed
    std::string screenshotFile;
    int screenshotFrame = -1;
    int width = 540, height = 960;
    bool notch = false;  // simulates a phone's notch at the top of the screen
};

// A platform service that takes part in the frame (window and input, physics, animation, audio,
// render).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*step*/) {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void OnSceneUnloading() {}
    virtual bool WantsQuit() const { return false; }
    // Whether this system still does one-off start work inside the frames
    // (a page decodes its sounds there), so they do not show what play costs.
    virtual bool LoadingInFrames() const { return false; }
};

// Modules register how to make their system; the engine makes them in order.
struct SystemFactory {
    int order;  // lower runs earlier in each moment (core::SystemOrder)
    std::function<std::unique_ptr<EngineSystem>(const EngineOptions&)> make;
};
bool RegisterSystem(int order,
                    std::function<std::unique_ptr<EngineSystem>(const EngineOptions&)> make);

// Game statics live for one run of the engine, which is one start of the
// application: a module registers how to put its statics back, and every
// Engine::Start does so before the first scene loads. Returns true, for
// registration from a static initialiser.
bool OnRunStart(std::function<void()> reset);

class Engine {
public:
    static Engine* Current();

    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Applies the options (assets, preferences, date, seed), makes the registered
    // systems and loads the first scene. False when that scene failed to load.
    bool Start();
    // One frame lasting `unscaledDelta` seconds.
    void Frame(float unscaledDelta);
    // Runs frames until the frame count, a quit or the window closes; returns
    // the exit code. Each platform has its loop: a plain loop on a desktop; in
    // the web page the browser's frames call Tick, and Run never returns.
    int Run();
    // One frame timed by the clock (or the fixed frame time). False instead,
    // after the last frame's dump, when the run is over.
    bool Tick();
    // A non-zero code makes Run return it (a scripted run that failed its checks).
    void Quit(int exitCode = 0) {
        quitRequested_ = true;
        if (exitCode != 0) exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return sceneFailed_ ? 1 : exitCode_; }

    const EngineOptions& options() const { return options_; }
    void AddSystem(std::unique_ptr<EngineSystem> system, int order = 500);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
        return nullptr;
    }
    void NotifySceneUnloading();
    bool LoadingInFrames() const;
    int physicsStepsLastFrame() const { return physicsStepsLastFrame_; }
    static constexpr int kMaxPhysicsStepsPerFrame = 8;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

private:
    struct Entry {
        int order;
        std::unique_ptr<EngineSystem> system;
    };
    EngineOptions options_;
    std::vector<Entry> systems_;
    float physicsAccumulator_ = 0;
    std::chrono::steady_clock::time_point lastFrameStart_;
    const std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    int physicsStepsLastFrame_ = 0;
    bool quitRequested_ = false;
    bool sceneFailed_ = false;
    int exitCode_ = 0;
};

}  // namespace core
