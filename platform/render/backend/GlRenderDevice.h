#pragma once

#include <GLES3/gl31.h>

#include <cstdint>
#include <functional>
#include <string>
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
    // do 4 nearly for free, software rasterisers pay for every sample. A
    // frame may ask for more (FrameDesc::msaaSamples); the GL's limit holds.
    int msaaSamples = 0;
    // The largest shadow map; a small view or a light asking for less gets a
    // smaller one (see DirectionalLight::shadowResolution).
    int shadowMapSize = 1024;
    // Where a shader that fails to compile is reported (standard error if none).
    std::function<void(const std::string& error)> reportError = nullptr;
};

// Draws frames with the GL or GLES context current on this thread. Opaque
// meshes are instanced by mesh, texture and lighting model, so colour
// variations of one shape cost one draw call; transparent things (blended
// meshes, sprites, lines, particles) are sorted far to near. The casters
// that stay put are drawn into a shadow map once; those that move are drawn
// over a copy of it in the frames they move, in a coarser form where they
// are round. Colour effects are applied as the scene is drawn, and only the
// radial blur takes a pass of its own. A steady frame allocates nothing:
// work lists keep their memory.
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
    // Programs compiled so far, of how many there are.
    int ProgramsBuilt() const;
    int ProgramCount() const { return int(programs_.size()); }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        // Where the vertex array's instance attributes point in the instance
        // buffer; a batch that starts there needs no new set-up.
        size_t instanceBase = SIZE_MAX;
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
        GpuMesh* mesh;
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

    // The frame's colour effects as the POST shader variants take them.
    struct PostUniforms {
        int count = 0;
        char steps[5] = {};  // kVignetteStep, kGradeStep
        glm::vec4 a[4]{}, b[4]{};
    };

    GlRenderDevice(GlDialect dialect, const GlDeviceOptions& options)
        : dialect_(dialect), options_(options) {}
    void Init();
    void PreparePost(const FrameDesc& frame);
    // The programs with colour effects written for this frame's list of them.
    void UsePostSteps();
    std::string_view Steps(bool post) const { return post ? postSteps_ : std::string_view(); }
    void SetPostUniforms(GlProgram& program, glm::ivec2 screenSize) const;
    // A depth map and the framebuffer that draws it.
    struct ShadowTarget {
        GLuint framebuffer = 0, map = 0;
    };
    static ShadowTarget MakeShadowTarget();
    void EnsureShadowMaps(int size);

    void RenderShadowMap(const FrameDesc& frame);
    void RenderCamera(const FrameDesc& frame, const CameraDesc& camera);
    void CollectCamera(const FrameDesc& frame, const CameraDesc& camera, const CameraBasis& basis);
    void DrawMeshRun(const MeshRun& run);
    void DrawQuadRun(const QuadRun& run);
    // The sky gradient, or one colour, where nothing was drawn.
    void DrawBackground(const FrameDesc& frame, const CameraDesc& camera, const CameraBasis& basis,
                        const glm::vec3* flatColor);
    void DrawFullScreenTriangle();
    void SetSceneUniforms(GlProgram& program, const FrameDesc& frame, const CameraDesc& camera,
                          const CameraBasis& basis);
    void ApplyRadialBlur(const RadialBlurEffect& blur);
    void DrawOverlay(const FrameDesc& frame);
    // Builds the next program not drawn with yet, once the first frame is out.
    void FinishFrame();
    void UploadAtlasRows(int begin, int end, bool newStorage);
    void EnsureSceneTarget(const glm::ivec2& size);
    void EnsureMultisampleTarget(const glm::ivec2& size);
    // Averages the samples into `framebuffer` (the window's, or the scene texture's).
    void ResolveMultisample(GLuint framebuffer);
    void Blit(GLuint fromFramebuffer, glm::ivec2 fromSize, GLuint toFramebuffer, glm::ivec2 toSize);
    void DrawInstances(GpuMesh& mesh, uint32_t firstInstance, uint32_t instanceCount);
    GLuint TextureId(TextureHandle texture, GLuint fallback) const;
    void CountDraw(int64_t triangles);

    GlDialect dialect_;
    bool textureSwizzle_ = true;  // WebGL 2 has none
    GlDeviceOptions options_;
    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;

    // [post] indexes the variants with the colour effects drawn in, written
    // for the effects in postSteps_; another list of effects rebuilds them.
    LazyGlProgram meshPrograms_[2][2][2];  // [unlit][shadows][post]
    LazyGlProgram shadowProgram_;
    LazyGlProgram worldQuadPrograms_[2];
    LazyGlProgram skyPrograms_[2];
    LazyGlProgram overlayPrograms_[2];  // [plain]
    LazyGlProgram radialBlurProgram_;
    LazyGlProgram resolveProgram_;
    // Every program, in the order the frames after the first compile those
    // not drawn with yet, one a frame, so none waits for a later first use.
    std::vector<LazyGlProgram*> programs_;
    size_t nextProgramToBuild_ = 0;
    bool firstFrameDrawn_ = false;

    GLuint instanceBuffer_ = 0;
    GLuint worldQuadVao_ = 0, worldQuadBuffer_ = 0;
    GLuint overlayVao_ = 0, overlayBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint whiteTexture_ = 0, softDotTexture_ = 0;
    // The casters that stay put, drawn once; and a copy of it with the
    // movers drawn over, redrawn when one of them moves.
    ShadowTarget stillShadow_, liveShadow_;
    GLuint sampledShadowMap_ = 0;  // this frame's: the still one while nothing moves
    int shadowMapSize_ = 0;
    GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
    GLuint msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    // Where the GL has multisample textures, the samples are a texture that
    // a shader of ours resolves straight into the window: a blit could not
    // (the window's format lacks alpha), and software renderers build their
    // own blit programs anew at every start, where ours come from the
    // driver's shader cache. Elsewhere a renderbuffer that a blit resolves.
    bool multisampleTextures_ = false;
    GLuint msaaColorTexture_ = 0;
    glm::ivec2 msaaSize_{0};
    int maxSamples_ = 0;     // what the GL offers
    int msaaSamples_ = 0;    // this frame's
    int msaaAllocated_ = 0;  // the multisample target's

    std::shared_ptr<FontAtlas> atlas_;
    GLuint atlasTexture_ = 0;
    OverlayGeometry overlay_;

    struct OpaqueKey {
        bool unlit;
        GLuint texture;
        uint32_t mesh;
        float depth;
        size_t item;
    };
    enum class TransparentKind { Mesh, Sprite, Line, Particles };
    struct TransparentKey {
        float depth;
        TransparentKind kind;
        size_t index;
    };

    // Per-frame and per-camera work lists, kept to reuse their memory.
    std::vector<size_t> cameraOrder_;
    std::vector<size_t> casters_;
    std::vector<OpaqueKey> opaqueKeys_;
    std::vector<TransparentKey> transparentKeys_;
    std::vector<Instance> instances_;
    std::vector<WorldVertex> worldVertices_;
    std::vector<MeshRun> opaqueRuns_;
    std::vector<MeshRun> transparentMeshRuns_;
    std::vector<QuadRun> quadRuns_;
    std::vector<TransparentDraw> transparentDraws_;

    // What the shadow maps hold, caster by caster under this light.
    struct ShadowCaster {
        uint32_t mesh;
        glm::mat4 model;
        bool inStillMap;
        int stillFrames;  // since it last moved, up to kFramesToSettle
    };
    // Frames a moved caster must stay put to count as still again.
    static constexpr int kFramesToSettle = 30;
    std::vector<ShadowCaster> shadowCasters_;
    std::vector<size_t> casterOrder_;
    glm::mat4 shadowLightViewProjection_{0.0f};

    bool shadowsActive_ = false;
    glm::mat4 shadowMatrix_{1.0f};
    float shadowNormalOffset_ = 0;
    glm::ivec2 frameSize_{0};
    glm::ivec2 sceneDrawSize_{
        0};  // the 3D scene's pixels: the frame's, or fewer at a lower render scale
    bool postInPass_ = false;
    std::string postSteps_;
    PostUniforms post_;
    RenderStats stats_;
};

}  // namespace render
