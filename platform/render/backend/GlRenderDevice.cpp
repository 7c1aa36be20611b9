/*
 * Turns a FrameDesc into OpenGL draws on the current context. Render settles the shadow maps,
 * colour effects and render target first, since these choose the program variants, then draws the
 * cameras by depth, brings the scene to the window and puts the overlay on top. For a camera,
 * CollectCamera sorts the visible things into runs over two shared arrays, instances_ and
 * worldVertices_, which RenderCamera streams to the GPU and draws run by run. Meshes and textures
 * live in maps keyed by handle: an item with an unknown mesh is skipped, an unknown texture gets a
 * fallback.
 */
#include "platform/render/backend/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <initializer_list>
#include <numeric>

#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/RenderMath.h"

namespace render {

namespace {

// MeshVertex takes locations 0 to 3, so the matrix columns sit at 4 to 7 and the tint at 8. A
// field added to MeshVertex moves this start.
constexpr GLuint kInstanceAttribute = 4;  // four columns of the model matrix, then the tint

// CreateMesh interleaves the separate arrays of MeshData into this layout. Its attribute list must
// name the fields in the order the shaders number them, because CreateVertexArray counts locations
// from that order.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    uint32_t color;
};

// The range is tested first because shifting a 32-bit value by 32 or more, or by a negative count,
// is undefined. With mask 5 (binary 101), layers 0 and 2 are drawn and layer 1 is not.
bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Squares each channel, so 0.5 becomes 0.25. SetSceneUniforms passes the light and ambient colours
// through it, while fog and sky colours go to the shaders as given.
glm::vec3 Squared(const glm::vec3& c) {
    return c * c;
}

// A zero direction from content would turn every lit pixel into NaN.
glm::vec3 LightDirection(const DirectionalLight& light) {
    const float length = glm::length(light.direction);
    // Too short to normalise: the light falls straight down instead. Shading and the shadow map
    // both ask here, so they agree on the direction.
    return length > 1e-6f ? light.direction / length : glm::vec3(0, -1, 0);
}

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer, hence the cast.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// One vertex input: floats, or four bytes read as a colour in 0..1.
struct VertexAttribute {
    GLint components;
    GLenum type;
    GLboolean normalized;
    size_t offset;
};

constexpr VertexAttribute Floats(GLint components, size_t offset) {
    return {components, GL_FLOAT, GL_FALSE, offset};
}

// Normalised bytes map 0..255 to 0..1, so 128 reaches the shader as about 0.502.
constexpr VertexAttribute PackedColor(size_t offset) {
    return {4, GL_UNSIGNED_BYTE, GL_TRUE, offset};
}

// A vertex array reading the attributes, at locations 0, 1, ... in order, from
// a buffer of its own; both are left bound.
void CreateVertexArray(GLuint& vertexArray, GLuint& buffer, GLsizei stride,
                       std::initializer_list<VertexAttribute> attributes) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    // Must be bound before the attribute pointers are set: each pointer call records the buffer
    // bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLuint location = 0;
    for (const VertexAttribute& attribute : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attribute.components, attribute.type, attribute.normalized,
                              stride, Offset(attribute.offset));
        ++location;
    }
}

// Replaces a buffer's contents with this frame's data.
template <class T>
void Stream(GLuint buffer, const std::vector<T>& data) {
    // Fresh storage on each call lets the driver keep the old contents for draws still under way.
    // The shadow pass and several cameras can therefore fill the same instance buffer within one
    // frame.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

// New storage for a texture, made on first use; the texture is left bound.
void StoreTexture(GLuint& texture, GLint internalFormat, glm::ivec2 size, GLenum format,
                  GLenum type, const void* pixels) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, type, pixels);
}

// Acts on the texture bound to GL_TEXTURE_2D, so it follows StoreTexture, which leaves its texture
// bound.
void SetSampling(GLint minify, GLint magnify, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Uploads tightly packed RGBA rows, bottom row first. The filter for shrinking starts as the one
// for enlarging and becomes a mipmap filter only when the mipmaps are made, since a texture
// without its mip levels would be incomplete under such a filter.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options) {
    GLuint id = 0;
    StoreTexture(id, GL_RGBA8, {width, height}, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint magnify = options.smooth ? GL_LINEAR : GL_NEAREST;
    GLint minify = magnify;
    if (options.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minify = options.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    SetSampling(minify, magnify, options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return id;
}

// GL wants the bottom row first; our images and uvs say v = 0 is the bottom.
std::vector<uint8_t> BottomRowFirst(const Image& image) {
    std::vector<uint8_t> flipped(image.Pixels().size());
    const size_t row = size_t(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y) {
        // In an image 3 rows high, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
        std::memcpy(&flipped[size_t(image.Height() - 1 - y) * row], image.Pixel(0, y), row);
    }
    return flipped;
}

// A white square whose alpha fades from the middle to nothing at the inscribed circle. The half
// added to x and y measures from pixel centres, so the dot is symmetric.
Image SoftDotImage() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / size * 2 - 1,
                        dy = (float(y) + 0.5f) / size * 2 - 1;
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // A smooth step of t, which is 1 in the middle and 0 from the circle outwards. Halfway
            // out t is 0.5, giving 0.25 * 2 = 0.5 and an alpha of 128; the slope is zero at both
            // ends, so no rim shows.
            p[3] = uint8_t(std::lround(255 * t * t * (3 - 2 * t)));
        }
    }
    return image;
}

enum class Blend {
    Off,
    // Over what is there; the alpha channel gathers coverage, which counts
    // only where alpha is written (the overlay).
    Over,
    // Adds the colour scaled by its alpha to what is there, so the order among additive draws does
    // not matter.
    Add,
};

// The fixed-function state one kind of drawing needs. Every pass sets all of
// it, so none depends on what the pass before left behind.
struct DrawState {
    bool depthTest;
    bool depthWrite;
    GLenum culledFace;  // GL_NONE: both sides show
    Blend blend;
    bool writeAlpha;
    bool depthBias = false;
};

// Back faces into the map, pushed back by an offset that grows with their
// slant to the light; with the normal offset of the lookup, lit faces stay
// free of acne.
constexpr DrawState kShadowCasters{true, true, GL_FRONT, Blend::Off, true, true};
// The frame's alpha stays opaque whatever the materials write.
constexpr DrawState kOpaqueMeshes{true, true, GL_BACK, Blend::Off, false};
// Drawn after the opaque meshes, only where nothing is.
constexpr DrawState kSky{true, false, GL_NONE, Blend::Off, false};
// Tested against depth but not written: a blended surface must not hide another one drawn after
// it. CollectCamera orders them far to near instead.
constexpr DrawState kBlendedMeshes{true, false, GL_BACK, Blend::Over, false};
// Sprites and ribbons show from both sides.
constexpr DrawState kBlendedQuads{true, false, GL_NONE, Blend::Over, false};
constexpr DrawState kAdditiveQuads{true, false, GL_NONE, Blend::Add, false};
// For triangles that cover the target and replace what it holds, so neither depth nor blending
// takes part.
constexpr DrawState kPostEffects{false, false, GL_NONE, Blend::Off, true};
// List order alone decides what lies on top, so depth is off. Alpha is written, and over a target
// cleared to alpha 1 it stays 1: 0.3 + 1 * (1 - 0.3) = 1.
constexpr DrawState kOverlay{false, false, GL_NONE, Blend::Over, true};

