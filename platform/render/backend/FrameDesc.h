#pragma once

// Everything one frame draws, as plain data. Scene components fill it; a
// RenderDevice turns it into pixels. World space is left-handed, y up,
// +z forward. Screen space is in pixels with the origin at the bottom-left
// corner and y up, as are texture coordinates (v = 0 is an image's bottom row).

#include <array>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/backend/RenderHandles.h"

namespace render {

enum class ClearFlags {
    ColorAndDepth,
    Sky,  // depth cleared, the environment's sky gradient fills the background
    DepthOnly,
    Nothing,
};

struct CameraDesc {
    float depth = 0;  // cameras draw in ascending depth
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, width, height; origin bottom-left
    ClearFlags clear = ClearFlags::ColorAndDepth;
    glm::vec3 backgroundColor{0.2f, 0.3f, 0.4f};
    uint32_t cullingMask = 0xffffffffu;  // bit n set: layer n is drawn
};

struct Material {
    glm::vec4 baseColor{1.0f};
    TextureHandle texture;  // none: plain base colour
    bool unlit = false;
    bool alphaBlended = false;

    friend bool operator==(const Material&, const Material&) = default;
};

struct DrawItem {
    MeshHandle mesh;
    Material material;
    glm::mat4 model{1.0f};
    int layer = 0;  // 0..31
    bool castsShadow = true;
    // Drawn into the shadow map in place of `mesh` when set: a coarser form
    // of the same shape.
    MeshHandle shadowMesh;
};

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = false;
    glm::vec3 shadowCenter{0.0f};  // the shadow map covers a cube around this point
    float shadowExtent = 20.0f;    // half the cube's edge, in world units
    // The most texels along the shadow map's edge; the device may use fewer
    // for a small view. Fewer texels give softer, cheaper shadows.
    int shadowResolution = 1024;
};

struct Environment {
    // Hemisphere ambient: normals facing up get ambientSky, facing down ambientGround.
    glm::vec3 ambientSky{0.5f, 0.56f, 0.68f};
    glm::vec3 ambientGround{0.3f, 0.27f, 0.24f};
    // Background of cameras that clear with ClearFlags::Sky.
    glm::vec3 skyZenith{0.36f, 0.58f, 0.86f};
    glm::vec3 skyHorizon{0.82f, 0.89f, 0.95f};
    glm::vec3 skyGround{0.55f, 0.55f, 0.52f};
    // Linear fog by distance from the camera; off while fogEnd <= fogStart.
    glm::vec3 fogColor{0.82f, 0.89f, 0.95f};
    float fogStart = 0;
    float fogEnd = 0;
};

// A polyline drawn as a camera-facing ribbon.
struct LineDesc {
    std::vector<glm::vec3> points;
    float width = 0.05f;
    glm::vec4 color{1.0f};
    int layer = 0;
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // world units, edge of the billboard
    glm::vec4 color{1.0f};
    float rotationDegrees = 0;
};

enum class ParticleBlend { Alpha, Additive };

struct ParticleBatch {
    std::vector<Particle> particles;
    TextureHandle texture;  // none: a soft round dot
    ParticleBlend blend = ParticleBlend::Alpha;
    int layer = 0;
};

// A textured quad in the x/y plane of its model matrix, facing -z.
struct SpriteDesc {
    glm::mat4 model{1.0f};
    glm::vec2 size{1.0f};   // world units
    glm::vec2 pivot{0.5f};  // normalised point of the quad at the model origin
    TextureHandle texture;
    glm::vec4 color{1.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    int layer = 0;
};

struct VignetteEffect {
    bool enabled = true;
    glm::vec3 color{0.0f};
    glm::vec2 center{0.5f};
    float intensity = 0.35f;   // darkening at the corners, 0..1
    float smoothness = 0.45f;  // width of the falloff, 0..1
};

struct ColorGradeEffect {
    bool enabled = true;
    float saturation = 1.0f;  // 0 grey, 1 unchanged
    float contrast = 1.0f;    // around mid grey
    float brightness = 1.0f;  // multiplier
    glm::vec3 tint{1.0f};
};

struct RadialBlurEffect {
    bool enabled = true;
    glm::vec2 center{0.5f};  // normalised screen point that stays sharp
    float strength = 0.1f;   // fraction of the distance to the centre that is smeared
};

// Colour effects apply in list order, at most four of them; a radial blur
// smears the scene before them.
using PostEffect = std::variant<VignetteEffect, ColorGradeEffect, RadialBlurEffect>;

// Quad corners in screen pixels: bottom-left, bottom-right, top-right, top-left,
// so rotated and scaled rectangles need no extra fields.
struct OverlayQuad {
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uvs{glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1},
                                 glm::vec2{0, 1}};
    TextureHandle texture;  // none: plain colour
    glm::vec4 color{1.0f};
};

enum class FontStyle { Regular, Bold };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32;  // em size in pixels
    FontStyle font = FontStyle::Regular;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;
    // Above `size`: the text grows towards this as far as it still fits its rectangle (large text).
    float maxSize = 0;
};

// Text laid out inside a rectangle of rectSize pixels whose bottom-left
// corner is the origin of its local space; transform maps local to screen
// pixels (a 2D affine matrix), so text follows rotated or scaled rectangles.
struct OverlayText {
    std::string text;  // UTF-8
    glm::vec2 rectSize{0.0f};
    glm::mat3 transform{1.0f};
    TextStyle style;
    glm::vec4 color{1.0f};
};

// Items are drawn in list order; a clip rectangle (pixels x, y, width, height)
// cuts an item off, for scroll views and masks.
struct OverlayItem {
    std::variant<OverlayQuad, OverlayText> content;
    bool clipped = false;
    glm::ivec4 clipRect{0};
};

struct FrameDesc {
    glm::ivec2 screenSize{0};  // pixels of the target the frame is drawn into
    std::vector<CameraDesc> cameras;
    std::vector<DrawItem> items;
    std::vector<LineDesc> lines;
    std::vector<ParticleBatch> particles;
    std::vector<SpriteDesc> sprites;
    DirectionalLight light;
    Environment environment;
    std::vector<PostEffect> postEffects;
    std::vector<OverlayItem> overlay;  // drawn after the cameras and the post effects
    // The 3D scene is drawn at this fraction of the screen's pixels (0.5..1)
    // and stretched to fill it; the overlay keeps every pixel.
    float renderScale = 1.0f;
    // Edge smoothing: samples per pixel of the 3D scene (0 or 1: none), at
    // most what the GL offers.
    int msaaSamples = 0;
    // Where an opaque overlay quad covers the whole screen (a menu's
    // backdrop), the 3D scene behind it is not drawn, unless this asks for it.
    bool drawHiddenScene = false;
};

struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int shadowCasters = 0;  // drawn into the shadow maps (none while they hold)
};

}  // namespace render
