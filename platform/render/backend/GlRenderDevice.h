#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/render/backend/GlProgram.h"
#include "platform/render/backend/GlShaderSources.h"
#include "platform/render/backend/OverlayGeometry.h"
#include "platform/render/backend/RenderDevice.h"
#include "platform/render/backend/WorldQuadGeometry.h"

namespace render {

struct GlDeviceOptions {
    // Multisampled 3D drawing (resolved before the post effects); phones
    // do 4 nearly for free, software rasterisers pay for every sample.
    int msaaSamples = 0;
    int shadowMapSize = 2048;
};

// Draws frames with the GL or GLES context current on this thread. Opaque
// meshes are instanced by mesh, texture and lighting model, so colour
// variations of one shape cost one draw call; transparent things (blended
// meshes, sprites, lines, particles) are sorted far to near.
class GlRenderDevice final : public RenderDevice {
public:
    [[nodiscard]] static std::unique_ptr<GlRenderDevice> Create(
        std::string& error, const GlDeviceOptions& options = {});
    ~GlRenderDevice() override;

    // A none handle for a mesh without positions or with indices out of range.
    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureHandle CreateTexture(const Image& image, const TextureOptions& options) override;
    void DestroyTexture(TextureHandle texture) override;
    glm::ivec2 TextureSize(TextureHandle texture) const override;
    void SetFontAtlas(std::shared_ptr<FontAtlas> atlas) override;
    void Render(const FrameDesc& frame) override;
    Image ReadPixels() override;
    RenderStats LastFrameStats() const override { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        glm::ivec2 size{0};
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
    };
    // A run of instances of one mesh with one texture and lighting model.
    struct MeshRun {
        const GpuMesh* mesh;
        GLuint texture;
        bool unlit;
        uint32_t firstInstance;
        uint32_t instanceCount;

        bool Continues(const GpuMesh* m, GLuint t, bool u) const {
            return mesh == m && texture == t && unlit == u;
        }
    };
    // A run of world-quad vertices with one texture and blend mode.
    struct QuadRun {
        GLuint texture;
        bool additive;
        uint32_t firstVertex;
        uint32_t vertexCount;
    };
    struct TransparentDraw {
        bool isMesh;
        size_t run;
    };

    GlRenderDevice(GlDialect dialect, const GlDeviceOptions& options)
        : dialect_(dialect), options_(options) {}
    bool Init(std::string& error);
    GlProgram* PostProgram(bool radialBlur, const std::vector<ColorEffectKind>& colorEffects);

    void RenderShadowMap(const FrameDesc& frame);
    void RenderCamera(const FrameDesc& frame, const CameraDesc& camera);
    void CollectCamera(const FrameDesc& frame, const CameraDesc& camera, const CameraBasis& basis);
    void DrawMeshRun(const MeshRun& run);
    void DrawQuadRun(const QuadRun& run);
    void DrawSky(const FrameDesc& frame, const CameraDesc& camera, const CameraBasis& basis);
    void DrawFullScreenTriangle();
    void SetSceneUniforms(GlProgram& program, const FrameDesc& frame, const CameraDesc& camera,
                          const CameraBasis& basis);
    bool PostEffectsActive(const FrameDesc& frame) const;
    void ApplyPostEffects(const FrameDesc& frame);
    void DrawOverlay(const FrameDesc& frame);
    void EnsureSceneTarget(const glm::ivec2& size);
    void EnsureMultisampleTarget(const glm::ivec2& size);
    void Blit(GLuint fromFramebuffer, GLuint toFramebuffer);
    void DrawInstances(const GpuMesh& mesh, uint32_t firstInstance, uint32_t instanceCount);
    GLuint TextureId(TextureHandle texture, GLuint fallback) const;
    void CountDraw(int64_t triangles);

    GlDialect dialect_;
    GlDeviceOptions options_;
    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;

    std::unique_ptr<GlProgram> meshPrograms_[2][2];  // [unlit][shadows]
    std::unique_ptr<GlProgram> shadowProgram_;
    std::unique_ptr<GlProgram> worldQuadProgram_;
    std::unique_ptr<GlProgram> skyProgram_;
    std::unique_ptr<GlProgram> overlayProgram_;
    std::map<std::string, std::unique_ptr<GlProgram>> postPrograms_;

    GLuint instanceBuffer_ = 0;
    GLuint worldQuadVao_ = 0, worldQuadBuffer_ = 0;
    GLuint overlayVao_ = 0, overlayBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint whiteTexture_ = 0, softDotTexture_ = 0;
    GLuint shadowFramebuffer_ = 0, shadowMap_ = 0;
    GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
    GLuint msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    glm::ivec2 msaaSize_{0};

    std::shared_ptr<FontAtlas> atlas_;
    GLuint atlasTexture_ = 0;
    OverlayGeometry overlay_;

    // Per-camera work lists, kept to reuse their memory.
    std::vector<Instance> instances_;
    std::vector<WorldVertex> worldVertices_;
    std::vector<MeshRun> opaqueRuns_;
    std::vector<MeshRun> transparentMeshRuns_;
    std::vector<QuadRun> quadRuns_;
    std::vector<TransparentDraw> transparentDraws_;

    bool shadowsActive_ = false;
    glm::mat4 shadowMatrix_{1.0f};
    glm::ivec2 frameSize_{0};
    RenderStats stats_;
};

}  // namespace render
