#include "platform/render/backend/GlShaderSources.h"

namespace render {

namespace {

std::string Header(GlDialect dialect, const std::string& defines) {
    const char* version = dialect == GlDialect::Es300 ? "#version 300 es\n"
                                                        "precision highp float;\n"
                                                        "precision highp int;\n"
                                                        "precision highp sampler2DShadow;\n"
                                                      : "#version 330 core\n";
    return version + defines;
}

ShaderPair Pair(GlDialect dialect, const std::string& defines, const std::string& vertex,
                const std::string& fragment) {
    return {Header(dialect, defines) + vertex, Header(dialect, defines) + fragment};
}

// Colours are given in sRGB; lighting and fog mix in (approximately) linear
// light, squaring on the way in and taking the root on the way out.
constexpr const char* kFog = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start); 0 when off
vec3 ApplyFog(vec3 linearColor, vec3 worldPosition) {
    float fog = clamp((distance(worldPosition, uCameraPosition) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    return mix(linearColor, uFogColor * uFogColor, fog);
}
)";

// The frame's colour effects, applied where each pixel is drawn so that no
// separate full-screen pass is needed (the overlay comes later and is not
// affected). Effects run in list order, written out as POST_STEPS (a loop
// over them costs a software rasteriser a sixth of the frame): a vignette
// (a: colour and intensity, b: centre and smoothness), a grade (a:
// brightness times tint and saturation, b: contrast). Every step is affine in the colour, so
// blending over what is there gives the same picture as grading the blend;
// additive light (offsetWeight 0) takes only the linear part, as adding it to
// an already graded pixel must.
constexpr const char* kPostColor = R"(
#ifdef POST
uniform vec4 uPostA[4];
uniform vec4 uPostB[4];
uniform vec2 uPostScreenSize;
vec3 Vignette(vec3 c, float offsetWeight, vec2 uv, vec4 a, vec4 b) {
    float r = length(uv - b.xy) * 1.41421356;  // 1 at the corners
    float amount = a.w * smoothstep(1.0 - b.z, 1.0 + 0.25 * b.z, r);
    return mix(c, a.rgb * offsetWeight, amount);
}
vec3 Grade(vec3 c, float offsetWeight, vec4 a, vec4 b) {
    c *= a.rgb;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, a.w);
    c = (c - 0.5 * offsetWeight) * b.x + 0.5 * offsetWeight;
    return clamp(c, 0.0, offsetWeight > 0.5 ? 1.0 : 1e9);
}
vec3 PostColor(vec3 c, float offsetWeight) {
    vec2 uv = gl_FragCoord.xy / uPostScreenSize;
    POST_STEPS
    return c;
}
#else
vec3 PostColor(vec3 c, float offsetWeight) { return c; }
#endif
)";

// What an instanced mesh draw reads: per vertex, then per instance the model
// matrix column by column and the tint (the device's vertex and instance layouts).
constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
mat4 InstanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }
)";

// Quad vertices (world and overlay) carry a uv and a colour after their
// position, handed on unchanged.
constexpr const char* kQuadInputs = R"(
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void PassUvAndColor() {
    vUv = aUv;
    vColor = aColor;
}
)";

// The colour every textured surface starts from, still in sRGB.
constexpr const char* kTintedTexture = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
vec4 TintedTexel() { return vColor * texture(uTexture, vUv); }
)";

constexpr const char* kMeshVertex = R"(
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world units, a little over a texel of the map
out vec3 vShadowCoord;
#endif
void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix is the inverse transpose up to scale: normals stay
    // right under non-uniform scale.
    vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
    vWorldPosition = world.xyz;
    vUv = aUv;
    vColor = aColor * aTint;
#ifdef SHADOWS
    // Looked up a little off the surface, along its normal: a face at a slant
    // to the sun no longer compares against its own depth in the map (the
    // speckled acne on bodies and wall tops).
    vec3 offset = normalize(vNormal) * uShadowNormalOffset;
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + offset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#ifdef SHADOWS
in vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
float ShadowFactor() {
    vec3 c = vShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // One bilinear comparison: a 2x2 filtered edge; more taps cost too much fill on software GL.
    return texture(uShadowMap, c);
}
#endif
out vec4 oColor;
void main() {
    vec4 albedo = TintedTexel();
    vec3 color = albedo.rgb * albedo.rgb;
#ifndef UNLIT
    vec3 n = normalize(vNormal);
    float ndl = dot(n, -uLightDirection);
    // Lambert for the direct part (shadowed), a squared half-Lambert wrap so
    // the dark side keeps its shape.
    float direct = max(ndl, 0.0);
#ifdef SHADOWS
    direct *= ShadowFactor();
#endif
    float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = 0.75 * direct + 0.25 * wrap * wrap;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    color *= ambient + uLightColor * diffuse;
#endif
    oColor = vec4(PostColor(sqrt(ApplyFog(color, vWorldPosition)), 1.0), albedo.a);
}
)";

