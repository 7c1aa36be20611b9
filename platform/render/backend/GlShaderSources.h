#pragma once

// GLSL for the GL backend, written once for both dialects: each shader is the
// dialect's header, then defines, then a body in the common subset.

#include <string>
#include <string_view>

namespace render {

enum class GlDialect { Es300, Core330 };

struct ShaderPair {
    std::string vertex;
    std::string fragment;
};

// The frame's colour effects in order, one letter each: what `post` names.
inline constexpr char kVignetteStep = 'v', kGradeStep = 'g';

// Variants: lit or unlit, with or without the shadow map. With `post` the
// frame's colour effects (at most four) are applied as each pixel is drawn;
// their uniforms are uPostA[4], uPostB[4] and uPostScreenSize.
ShaderPair MeshShader(GlDialect dialect, bool unlit, bool shadows, std::string_view post);
ShaderPair ShadowDepthShader(GlDialect dialect);
ShaderPair WorldQuadShader(GlDialect dialect, std::string_view post);  // lines, particles, sprites
ShaderPair SkyShader(GlDialect dialect, std::string_view post);
// plain: untextured quads, the vertex colour alone.
ShaderPair OverlayShader(GlDialect dialect, bool plain);
// The radial blur of the scene texture, then the colour effects.
ShaderPair RadialBlurShader(GlDialect dialect, std::string_view post);
// Averages a multisample texture's samples into each pixel (GLES 3.1 or GL 3.3).
ShaderPair MultisampleResolveShader(GlDialect dialect);

}  // namespace render