void Enable(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void ApplyDrawState(const DrawState& state) {
    Enable(GL_DEPTH_TEST, state.depthTest);
    // Less-or-equal lets a fragment at exactly the cleared depth of 1 pass, which the default
    // comparison would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    Enable(GL_CULL_FACE, state.culledFace != GL_NONE);
    if (state.culledFace != GL_NONE) {
        // Front faces are wound clockwise on screen, so the index order of meshes has to follow
        // that or they are culled from the wrong side.
        glFrontFace(GL_CW);
        glCullFace(state.culledFace);
    }
    Enable(GL_BLEND, state.blend != Blend::Off);
    if (state.blend == Blend::Over) {
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75. With the colour factors it would stay at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else if (state.blend == Blend::Add) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, state.writeAlpha ? GL_TRUE : GL_FALSE);
    Enable(GL_POLYGON_OFFSET_FILL, state.depthBias);
    if (state.depthBias) glPolygonOffset(2.0f, 2.0f);
}

// Draws into the whole of a framebuffer, without a scissor.
void UseTarget(GLuint framebuffer, glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
}

// Clears inside the scissor, if one is on; glClear obeys the write masks, so
// they open first.
void Clear(GLbitfield buffers, const glm::vec3& color = glm::vec3(0)) {
    // The masks stay open afterwards, so a pass that must not write alpha or depth applies its
    // DrawState after clearing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(buffers);
}

// GLES 3.1 and GL 3.2 on; WebGL 2 has none, nor their entry points.
bool HasMultisampleTextures(GlDialect dialect, const char* version) {
#ifdef __EMSCRIPTEN__
    (void)dialect, (void)version;
    return false;
#else
    if (dialect == GlDialect::Core330) return true;
    // The version counts as one number: "OpenGL ES 3.2" gives 32 and passes, 3.0 gives 30 and does
    // not. A string that does not parse counts as no support.
    int major = 0, minor = 0;
    return std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major * 10 + minor >= 31;
#endif
}

// An opaque plain quad from edge to edge leaves nothing of the 3D scene to see.
bool OverlayHidesScene(const FrameDesc& frame) {
    // Quads are judged one at a time: two halves that together fill the screen do not count.
    // Missing such a case costs a scene drawn for nothing, whereas a wrong yes would blank a
    // visible scene.
    const glm::vec2 screen(frame.screenSize);
    for (const OverlayItem& item : frame.overlay) {
        const auto* quad = std::get_if<OverlayQuad>(&item.content);
        // Text and textured quads may have holes, and an alpha below 1 lets the scene through.
        if (!quad || quad->texture || quad->color.a < 1.0f) continue;
        // A clip rectangle disqualifies the quad unless it holds the whole screen: on 1280 x 720,
        // a clip of 0, 0, 1280, 700 leaves a strip of 20 pixels open.
        if (item.clipped && (item.clipRect.x > 0 || item.clipRect.y > 0 ||
                             item.clipRect.x + item.clipRect.z < frame.screenSize.x ||
                             item.clipRect.y + item.clipRect.w < frame.screenSize.y))
            continue;
        const auto& c = quad->corners;  // bottom-left, bottom-right, top-right, top-left
        // Exact comparisons on purpose: a quad turned even slightly, or mirrored, is taken as not
        // covering.
        const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x &&
                             c[1].x == c[2].x && c[0].x < c[1].x && c[0].y < c[3].y;
        if (upright && c[0].x <= 0 && c[0].y <= 0 && c[2].x >= screen.x && c[2].y >= screen.y)
            return true;
    }
    return false;
}

}  // namespace

// Needs a current GL context, as do the calls on the device and its destruction. Returns null with
// a message when there is no context. Options are cut to what this GL offers before the device
// sees them.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(std::string& error,
                                                       const GlDeviceOptions& options) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current GL context";
        return nullptr;
    }
    // A browser's version string contains both "OpenGL ES" and "WebGL", so it takes the ES dialect
    // here and loses the texture swizzle below.
    const GlDialect dialect =
        std::strstr(version, "OpenGL ES") ? GlDialect::Es300 : GlDialect::Core330;
    GlDeviceOptions checked = options;
    GLint maxSamples = 0, maxTextureSize = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // One sample is the same as none and becomes 0. With a limit of 8, a wish for 4 stays 4 and a
    // wish for 16 becomes 8.
    checked.msaaSamples =
        checked.msaaSamples > 1 ? std::min(checked.msaaSamples, int(maxSamples)) : 0;
    checked.shadowMapSize = std::clamp(checked.shadowMapSize, 256, int(maxTextureSize));
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(dialect, checked));
    // These are set before Init because Init defines the resolve program only where multisample
    // textures exist.
    device->maxSamples_ = maxSamples;
    device->textureSwizzle_ = !std::strstr(version, "WebGL");
    device->multisampleTextures_ = HasMultisampleTextures(dialect, version);
    device->Init();
    return device;
}

void GlRenderDevice::Init() {
    LazyGlProgram::Reporter report = options_.reportError;
    if (!report) report = [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); };
    const GlDialect d = dialect_;
    // Registers a program under its name and remembers its address, so the program members must
    // stay where they are. The order of these calls is the order in which FinishFrame builds what
    // no frame has needed yet.
    auto define = [&](LazyGlProgram& program, std::string name,
                      std::function<ShaderPair()> sources) {
        program = LazyGlProgram(std::move(name), std::move(sources), report);
        programs_.push_back(&program);
    };
    // Nothing compiles here: each program when it is first drawn with.
    for (bool post : {false, true}) {
        // Eight mesh variants: lit or unlit, with or without shadows, with or without colour
        // effects. Steps(post) runs when a program is built, not here, so a rebuilt one picks up
        // the current effects.
        for (bool unlit : {false, true}) {
            for (bool shadows : {false, true}) {
                define(meshPrograms_[unlit][shadows][post], "mesh",
                       [=, this] { return MeshShader(d, unlit, shadows, Steps(post)); });
            }
        }
        define(worldQuadPrograms_[post], "world quad",
               [=, this] { return WorldQuadShader(d, Steps(post)); });
        define(skyPrograms_[post], "sky", [=, this] { return SkyShader(d, Steps(post)); });
    }
    define(shadowProgram_, "shadow", [=] { return ShadowDepthShader(d); });
    define(overlayPrograms_[0], "overlay", [=] { return OverlayShader(d, false); });
    define(overlayPrograms_[1], "plain overlay", [=] { return OverlayShader(d, true); });
    define(radialBlurProgram_, "radial blur",
           [=, this] { return RadialBlurShader(d, postSteps_); });
    if (multisampleTextures_)
        define(resolveProgram_, "resolve", [=] { return MultisampleResolveShader(d); });

    // Rows are packed without padding. GL's default of 4 would misread rows whose byte length is
    // not a multiple of four, possible with one or two bytes per texel.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGenBuffers(1, &instanceBuffer_);

    CreateVertexArray(
        worldQuadVao_, worldQuadBuffer_, sizeof(WorldVertex),
        {Floats(3, offsetof(WorldVertex, position)), Floats(2, offsetof(WorldVertex, uv)),
         PackedColor(offsetof(WorldVertex, color))});
    CreateVertexArray(
        overlayVao_, overlayBuffer_, sizeof(OverlayVertex),
        {Floats(2, offsetof(OverlayVertex, position)), Floats(2, offsetof(OverlayVertex, uv)),
         PackedColor(offsetof(OverlayVertex, color))});
    // Full-screen triangles read no attributes, but a core profile refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Stands in wherever a material, sprite or line has no texture, so such things use the same
    // programs and can share runs with each other.
    whiteTexture_ = MakeTexture(1, 1, white, {.repeat = true, .mipmaps = false});
    // A soft dot blurs nothing away when drawn small: no mipmaps to make.
    const Image dot = SoftDotImage();
    softDotTexture_ =
        MakeTexture(dot.Width(), dot.Height(), dot.Pixels().data(), {.mipmaps = false});

    // stillShadow_ keeps the casters at rest from frame to frame; liveShadow_ receives a copy of
    // it with the movers on top.
    stillShadow_ = MakeShadowTarget();
    liveShadow_ = MakeShadowTarget();  // without both, the rest draws without shadows
    // Matches the storage MakeShadowTarget has just made; EnsureShadowMaps compares against it to
    // decide whether to allocate.
    shadowMapSize_ = 256;
}

