#pragma once

#include <memory>
#include <vector>

#include "platform/render/backend/FrameDesc.h"
#include "platform/render/backend/RenderDevice.h"

// A hand-made stage that uses every feature of the renderer once: the
// primitives, lit/unlit/blended materials, a line, a particle burst, a world
// sprite, overlay quads and text, and post effects.
class DemoScene {
public:
    explicit DemoScene(render::RenderDevice& device);
    render::FrameDesc Frame(glm::ivec2 screenSize, float time) const;

private:
    struct Meshes {
        render::MeshHandle box, sphere, smoothSphere, capsule, cylinder, cone, plane;
    };
    void AddStage(render::FrameDesc& frame, float time) const;
    void AddOverlay(render::FrameDesc& frame) const;

    Meshes meshes_;
    render::TextureHandle targetTexture_;
    render::TextureHandle coinTexture_;
};