constexpr const char* kShadowVertex = R"(
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * InstanceModel() * vec4(aPosition, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

constexpr const char* kWorldQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
void main() {
    PassUvAndColor();
    vWorldPosition = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kWorldQuadFragment = R"(
in vec3 vWorldPosition;
uniform float uPostOffsetWeight;  // 0 for additive blending
out vec4 oColor;
void main() {
    vec4 c = TintedTexel();
    oColor = vec4(PostColor(sqrt(ApplyFog(c.rgb * c.rgb, vWorldPosition)), uPostOffsetWeight), c.a);
}
)";

// A triangle covering the screen, from the vertex id alone.
constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
out vec4 vFarPoint;
uniform mat4 uInverseViewProjection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    vFarPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: the sky fills only what is left
}
)";

constexpr const char* kSkyFragment = R"(
in vec2 vUv;
in vec4 vFarPoint;
uniform vec3 uCameraPosition;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 oColor;
void main() {
    float h = normalize(vFarPoint.xyz / vFarPoint.w - uCameraPosition).y;
    vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(h))
                      : mix(uSkyHorizon, uSkyGround, sqrt(min(-h * 4.0, 1.0)));
    oColor = vec4(PostColor(c, 1.0), 1.0);
}
)";

constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreenSize;
void main() {
    PassUvAndColor();
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFragment = R"(
out vec4 oColor;
void main() { oColor = TintedTexel(); }
)";

constexpr const char* kPlainOverlayFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// The arrow camera's look: the scene smeared towards a sharp centre, then the
// colour effects. Only this needs the scene drawn apart first.
constexpr const char* kRadialBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uBlurCenter;
uniform float uBlurStrength;
out vec4 oColor;
void main() {
    vec2 step = (uBlurCenter - vUv) * (uBlurStrength / 7.0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) sum += texture(uScene, vUv + step * float(i)).rgb;
    oColor = vec4(PostColor(sum * 0.125, 1.0), 1.0);
}
)";

std::string PostDefine(std::string_view steps) {
    if (steps.empty()) return "";
    std::string define = "#define POST\n#define POST_STEPS";
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string at = std::to_string(i);
        define +=
            steps[i] == kVignetteStep
                ? " c = Vignette(c, offsetWeight, uv, uPostA[" + at + "], uPostB[" + at + "]);"
                : " c = Grade(c, offsetWeight, uPostA[" + at + "], uPostB[" + at + "]);";
    }
    return define + "\n";
}

}  // namespace

ShaderPair MeshShader(GlDialect dialect, bool unlit, bool shadows, std::string_view post) {
    std::string defines = PostDefine(post);
    if (unlit) defines += "#define UNLIT\n";
    if (shadows) defines += "#define SHADOWS\n";
    return Pair(dialect, defines, std::string(kMeshInputs) + kMeshVertex,
                std::string(kFog) + kPostColor + kTintedTexture + kMeshFragment);
}

ShaderPair ShadowDepthShader(GlDialect dialect) {
    return Pair(dialect, "", std::string(kMeshInputs) + kShadowVertex, kShadowFragment);
}

ShaderPair WorldQuadShader(GlDialect dialect, std::string_view post) {
    return Pair(dialect, PostDefine(post), std::string(kQuadInputs) + kWorldQuadVertex,
                std::string(kFog) + kPostColor + kTintedTexture + kWorldQuadFragment);
}

ShaderPair SkyShader(GlDialect dialect, std::string_view post) {
    return Pair(dialect, PostDefine(post), kFullScreenVertex,
                std::string(kPostColor) + kSkyFragment);
}

ShaderPair OverlayShader(GlDialect dialect, bool plain) {
    return Pair(dialect, "", std::string(kQuadInputs) + kOverlayVertex,
                plain ? std::string(kPlainOverlayFragment)
                      : std::string(kTintedTexture) + kOverlayFragment);
}

ShaderPair RadialBlurShader(GlDialect dialect, std::string_view post) {
    return Pair(dialect, PostDefine(post), kFullScreenVertex,
                std::string(kPostColor) + kRadialBlurFragment);
}

// Multisample textures came with GLES 3.1; desktop GL 3.3 has them. The
// samples are summed in order and scaled once, as the driver's own resolve
// does, so the picture is the same as a blit's.
ShaderPair MultisampleResolveShader(GlDialect dialect) {
    const std::string header = dialect == GlDialect::Es300 ? "#version 310 es\n"
                                                             "precision highp float;\n"
                                                             "precision highp int;\n"
                                                             "precision highp sampler2DMS;\n"
                                                           : "#version 330 core\n";
    return {header + R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)",
            header + R"(
uniform sampler2DMS uSamples;
uniform int uSampleCount;
out vec4 oColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uSampleCount; ++i) sum += texelFetch(uSamples, texel, i);
    oColor = sum * (1.0 / float(uSampleCount));
}
)"};
}

}  // namespace render