// A depth texture read with comparison, and the framebuffer that draws into
// it; none if this GL cannot draw depth alone.
GlRenderDevice::ShadowTarget GlRenderDevice::MakeShadowTarget() {
    ShadowTarget target;
    StoreTexture(target.map, GL_DEPTH_COMPONENT24, glm::ivec2(256), GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    SetSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one. With linear
    // filtering, GL may blend neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.map, 0);
    // There is no colour attachment, so drawing and reading of colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // A framebuffer of 0 is the mark for no shadows here: RenderShadowMap tests both targets for
    // it. The texture stays and is deleted with the device.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &target.framebuffer);
        target.framebuffer = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return target;
}

// Gives both maps new storage under the same texture names, so their framebuffers and sampling
// settings remain valid. The contents are lost, which is why the remembered casters go as well.
void GlRenderDevice::EnsureShadowMaps(int size) {
    if (size == shadowMapSize_) return;
    shadowMapSize_ = size;
    shadowCasters_.clear();  // the maps must be drawn anew
    for (ShadowTarget* target : {&stillShadow_, &liveShadow_})
        StoreTexture(target->map, GL_DEPTH_COMPONENT24, glm::ivec2(size), GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
}

// Names that were not created are 0, which GL's delete calls ignore, so optional targets need no
// test. The programs delete themselves afterwards as members, so the context must outlive the
// device. The counts below are written by hand and must follow their arrays.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [id, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.id);
    const GLuint buffers[] = {instanceBuffer_, worldQuadBuffer_, overlayBuffer_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {worldQuadVao_, overlayVao_, emptyVao_};
    glDeleteVertexArrays(3, arrays);
    const GLuint textures[] = {whiteTexture_, softDotTexture_, stillShadow_.map, liveShadow_.map,
                               sceneColor_,   atlasTexture_,   msaaColorTexture_};
    glDeleteTextures(7, textures);
    const GLuint renderbuffers[] = {sceneDepth_, msaaColor_, msaaDepth_};
    glDeleteRenderbuffers(3, renderbuffers);
    const GLuint framebuffers[] = {stillShadow_.framebuffer, liveShadow_.framebuffer,
                                   sceneFramebuffer_, msaaFramebuffer_};
    glDeleteFramebuffers(4, framebuffers);
}

// Gives an empty handle for a mesh with no vertices or no indices, or with an index past the last
// vertex; the GPU would read outside the buffer for the latter. Nothing has been created in GL at
// that point.
MeshHandle GlRenderDevice::CreateMesh(const MeshData& data) {
    const size_t count = data.positions.size();
    if (count == 0 || data.indices.empty()) return {};
    if (std::any_of(data.indices.begin(), data.indices.end(),
                    [&](uint32_t i) { return i >= count; }))
        return {};
    std::vector<MeshVertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        // The optional arrays may be missing or short: the vertices they do not reach get an
        // upward normal, uv 0 and white.
        vertices[i] = {data.positions[i],
                       i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0),
                       i < data.uvs.size() ? data.uvs[i] : glm::vec2(0),
                       i < data.colors.size() ? PackColor(data.colors[i]) : 0xffffffffu};
    }
    GpuMesh mesh;
    mesh.indexCount = GLsizei(data.indices.size());
    CreateVertexArray(
        mesh.vao, mesh.vertexBuffer, sizeof(MeshVertex),
        {Floats(3, offsetof(MeshVertex, position)), Floats(3, offsetof(MeshVertex, normal)),
         Floats(2, offsetof(MeshVertex, uv)), PackedColor(offsetof(MeshVertex, color))});
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indexBuffer);
    // The index buffer binding belongs to the vertex array, so this must happen while the array is
    // still bound. DrawInstances then gets the indices by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Divisor 1 advances these inputs once per instance rather than once per vertex. Their
    // pointers are left to DrawInstances, as they depend on where a run begins.
    for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // Meshes and textures draw ids from one counter and do not share one. The shadow pass relies
    // on this: a new mesh does not pass for a destroyed one whose shape is still in a map.
    const MeshHandle handle{nextId_++};
    meshes_[handle.id] = mesh;
    return handle;
}

// An unknown or already destroyed handle does nothing. Items that still name the mesh are skipped
// by later frames.
void GlRenderDevice::DestroyMesh(MeshHandle handle) {
    const auto found = meshes_.find(handle.id);
    if (found == meshes_.end()) return;
    glDeleteVertexArrays(1, &found->second.vao);
    glDeleteBuffers(1, &found->second.vertexBuffer);
    glDeleteBuffers(1, &found->second.indexBuffer);
    meshes_.erase(found);
}

// An empty image gives an empty handle. The size is kept beside the GL name so that TextureSize
// can answer without asking GL.
TextureHandle GlRenderDevice::CreateTexture(const Image& image, const TextureOptions& options) {
    if (image.Empty()) return {};
    const std::vector<uint8_t> pixels = BottomRowFirst(image);
    const TextureHandle handle{nextId_++};
    textures_[handle.id] = {MakeTexture(image.Width(), image.Height(), pixels.data(), options),
                            {image.Width(), image.Height()}};
    return handle;
}

void GlRenderDevice::DestroyTexture(TextureHandle handle) {
    const auto found = textures_.find(handle.id);
    if (found == textures_.end()) return;
    glDeleteTextures(1, &found->second.id);
    textures_.erase(found);
}

glm::ivec2 GlRenderDevice::TextureSize(TextureHandle handle) const {
    const auto found = textures_.find(handle.id);
    return found != textures_.end() ? found->second.size : glm::ivec2(0);
}

// A destroyed texture gets the fallback just as an empty handle does, so callers always have
// something to bind.
GLuint GlRenderDevice::TextureId(TextureHandle handle, GLuint fallback) const {
    const auto found = textures_.find(handle.id);
    return found != textures_.end() ? found->second.id : fallback;
}

// Uploads the whole atlas, then takes and drops its dirty rows, since the upload covered them.
// Passing null keeps the old texture but DrawOverlay no longer uses it.
void GlRenderDevice::SetFontAtlas(std::shared_ptr<FontAtlas> atlas) {
    atlas_ = std::move(atlas);
    if (!atlas_) return;
    UploadAtlasRows(0, FontAtlas::kAtlasSize, true);
    (void)atlas_->TakeDirtyRows();
    // UploadAtlasRows has left the atlas texture bound, and these settings depend on that.
    SetSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    if (!textureSwizzle_) return;
    // A sample then reads as 1, 1, 1 and the coverage as alpha, the same as a white image with
    // that alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

// The atlas keeps one coverage byte per texel, drawn as white with that alpha
// so text and textured quads share one shader. GL and GLES read it so through
// a texture swizzle; WebGL 2 has none, so there it goes up as luminance-alpha
// pairs instead. This is the one place the renderer differs in the web page.
void GlRenderDevice::UploadAtlasRows(int begin, int end, bool newStorage) {
    const glm::ivec2 size(FontAtlas::kAtlasSize, end - begin);
    // Rows run from begin up to but not including end, one byte per texel, so begin times the
    // atlas width is where they start.
    const uint8_t* coverage = atlas_->AtlasPixels() + size_t(begin) * FontAtlas::kAtlasSize;
    GLenum format = GL_RED;
    GLint internalFormat = GL_R8;
    const void* pixels = coverage;
    std::vector<uint8_t> pairs;
    if (!textureSwizzle_) {
        // Filled with 255 first, so only the second byte of a pair needs writing: a coverage of
        // 128 becomes the pair 255, 128.
        pairs.resize(size_t(size.x) * size_t(size.y) * 2, 255);
        for (size_t i = 0; i < pairs.size() / 2; ++i) pairs[2 * i + 1] = coverage[i];
        format = GL_LUMINANCE_ALPHA;
        internalFormat = GL_LUMINANCE_ALPHA;
        pixels = pairs.data();
    }
    // New storage takes the height of the rows passed, so it is meant for the full range; later
    // calls replace rows inside the existing texture.
    if (newStorage) {
        StoreTexture(atlasTexture_, internalFormat, size, format, GL_UNSIGNED_BYTE, pixels);
    } else {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, size.x, size.y, format, GL_UNSIGNED_BYTE,
                        pixels);
    }
}

