#pragma once

// GLSL for the GL backend, written once for both dialects: each shader is the
// dialect's header, then defines, then a body in the common subset.

#include <string>
#include <vector>

namespace render {

enum class GlDialect { Es300, Core330 };

enum class ColorEffectKind { Vignette, ColorGrade };

struct ShaderPair {
    std::string vertex;
    std::string fragment;
};

// Variants: lit or unlit, with or without the shadow map.
ShaderPair MeshShader(GlDialect dialect, bool unlit, bool shadows);
ShaderPair ShadowDepthShader(GlDialect dialect);
ShaderPair WorldQuadShader(GlDialect dialect);  // lines, particles, sprites
ShaderPair SkyShader(GlDialect dialect);
ShaderPair OverlayShader(GlDialect dialect);
// One pass: an optional radial blur while sampling the scene, then the colour
// effects in order. Uniforms of colour effect i carry the index in their
// names (uVignette0Intensity, uGrade1Tint, ...).
ShaderPair PostShader(GlDialect dialect, bool radialBlur,
                      const std::vector<ColorEffectKind>& colorEffects);

}  // namespace render
