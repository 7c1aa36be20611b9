// The graphics quality is chosen once, from what the first seconds of play
// cost in a window. Frames that also carry start work (a page decodes its
// sounds there) are left out, or a device would be given less than it draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/Core.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/GraphicsQuality.h"

namespace {

class LoadingForFrames : public core::EngineSystem {
public:
    explicit LoadingForFrames(int frames) : left_(frames) {}
    void EndFrame() override {
        if (left_ > 0) --left_;
    }
    bool LoadingInFrames() const override { return left_ > 0; }

private:
    int left_;
};

}  // namespace

TEST(QualityChoice, WaitsUntilNoSystemLoadsInTheFrames) {
    const std::filesystem::path dataDir = headless::HeadlessGame::MakeTempDir("archery-quality");
    {
        core::EngineOptions options;
        options.headless = false;
        options.dataDir = dataDir;
        options.assetDir = headless::GameAssets();
        options.seeded = true;
        options.logLevel = "error";
        core::Engine engine(options);
        constexpr int kLoadingFrames = 40;
        engine.AddSystem(std::make_unique<LoadingForFrames>(kLoadingFrames));
        ASSERT_TRUE(engine.Start());
        ASSERT_FALSE(render::GraphicsQuality::Chosen()) << "a fresh data folder";

        // The choice skips 30 frames and times 90 once the loading is over.
        int frames = 0;
        while (!render::GraphicsQuality::Chosen() && frames < 400) {
            engine.Frame(1.0f / 60);
            ++frames;
        }
        EXPECT_TRUE(render::GraphicsQuality::Chosen());
        EXPECT_GE(frames, kLoadingFrames + 120);
        EXPECT_LE(frames, kLoadingFrames + 122);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