void GlRenderDevice::CountDraw(int64_t triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
}

// Draws one frame into the window's framebuffer. The order matters: the shadow pass and
// PreparePost set shadowsActive_ and post_, which pick the programs, before the first camera
// draws. A screen without area ends at once with empty statistics.
void GlRenderDevice::Render(const FrameDesc& frame) {
    stats_ = {};
    frameSize_ = frame.screenSize;
    if (frameSize_.x <= 0 || frameSize_.y <= 0) return;
    // At 0.75 a 1280 x 720 screen gets a 960 x 540 scene. Values outside 0.5..1 are pulled to the
    // nearer end.
    const float scale = std::clamp(frame.renderScale, 0.5f, 1.0f);
    sceneDrawSize_ = glm::max(glm::ivec2(glm::round(glm::vec2(frameSize_) * scale)), glm::ivec2(1));
    // A menu over the scene: a start spares the shadow map, the samples and
    // the programs of a picture no one would see.
    if (!frame.drawHiddenScene && OverlayHidesScene(frame)) {
        UseTarget(0, frameSize_);
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawOverlay(frame);
        FinishFrame();
        return;
    }

    RenderShadowMap(frame);
    PreparePost(frame);
    const RadialBlurEffect* blur = nullptr;
    // The first enabled blur counts and later ones are ignored.
    for (const PostEffect& effect : frame.postEffects)
        if (const auto* b = std::get_if<RadialBlurEffect>(&effect); b && b->enabled && !blur)
            blur = b;
    // Colour effects are drawn in with the scene; only the blur samples the
    // finished scene, so only it needs the scene in a texture first.
    postInPass_ = post_.count > 0 && !blur;
    // Must run before a program with colour effects is used, because it discards those built for
    // other steps.
    if (postInPass_ || blur) UsePostSteps();
    // Edge smoothing as the frame asks (the quality setting) or as the device was made.
    msaaSamples_ = std::min(std::max(frame.msaaSamples, options_.msaaSamples), maxSamples_);
    const bool multisample = msaaSamples_ > 1;
    const bool scaled = sceneDrawSize_ != frameSize_;
    // Comes before the choice of the offscreen scene on purpose: it can find multisample textures
    // unusable and clear multisampleTextures_, and then the resolve needs the scene texture.
    if (multisample) EnsureMultisampleTarget(sceneDrawSize_);
    // The picture waits in the scene texture for the blur pass or for a copy
    // to the screen's size. A blit resolves samples only into the scene
    // texture, whose format matches as resolving demands (the window's may
    // lack alpha); our resolve reaches the window in one pass.
    const bool offscreenScene = blur || scaled || (multisample && !multisampleTextures_);
    if (offscreenScene) EnsureSceneTarget(sceneDrawSize_);
    // Samples win over the scene texture. With 4 samples, full scale and multisample textures, the
    // scene goes to msaaFramebuffer_ and is resolved straight into the window; with no samples, no
    // blur and full scale it is drawn into the window itself.
    const GLuint target = multisample ? msaaFramebuffer_ : offscreenScene ? sceneFramebuffer_ : 0;
    UseTarget(target, sceneDrawSize_);
    // Covers the whole target, because the cameras' viewports may leave parts of it untouched.
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // By depth, in list order among equals (std::stable_sort would take memory).
    cameraOrder_.resize(frame.cameras.size());
    std::iota(cameraOrder_.begin(), cameraOrder_.end(), size_t(0));
    std::sort(cameraOrder_.begin(), cameraOrder_.end(), [&](size_t a, size_t b) {
        const float da = frame.cameras[a].depth, db = frame.cameras[b].depth;
        return da != db ? da < db : a < b;
    });
    for (size_t index : cameraOrder_) RenderCamera(frame, frame.cameras[index]);

    // Leaves the scene in its texture if a blur or a stretch follows, otherwise in the window.
    if (multisample) ResolveMultisample(offscreenScene ? sceneFramebuffer_ : 0);
    if (blur) {
        // The blur pass draws at the window's size and so does the stretching as well; a copy is
        // needed only without it.
        ApplyRadialBlur(*blur);
    } else if (offscreenScene) {
        Blit(sceneFramebuffer_, sceneDrawSize_, 0, frameSize_);
    }
    DrawOverlay(frame);
    FinishFrame();
}

void GlRenderDevice::FinishFrame() {
    glBindVertexArray(0);
    // The first picture waited only for its own programs; the rest follow,
    // one a frame, before anything needs them.
    if (firstFrameDrawn_) {
        // Build returns true only when this call compiled something, which ends the loop. Programs
        // already built are stepped over, so a frame adds at most one here. The index stays on the
        // program just built and passes it next time.
        while (nextProgramToBuild_ < programs_.size() && !programs_[nextProgramToBuild_]->Build())
            ++nextProgramToBuild_;
    }
    firstFrameDrawn_ = true;
}

int GlRenderDevice::ProgramsBuilt() const {
    return int(std::count_if(programs_.begin(), programs_.end(),
                             [](const LazyGlProgram* p) { return p->built(); }));
}

