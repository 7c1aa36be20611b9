#pragma once
// Draws the scene every frame: gathers cameras, meshes, lines, particles,
// sprites, the light and the post effects into one frame description for the
// backend, adds the overlays (the user interface), and writes screenshots.
// It also owns the window, so it feeds the window's input into the engine.
// Headless runs without a screenshot or a scenario make no window and draw
// nothing; a headless scenario draws only the frames it takes pictures of.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/render/backend/FrameDesc.h"

namespace render {

class RenderDevice;
class Window;
class FontAtlas;
class Camera;

class RenderSystem : public core::EngineSystem {
public:
    explicit RenderSystem(const core::EngineOptions& options);
    ~RenderSystem() override;
    // False when no window or GL context could be made.
    bool ok() const { return device_ != nullptr; }

    void BeginFrame() override;
    void Render() override;
    bool WantsQuit() const override { return quit_; }

    // Overlays add their items to the frame (the user interface does), each
    // through NextOverlayItem; a replay puts recorded world items in place of
    // the live ones.
    using OverlayProvider = std::function<void(FrameDesc&, RenderSystem&)>;
    static void AddOverlayProvider(OverlayProvider provider);
    // The next overlay item of the frame being gathered, unclipped; it may
    // still hold last frame's content, whose memory an assignment reuses.
    OverlayItem& NextOverlayItem();

    TextureHandle Texture(const std::string& assetPath);
    glm::ivec2 TextureSize(const std::string& assetPath);
    FontAtlas* font() const { return font_.get(); }
    Window* window() const { return window_.get(); }
    RenderDevice* device() const { return device_.get(); }
    RenderStats lastStats() const { return stats_; }
    const FrameDesc& lastFrame() const { return frame_; }

    static RenderSystem* Current();
    // Saves a PNG of the next frame drawn; false when nothing draws (no window could be made).
    static bool RequestScreenshot(std::string file);

    // A primitive mesh by name ("Box", "Sphere", ...); unknown names draw as a box.
    MeshHandle Mesh(const std::string& name);
    // Its coarser form for the shadow map; none where the mesh itself is as cheap.
    MeshHandle ShadowMesh(const std::string& name);

private:
    void Gather();
    // In a window, until the player's device has a quality: times the first seconds.
    void ChooseQualityOnce();

    core::EngineOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> device_;
    std::shared_ptr<FontAtlas> font_;
    std::map<std::string, MeshHandle> meshes_, shadowMeshes_;
    std::map<std::string, TextureHandle> textures_;
    FrameDesc frame_;
    size_t overlayUsed_ = 0;
    std::vector<Camera*> cameras_;
    int qualityFrames_ = 0;
    double qualityMs_ = 0;
    std::chrono::steady_clock::time_point lastRenderStart_;
    RenderStats stats_;
    bool quit_ = false;
    std::vector<core::KeyCode> releaseNextFrame_;
    std::vector<std::string> requestedShots_;
};

}  // namespace render
