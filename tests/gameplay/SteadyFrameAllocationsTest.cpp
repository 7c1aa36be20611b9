// A steady frame of the shipped game allocates nothing on the heap: idle in
// play and while an arrow flies, headless and drawn in a window. Every
// operator new is counted while a frame runs, when the call comes from the
// game's own code (a return address inside this executable, which links the
// game statically); the GL driver's allocations come from its own library.
// ARCHERY_ALLOC_TRACE=1 prints where each counted allocation came from.
#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "gameplay/Gameplay.h"
#include "platform/core/Core.h"
#include "platform/headless/HeadlessGame.h"
#include "shooting/Shooting.h"

extern "C" char __executable_start;
extern "C" char __etext;

namespace {

bool g_counting = false;
bool g_inHook = false;
int g_count = 0;

bool FromOwnCode() {
    void* frames[10];
    const int depth = backtrace(frames, 10);
    for (int i = 1; i < depth; ++i) {
        const char* at = static_cast<const char*>(frames[i]);
        if (at >= &__executable_start && at < &__etext) {
            if (std::getenv("ARCHERY_ALLOC_TRACE")) {
                std::fprintf(stderr, "allocation:\n");
                backtrace_symbols_fd(frames, depth, 2);
            }
            return true;
        }
    }
    return false;
}

void Count() {
    if (!g_counting || g_inHook) return;
    g_inHook = true;
    if (FromOwnCode()) ++g_count;
    g_inHook = false;
}

}  // namespace

// These replacements are the program's only new and delete, so malloc and
// free match; GCC cannot see that across the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

class SteadyFrames : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dataDir_ = headless::HeadlessGame::MakeTempDir("archery-alloc");
        core::EngineOptions options;
        options.headless = GetParam();
        options.dataDir = dataDir_;
        options.assetDir = headless::GameAssets();
        options.seeded = true;
        options.logLevel = "error";
        engine_ = std::make_unique<core::Engine>(options);
        ASSERT_TRUE(engine_->Start());
        core::Log::SetLevel(core::LogLevel::Error);
        std::string error;
        core::PreferencesStore::SetFromText("CompletedLevels=2", error);
        // Chosen already, so the run does not time its first frames and choose one mid-count.
        core::PreferencesStore::SetFromText("GraphicsQuality=3", error);
        core::PersistedBase::ForgetAll();
        ASSERT_TRUE(core::SceneManager::LoadNow("GamePlay"));
        Frames(3);
        ASSERT_TRUE(GamePlayManager::me);
        GamePlayManager::me->CallMethod("Play");
        Frames(60);  // the bow raised, props settled, every first frame behind
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(1.0f / 60);
    }
    int CountedFrames(int count) {
        g_count = 0;
        g_counting = true;
        Frames(count);
        g_counting = false;
        return g_count;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<core::Engine> engine_;
};

TEST_P(SteadyFrames, IdleInPlayAllocateNothing) {
    Frames(30);  // a second pass over what the first frames of play filled
    EXPECT_EQ(CountedFrames(60), 0);
}

TEST_P(SteadyFrames, FramesOfAnArrowFlightAllocateNothing) {
    auto arrows = core::GameObject::FindObjectsOfType<Arrow>(true);
    ASSERT_EQ(arrows.size(), 1u);
    auto enemies = core::GameObject::FindObjectsOfType<EnemyBody>();
    ASSERT_FALSE(enemies.empty());
    Arrow& arrow = *arrows.front();
    // A shot at an enemy flies for a second with the arrow camera; a warm-up
    // flight first, as a player's first shot fills what later ones reuse.
    // The world stands still during a flight, as after a real shot.
    const core::Vector3 from = arrow.transform().position();
    const core::Vector3 above = enemies.front()->transform().position() + core::Vector3(0, 5, 0);
    core::Time::timeScale = 0;
    arrow.Create(from, above, true);
    Frames(90);
    core::Time::timeScale = 0;
    arrow.Create(from, above, true);
    Frames(5);
    ASSERT_GT(arrow.timer, 0.0f);
    EXPECT_EQ(CountedFrames(40), 0);
    EXPECT_GT(arrow.timer, 0.0f);  // still in flight when counting stopped
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, SteadyFrames, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

}  // namespace