// Copies colour only. Afterwards the destination is bound for both reading and drawing, as after
// UseTarget, but the viewport is unchanged.
void GlRenderDevice::Blit(GLuint from, glm::ivec2 fromSize, GLuint to, glm::ivec2 toSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Equal sizes copy texel for texel; only a real stretch needs the linear filter.
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT,
                      fromSize == toSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

// Averages the samples by a blit or, with multisample textures, by a shader pass. Both keep the
// scene's size, since a multisample blit cannot stretch; a change of size is left to Render.
void GlRenderDevice::ResolveMultisample(GLuint framebuffer) {
    if (!multisampleTextures_) {
        Blit(msaaFramebuffer_, sceneDrawSize_, framebuffer, sceneDrawSize_);
        return;
    }
    UseTarget(framebuffer, sceneDrawSize_);
    ApplyDrawState(kPostEffects);
    GlProgram& program = *resolveProgram_;
    program.Use();
    program.Set("uSamples", 0);
    program.Set("uSampleCount", msaaAllocated_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColorTexture_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);  // not one of the frame's draws: a blit would not be
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

// Draws a stretch of the instance buffer with one mesh. GLES 3.0 has no draw call with a first
// instance, so the start goes into the attribute offsets instead.
void GlRenderDevice::DrawInstances(GpuMesh& mesh, uint32_t firstInstance, uint32_t instanceCount) {
    glBindVertexArray(mesh.vao);
    const size_t base = size_t(firstInstance) * sizeof(Instance);
    // The vertex array remembers buffer and offset, and Stream refills the same buffer name, so
    // the pointers hold across frames until a run begins elsewhere. A run from instance 3 has a
    // base of 3 * sizeof(Instance).
    if (mesh.instanceBase != base) {
        mesh.instanceBase = base;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(
                kInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                Offset(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(kInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Offset(base + offsetof(Instance, tint)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(instanceCount));
    CountDraw(int64_t(mesh.indexCount / 3) * instanceCount);
}

// Decides whether this frame has shadows, sets up the light's matrices and updates the two maps.
// Casters at rest live in the still map and are redrawn only when that set changes; movers are
// drawn into the live map. If nothing changed, both maps are kept and no draw is made.
void GlRenderDevice::RenderShadowMap(const FrameDesc& frame) {
    shadowsActive_ = false;
    if (!frame.light.shadows || !stillShadow_.framebuffer || !liveShadow_.framebuffer) return;

    casters_.clear();
    // Blended materials cast no shadow, since a depth map cannot hold partial cover. Indices are
    // stored, so casters_[k] and shadowCasters_[k] speak of the same item.
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.castsShadow && !item.material.alphaBlended && meshes_.count(item.mesh.id))
            casters_.push_back(i);
    }
    if (casters_.empty()) return;

    // Sized for the view: a texel of the map about a pixel of the screen at
    // most, and never more than the light asks for.
    int size = 256;
    // The size doubles from 256 until it reaches this. With a device limit of 2048, a light asking
    // for 2048 and an 800 x 600 view, wanted is 800 and the map gets 1024. Steps of two spare new
    // storage for small changes of the window.
    const int wanted =
        std::min({options_.shadowMapSize, std::max(frame.light.shadowResolution, 256),
                  std::max(frameSize_.x, frameSize_.y)});
    while (size < wanted) size *= 2;
    // The device limit need not be a power of two: with a limit of 1000, the doubled 1024 is cut
    // back to 1000.
    EnsureShadowMaps(std::min(size, options_.shadowMapSize));

    const float extent = std::max(frame.light.shadowExtent, 0.01f);
    const glm::vec3 direction = LightDirection(frame.light);
    // A view cannot be built with its up vector along its direction, so a light within about 8
    // degrees of vertical uses z instead.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 center = frame.light.shadowCenter;
    // The eye stands two extents before the centre and the projection reaches four deep, so the
    // centre lies in the middle. The corner of the covered cube is about 1.73 extents away, so the
    // cube fits in depth from any direction.
    glm::mat4 lightView = glm::lookAtLH(center - direction * (2 * extent), center, up);
    // Move in whole texels so shadow edges do not crawl as the centre moves.
    const float texel = 2 * extent / float(shadowMapSize_);
    const glm::vec4 c = lightView * glm::vec4(center, 1);
    const glm::vec2 snap = glm::round(glm::vec2(c) / texel) * texel - glm::vec2(c);
    lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0)) * lightView;
    const glm::mat4 lightProjection =
        glm::orthoLH_NO(-extent, extent, -extent, extent, 0.0f, 4 * extent);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    // Takes clip coordinates from -1..1 to the 0..1 of texture lookups, depth included: the scale
    // brings -1 to -0.5 and the shift brings that to 0.
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix_ = toTexture * lightViewProjection;
    // A texel and a half in world units: with an extent of 20 and 1024 texels, a texel is about
    // 0.039 and the offset about 0.059. It scales with the map, so coarser maps get a larger
    // offset.
    shadowNormalOffset_ = 1.5f * texel;
    shadowsActive_ = true;

    // Casters are known by their place in the list: a list that changed, or
    // a new light, starts over with every caster taken as still.
    bool sameCasters = shadowLightViewProjection_ == lightViewProjection &&
                       shadowCasters_.size() == casters_.size();
    // Falls back to the drawn mesh when no shadow mesh is set or it has been destroyed. casters_
    // holds only items whose own mesh exists, so the result can be looked up.
    auto shadowMesh = [&](const DrawItem& item) {
        return meshes_.count(item.shadowMesh.id) ? item.shadowMesh.id : item.mesh.id;
    };
    for (size_t k = 0; sameCasters && k < casters_.size(); ++k)
        sameCasters = shadowCasters_[k].mesh == shadowMesh(frame.items[casters_[k]]);
    bool redrawStill = !sameCasters, moverMoved = false;
    if (!sameCasters) {
        shadowLightViewProjection_ = lightViewProjection;
        shadowCasters_.resize(casters_.size());
        for (size_t k = 0; k < casters_.size(); ++k) {
            const DrawItem& item = frame.items[casters_[k]];
            // Starting at kFramesToSettle marks the caster as already settled, so the first map is
            // drawn once and not again after a wait.
            shadowCasters_[k] = {shadowMesh(item), item.model, true, kFramesToSettle};
        }
    }
    for (size_t k = 0; sameCasters && k < casters_.size(); ++k) {
        ShadowCaster& caster = shadowCasters_[k];
        const glm::mat4& model = frame.items[casters_[k]].model;
        if (caster.model != model) {
            caster.model = model;
            caster.stillFrames = 0;
            // A still caster is baked into the still map, so its old shadow can go only by drawing
            // that map anew. A mover needs just the live map.
            redrawStill = redrawStill || caster.inStillMap;
            moverMoved = moverMoved || !caster.inStillMap;
        } else if (caster.stillFrames < kFramesToSettle) {
            // A mover that came to rest goes back into the still map.
            redrawStill = redrawStill || ++caster.stillFrames == kFramesToSettle;
        }
    }
    bool anyMover = false;
    for (ShadowCaster& caster : shadowCasters_) {
        // A still caster that moved becomes a mover until it settles.
        if (redrawStill)
            caster.inStillMap =
                caster.inStillMap ? caster.stillFrames > 0 : caster.stillFrames >= kFramesToSettle;
        anyMover = anyMover || !caster.inStillMap;
    }
    // The live map is sampled only while something moves; otherwise it may be out of date and the
    // still map has everything.
    sampledShadowMap_ = anyMover ? liveShadow_.map : stillShadow_.map;
    if (!redrawStill && !moverMoved) return;  // the maps of an earlier frame still hold

    // Still casters first, then the movers, each by mesh for instancing.
    casterOrder_.resize(casters_.size());
    std::iota(casterOrder_.begin(), casterOrder_.end(), size_t(0));
    // Within each group equal meshes lie side by side, so drawCasters can draw them as one run.
    std::sort(casterOrder_.begin(), casterOrder_.end(), [&](size_t a, size_t b) {
        const ShadowCaster &ca = shadowCasters_[a], &cb = shadowCasters_[b];
        if (ca.inStillMap != cb.inStillMap) return ca.inStillMap;
        return ca.mesh != cb.mesh ? ca.mesh < cb.mesh : a < b;
    });
    instances_.clear();
    // Filled in casterOrder_'s order, so a position in that list is also the instance number. The
    // array is borrowed here; CollectCamera clears it for the cameras.
    for (size_t k : casterOrder_) instances_.push_back({shadowCasters_[k].model, glm::vec4(1)});
    Stream(instanceBuffer_, instances_);

    // Set before the clears below, which open the write masks. That is harmless for this state
    // because it writes both colour and depth.
    ApplyDrawState(kShadowCasters);
    shadowProgram_->Use();
    shadowProgram_->Set("uViewProjection", lightViewProjection);
    // Walks the sorted casters in runs of equal group and mesh and draws those of the wanted
    // group. Still meshes 7, 7, 9 and a moving 7 give runs at 0 (two), 2 (one) and 3 (one); the
    // last stays apart from the first although the mesh is the same.
    auto drawCasters = [&](bool still) {
        for (size_t begin = 0; begin < casterOrder_.size();) {
            const ShadowCaster& caster = shadowCasters_[casterOrder_[begin]];
            size_t end = begin + 1;
            while (end < casterOrder_.size() &&
                   shadowCasters_[casterOrder_[end]].inStillMap == caster.inStillMap &&
                   shadowCasters_[casterOrder_[end]].mesh == caster.mesh)
                ++end;
            if (caster.inStillMap == still) {
                DrawInstances(meshes_.at(caster.mesh), uint32_t(begin), uint32_t(end - begin));
                stats_.shadowCasters += int(end - begin);
            }
            begin = end;
        }
    };
    const glm::ivec2 mapSize(shadowMapSize_);
    if (redrawStill) {
        UseTarget(stillShadow_.framebuffer, mapSize);
        Clear(GL_DEPTH_BUFFER_BIT);
        drawCasters(true);
    }
    if (!anyMover) return;
    // The movers over a copy of the still map: the still casters, most of
    // the triangles, are not drawn again while only characters move.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadow_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, liveShadow_.framebuffer);
    glBlitFramebuffer(0, 0, mapSize.x, mapSize.y, 0, 0, mapSize.x, mapSize.y, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    UseTarget(liveShadow_.framebuffer, mapSize);
    drawCasters(false);
}

// Sorts what this camera sees into the run lists that RenderCamera draws. Only layers and existing
// meshes are checked; things outside the view are left to GL's clipping. The lists are members so
// that their memory is used again, and they hold one camera at a time.
void GlRenderDevice::CollectCamera(const FrameDesc& frame, const CameraDesc& camera,
                                   const CameraBasis& basis) {
    instances_.clear();
    worldVertices_.clear();
    opaqueRuns_.clear();
    transparentMeshRuns_.clear();
    quadRuns_.clear();
    transparentDraws_.clear();
    // Distance along the view direction, not from the eye: things side by side get equal depth,
    // and things behind the camera a negative one.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - basis.position, basis.forward); };
    using Kind = TransparentKind;
    std::vector<OpaqueKey>& opaque = opaqueKeys_;
    std::vector<TransparentKey>& transparent = transparentKeys_;
    opaque.clear();
    transparent.clear();
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        // The mesh test is what lets the lookups with at() further down succeed.
        if (!InMask(camera.cullingMask, item.layer) || !meshes_.count(item.mesh.id)) continue;
        const float depth = depthOf(glm::vec3(item.model[3]));
        if (item.material.alphaBlended) {
            transparent.push_back({depth, Kind::Mesh, i});
        } else {
            // The key holds the GL name after the fallback, so untextured items and those with a
            // lost texture group together under the white one.
            opaque.push_back({item.material.unlit, TextureId(item.material.texture, whiteTexture_),
                              item.mesh.id, depth, i});
        }
    }
    for (size_t i = 0; i < frame.sprites.size(); ++i) {
        if (InMask(camera.cullingMask, frame.sprites[i].layer))
            transparent.push_back({depthOf(glm::vec3(frame.sprites[i].model[3])), Kind::Sprite, i});
    }
    // Lines and particle batches are sorted as a whole by the average of their points, so a long
    // one crossing another object is entirely before or behind it.
    auto centroid = [](const auto& points, auto position) {
        glm::vec3 sum(0.0f);
        for (const auto& p : points) sum += position(p);
        return points.empty() ? sum : sum / float(points.size());
    };
    for (size_t i = 0; i < frame.lines.size(); ++i) {
        const LineDesc& line = frame.lines[i];
        // A single point has no direction and makes no ribbon.
        if (InMask(camera.cullingMask, line.layer) && line.points.size() >= 2) {
            const glm::vec3 c = centroid(line.points, [](const glm::vec3& p) { return p; });
            transparent.push_back({depthOf(c), Kind::Line, i});
        }
    }
    for (size_t i = 0; i < frame.particles.size(); ++i) {
        const ParticleBatch& batch = frame.particles[i];
        if (InMask(camera.cullingMask, batch.layer) && !batch.particles.empty()) {
            const glm::vec3 c =
                centroid(batch.particles, [](const Particle& p) { return p.position; });
            transparent.push_back({depthOf(c), Kind::Particles, i});
        }
    }

    // Opaque: grouped for instancing, near to far inside a group so early depth rejects more.
    std::sort(opaque.begin(), opaque.end(), [](const OpaqueKey& a, const OpaqueKey& b) {
        if (a.unlit != b.unlit) return a.unlit < b.unlit;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    for (const OpaqueKey& key : opaque) {
        const DrawItem& item = frame.items[key.item];
        GpuMesh* mesh = &meshes_.at(key.mesh);
        // A new run starts at the current end of instances_, so it must be opened before its first
        // instance is added. Three crates and then two lamps give runs starting at 0 with 3 and at
        // 3 with 2.
        if (opaqueRuns_.empty() || !opaqueRuns_.back().Continues(mesh, key.texture, key.unlit)) {
            opaqueRuns_.push_back({mesh, key.texture, key.unlit, uint32_t(instances_.size()), 0});
        }
        instances_.push_back({item.model, item.material.baseColor});
        ++opaqueRuns_.back().instanceCount;
    }

    // Transparent: far to near; neighbours that can share a draw call do.
    // Equals keep the order they were listed in, which is by kind and index.
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentKey& a, const TransparentKey& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.kind != b.kind) return a.kind < b.kind;
                  return a.index < b.index;
              });
    // Only direct neighbours are joined, since drawing across something in between would break the
    // blending order. Mesh A at depth 10, a sprite at 5 and mesh A again at 3 make three draws.
    for (const TransparentKey& key : transparent) {
        if (key.kind == Kind::Mesh) {
            const DrawItem& item = frame.items[key.index];
            GpuMesh* mesh = &meshes_.at(item.mesh.id);
            const GLuint texture = TextureId(item.material.texture, whiteTexture_);
            // When the last draw is a mesh, its run is the last in transparentMeshRuns_, so
            // looking at both ends is enough.
            const bool extend =
                !transparentDraws_.empty() && transparentDraws_.back().isMesh &&
                transparentMeshRuns_.back().Continues(mesh, texture, item.material.unlit);
            if (!extend) {
                // Stores which list and which index to look in. Indices rather than pointers,
                // because the run lists may move as they grow. The instances follow the opaque
                // ones in the same array.
                transparentDraws_.push_back({true, transparentMeshRuns_.size()});
                transparentMeshRuns_.push_back(
                    {mesh, texture, item.material.unlit, uint32_t(instances_.size()), 0});
            }
            instances_.push_back({item.model, item.material.baseColor});
            ++transparentMeshRuns_.back().instanceCount;
            continue;
        }
        const size_t first = worldVertices_.size();
        GLuint texture = whiteTexture_;
        bool additive = false;
        if (key.kind == Kind::Sprite) {
            texture = TextureId(frame.sprites[key.index].texture, whiteTexture_);
            AppendSprite(worldVertices_, frame.sprites[key.index]);
        } else if (key.kind == Kind::Line) {
            AppendLine(worldVertices_, frame.lines[key.index], basis);
        } else {
            const ParticleBatch& batch = frame.particles[key.index];
            texture = TextureId(batch.texture, softDotTexture_);
            additive = batch.blend == ParticleBlend::Additive;
            AppendParticles(worldVertices_, batch, basis);
        }
        const auto count = uint32_t(worldVertices_.size() - first);
        // Something that made no vertices must not open an empty run or split two that could be
        // joined.
        if (count == 0) continue;
        const bool extend = !transparentDraws_.empty() && !transparentDraws_.back().isMesh &&
                            quadRuns_.back().texture == texture &&
                            quadRuns_.back().additive == additive;
        // Vertices are appended in drawing order, so the run's range simply grows. Sprites, lines
        // and particles can share it when texture and blending agree.
        if (extend) {
            quadRuns_.back().vertexCount += count;
        } else {
            transparentDraws_.push_back({false, quadRuns_.size()});
            quadRuns_.push_back({texture, additive, uint32_t(first), count});
        }
    }
}

// Puts the program into use and gives it what stays the same for one camera. It has to be repeated
// for a program when the camera changes, as the matrix and the eye position do.
void GlRenderDevice::SetSceneUniforms(GlProgram& program, const FrameDesc& frame,
                                      const CameraDesc& camera, const CameraBasis& basis) {
    const Environment& env = frame.environment;
    program.Use();
    program.Set("uViewProjection", camera.projection * camera.view);
    program.Set("uCameraPosition", basis.position);
    program.Set("uFogColor", env.fogColor);
    // The second value is one over the fog's length, so the shader need not divide: a fog from 10
    // to 60 gives 0.02. Zero stands for no fog and also avoids dividing by zero when start and end
    // are equal.
    const bool fog = env.fogEnd > env.fogStart;
    program.Set("uFogRange",
                glm::vec2(env.fogStart, fog ? 1.0f / (env.fogEnd - env.fogStart) : 0.0f));
    program.Set("uLightDirection", LightDirection(frame.light));
    program.Set("uLightColor", Squared(frame.light.color) * frame.light.intensity);
    program.Set("uAmbientSky", Squared(env.ambientSky));
    program.Set("uAmbientGround", Squared(env.ambientGround));
    program.Set("uTexture", 0);
    // Without shadows the chosen variants have no use for these. Unit 1 is where RenderCamera
    // binds the map.
    if (shadowsActive_) {
        program.Set("uShadowMatrix", shadowMatrix_);
        program.Set("uShadowNormalOffset", shadowNormalOffset_);
        program.Set("uShadowMap", 1);
    }
    if (postInPass_) SetPostUniforms(program, sceneDrawSize_);
}

// Packs the enabled colour effects into slots without gaps, in list order: the kind of step in
// steps, its numbers in a and b. A disabled effect or a blur takes no slot, so the limit of four
// counts enabled colour effects only.
void GlRenderDevice::PreparePost(const FrameDesc& frame) {
    post_ = {};
    for (const PostEffect& effect : frame.postEffects) {
        if (post_.count == 4) break;
        const int i = post_.count;
        if (const auto* v = std::get_if<VignetteEffect>(&effect); v && v->enabled) {
            post_.steps[i] = kVignetteStep;
            post_.a[i] = glm::vec4(v->color, v->intensity);
            post_.b[i] = glm::vec4(v->center, v->smoothness, 0);
            ++post_.count;
        } else if (const auto* g = std::get_if<ColorGradeEffect>(&effect); g && g->enabled) {
            post_.steps[i] = kGradeStep;
            // Tint and brightness are both multipliers, so they are combined here: a tint of 1,
            // 0.5, 0.5 at brightness 2 goes up as 2, 1, 1.
            post_.a[i] = glm::vec4(g->tint * g->brightness, g->saturation);
            post_.b[i] = glm::vec4(g->contrast, 0, 0, 0);
            ++post_.count;
        }
    }
}

// The kinds and order of the steps are built into the shaders, their numbers are uniforms. Fading
// an intensity therefore costs nothing, while switching an effect on or changing the order
// compiles the affected programs again at their next use.
void GlRenderDevice::UsePostSteps() {
    if (postSteps_ == post_.steps) return;
    postSteps_ = post_.steps;
    // Index 1 picks the variants with colour effects; those without do not depend on the steps and
    // stay.
    for (auto& unlit : meshPrograms_)
        for (auto& shadows : unlit) shadows[1].Forget();
    worldQuadPrograms_[1].Forget();
    skyPrograms_[1].Forget();
    radialBlurProgram_.Forget();
}

// Sends all four slots whatever the count; the program must be in use.
void GlRenderDevice::SetPostUniforms(GlProgram& program, glm::ivec2 screenSize) const {
    program.SetArray("uPostA", post_.a, 4);
    program.SetArray("uPostB", post_.b, 4);
    program.Set("uPostScreenSize", glm::vec2(screenSize));
}

// Draws one camera into the target Render has bound: clear, opaque meshes, background, then
// transparent things far to near. The first and the last must keep their places, since the later
// steps test against the depth the opaque meshes wrote.
void GlRenderDevice::RenderCamera(const FrameDesc& frame, const CameraDesc& camera) {
    const glm::vec4 rect = glm::round(ViewportPixels(camera.viewport, sceneDrawSize_));
    if (rect.z <= 0 || rect.w <= 0) return;
    glViewport(GLint(rect.x), GLint(rect.y), GLsizei(rect.z), GLsizei(rect.w));
    // glClear ignores the viewport, so without the scissor this camera's clear would wipe the
    // pictures of those before it.
    glScissor(GLint(rect.x), GLint(rect.y), GLsizei(rect.z), GLsizei(rect.w));
    glEnable(GL_SCISSOR_TEST);
    if (camera.clear == ClearFlags::ColorAndDepth) {
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, camera.backgroundColor);
    } else if (camera.clear != ClearFlags::Nothing) {
        // Reached by Sky and DepthOnly. Sky needs no colour clear, as the background is drawn
        // later over the pixels left empty.
        Clear(GL_DEPTH_BUFFER_BIT);
    }

    const CameraBasis basis = CameraBasisFromView(camera.view);
    // Fills the arrays streamed next; runs refer to positions in them, so nothing may be added in
    // between.
    CollectCamera(frame, camera, basis);
    Stream(instanceBuffer_, instances_);
    Stream(worldQuadBuffer_, worldVertices_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sampledShadowMap_);
    // Unit 0 is left active because DrawMeshRun and DrawQuadRun bind their textures to whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE0);

    // Scene uniforms are set when a program comes into use.
    GlProgram* current = nullptr;
    // Compares addresses, so a row of runs with the same program sends the scene uniforms once.
    auto use = [&](GlProgram& program) {
        if (&program == current) return;
        SetSceneUniforms(program, frame, camera, basis);
        current = &program;
    };
    auto meshProgram = [&](const MeshRun& run) -> GlProgram& {
        return *meshPrograms_[run.unlit][shadowsActive_][postInPass_];
    };

    ApplyDrawState(kOpaqueMeshes);
    for (const MeshRun& run : opaqueRuns_) {
        use(meshProgram(run));
        DrawMeshRun(run);
    }

    // After the opaque meshes, so only the pixels they left are shaded. A
    // solid background is cleared, but the colour effects must reach it too.
    if (camera.clear == ClearFlags::Sky) {
        ApplyDrawState(kSky);
        DrawBackground(frame, camera, basis, nullptr);
        // DrawBackground has put another program into use, so the next run has to set its own
        // again even if it is the one used before.
        current = nullptr;
    } else if (camera.clear == ClearFlags::ColorAndDepth && postInPass_) {
        ApplyDrawState(kSky);
        DrawBackground(frame, camera, basis, &camera.backgroundColor);
        current = nullptr;
    }

    for (const TransparentDraw& draw : transparentDraws_) {
        if (draw.isMesh) {
            const MeshRun& run = transparentMeshRuns_[draw.run];
            // Applied for each draw because meshes, blended quads and additive quads may alternate
            // in depth order.
            ApplyDrawState(kBlendedMeshes);
            use(meshProgram(run));
            DrawMeshRun(run);
        } else {
            const QuadRun& run = quadRuns_[draw.run];
            ApplyDrawState(run.additive ? kAdditiveQuads : kBlendedQuads);
            GlProgram& program = *worldQuadPrograms_[postInPass_];
            use(program);
            // Set outside use(), which does nothing when the program is unchanged: additive and
            // blended runs share this program but need different weights.
            program.Set("uPostOffsetWeight", run.additive ? 0.0f : 1.0f);
            DrawQuadRun(run);
        }
    }
    glDisable(GL_SCISSOR_TEST);  // the blits after the cameras obey it
}

