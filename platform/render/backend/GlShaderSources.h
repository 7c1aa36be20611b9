#pragma once

// GLSL for the GL backend, written once for both dialects: each shader is the
// dialect's header, then defines, then a body in the common subset.

#include <string>

namespace render {

enum class GlDialect { Es300, Core330 };

struct ShaderPair {
    std::string vertex;
    std::string fragment;
};

// Variants: lit or unlit, with or without the shadow map. With `post` the
// frame's colour effects (vignette, grade) are applied as each pixel is
// drawn; their uniforms are uPostCount, uPostKind[4], uPostA[4], uPostB[4]
// and uPostScreenSize.
ShaderPair MeshShader(GlDialect dialect, bool unlit, bool shadows, bool post);
ShaderPair ShadowDepthShader(GlDialect dialect);
ShaderPair WorldQuadShader(GlDialect dialect, bool post);  // lines, particles, sprites
ShaderPair SkyShader(GlDialect dialect, bool post);
// plain: untextured quads, the vertex colour alone.
ShaderPair OverlayShader(GlDialect dialect, bool plain);
// The radial blur of the scene texture, then the colour effects.
ShaderPair RadialBlurShader(GlDialect dialect);
// Averages a multisample texture's samples into each pixel (GLES 3.1 or GL 3.3).
ShaderPair MultisampleResolveShader(GlDialect dialect);

}  // namespace render