void GlRenderDevice::DrawMeshRun(const MeshRun& run) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    DrawInstances(*run.mesh, run.firstInstance, run.instanceCount);
}

void GlRenderDevice::DrawQuadRun(const QuadRun& run) {
    glBindVertexArray(worldQuadVao_);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, GLint(run.firstVertex), GLsizei(run.vertexCount));
    CountDraw(run.vertexCount / 3);
}

// Fills the pixels that still have the cleared depth. With flatColor the three sky colours are all
// the same, so the gradient comes out as one colour and the sky program serves for solid
// backgrounds too.
void GlRenderDevice::DrawBackground(const FrameDesc& frame, const CameraDesc& camera,
                                    const CameraBasis& basis, const glm::vec3* flatColor) {
    const Environment& env = frame.environment;
    GlProgram& program = *skyPrograms_[postInPass_];
    program.Use();
    // Lets the shader go back from a screen position to a direction in the world.
    program.Set("uInverseViewProjection", glm::inverse(camera.projection * camera.view));
    program.Set("uCameraPosition", basis.position);
    program.Set("uSkyZenith", flatColor ? *flatColor : env.skyZenith);
    program.Set("uSkyHorizon", flatColor ? *flatColor : env.skyHorizon);
    program.Set("uSkyGround", flatColor ? *flatColor : env.skyGround);
    if (postInPass_) SetPostUniforms(program, sceneDrawSize_);
    DrawFullScreenTriangle();
}

// One triangle larger than the screen has no diagonal seam, unlike a quad of two. No buffer is
// read, so the shader has only the vertex number to go by.
void GlRenderDevice::DrawFullScreenTriangle() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(1);
}

// Reads the finished scene texture and writes to the window. Colour effects run in this program
// because they have to come after the blur, which is why Render keeps them out of the scene pass
// in that case.
void GlRenderDevice::ApplyRadialBlur(const RadialBlurEffect& blur) {
    UseTarget(0, frameSize_);
    ApplyDrawState(kPostEffects);
    GlProgram& program = *radialBlurProgram_;
    program.Use();
    program.Set("uScene", 0);
    program.Set("uBlurCenter", blur.center);
    program.Set("uBlurStrength", blur.strength);
    SetPostUniforms(program, frameSize_);  // the colour effects follow on the screen's pixels
    glActiveTexture(GL_TEXTURE0);
    // The texture is sampled with linear filtering, so a scene drawn at a lower scale is stretched
    // here too.
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    DrawFullScreenTriangle();
}

// Makes the scene's colour texture and depth buffer on first need and again when the size changes.
// It leaves framebuffers bound differently from before, so UseTarget must follow.
void GlRenderDevice::EnsureSceneTarget(const glm::ivec2& size) {
    if (sceneFramebuffer_ && sceneSize_ == size) return;
    if (!sceneFramebuffer_) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    sceneSize_ = size;
    // The texture keeps its name, but its old picture is gone after a change of size.
    StoreTexture(sceneColor_, GL_RGBA8, size, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
}

void GlRenderDevice::EnsureMultisampleTarget(const glm::ivec2& size) {
    // The sample count matters as well as the size, since the quality setting can change between
    // frames.
    if (msaaFramebuffer_ && msaaSize_ == size && msaaAllocated_ == msaaSamples_) return;
    if (!msaaFramebuffer_) {
        glGenFramebuffers(1, &msaaFramebuffer_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
    }
    msaaSize_ = size;
    msaaAllocated_ = msaaSamples_;
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
#ifndef __EMSCRIPTEN__  // WebGL 2 has no multisample textures, nor the entry point to link
    if (multisampleTextures_) {
        // Its storage cannot change size: a new texture each time.
        glDeleteTextures(1, &msaaColorTexture_);
        glGenTextures(1, &msaaColorTexture_);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColorTexture_);
        glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, msaaSamples_, GL_RGBA8, size.x, size.y,
                                  GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               msaaColorTexture_, 0);
        // Complete means the texture path works and the renderbuffer below is not needed.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return;
        // The texture and the depth renderbuffer got different sample counts:
        // the renderbuffer and the blit do.
        glDeleteTextures(1, &msaaColorTexture_);
        msaaColorTexture_ = 0;
        // Stays off for the rest of the device's life, so later frames go straight to the
        // renderbuffer and ResolveMultisample takes the blit.
        multisampleTextures_ = false;
    }
#endif
    // The usual path without multisample textures, and the fallback after the attempt above;
    // attaching it replaces the texture as colour target.
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
}

// Builds the overlay's triangles, brings the font texture up to date and draws the batches in
// order at the window's full size. It runs last so that menus and text are not touched by scaling,
// blur or colour effects.
void GlRenderDevice::DrawOverlay(const FrameDesc& frame) {
    if (frame.overlay.empty()) return;
    overlay_.Build(frame.overlay, atlas_.get());
    if (overlay_.Vertices().empty()) return;
    if (atlas_) {
        // Taken after Build, so that rows of the atlas changed while the text was laid out reach
        // the texture before it is drawn. The early returns above leave them waiting for a later
        // frame.
        if (const auto rows = atlas_->TakeDirtyRows())
            UploadAtlasRows(rows->begin, rows->end, false);
    }
    UseTarget(0, frameSize_);
    ApplyDrawState(kOverlay);
    // The order counts: the loop ends with program 0 in use, which the next uniform call and the
    // starting value of current both rely on.
    for (bool plain : {true, false}) {
        overlayPrograms_[plain]->Use();
        overlayPrograms_[plain]->Set("uScreenSize", glm::vec2(frameSize_));
    }
    overlayPrograms_[0]->Set("uTexture", 0);
    glBindVertexArray(overlayVao_);
    Stream(overlayBuffer_, overlay_.Vertices());
    glActiveTexture(GL_TEXTURE0);
    const GLuint atlasOrWhite = atlas_ ? atlasTexture_ : whiteTexture_;
    // Tracks the program in use, so consecutive batches of the same kind do not switch it.
    const GlProgram* current = &*overlayPrograms_[0];
    for (const OverlayBatch& batch : overlay_.Batches()) {
        if (const GlProgram* wanted = &*overlayPrograms_[batch.plain]; wanted != current) {
            wanted->Use();
            current = wanted;
        }
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative width or height and would keep the old rectangle; zero is
            // valid and cuts everything off, as an empty clip should.
            glScissor(batch.clipRect.x, batch.clipRect.y, std::max(batch.clipRect.z, 0),
                      std::max(batch.clipRect.w, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Plain batches have no texture to read. A textured-program batch without a handle is text
        // and takes the atlas, or white when there is none.
        if (!batch.plain)
            glBindTexture(GL_TEXTURE_2D,
                          batch.texture ? TextureId(batch.texture, whiteTexture_) : atlasOrWhite);
        glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
        CountDraw(batch.vertexCount / 3);
    }
}

// Reads back the window's framebuffer at the size of the last frame given to Render, waiting for
// the GPU to finish. Call it before the buffers are swapped, since their contents may be undefined
// afterwards.
Image GlRenderDevice::ReadPixels() {
    if (frameSize_.x <= 0 || frameSize_.y <= 0) return {};
    Image image(frameSize_.x, frameSize_.y);
    std::vector<uint8_t> rows(image.Pixels().size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, frameSize_.x, frameSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t row = size_t(frameSize_.x) * 4;
    // GL delivers the bottom row first and Image wants the top row first: at a height of 720, row
    // 0 comes from row 719.
    for (int y = 0; y < frameSize_.y; ++y) {
        std::memcpy(image.Pixel(0, y), &rows[size_t(frameSize_.y - 1 - y) * row], row);
    }
    return image;
}

}  // namespace render
