#pragma once

// Triangles for the camera-dependent world geometry (line ribbons, particle
// billboards, sprites), built on the CPU each frame so they share one vertex
// buffer and one shader.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/backend/FrameDesc.h"

namespace render {

struct WorldVertex {
    glm::vec3 position;
    glm::vec2 uv;
    uint32_t color;  // RGBA8
};

uint32_t PackColor(const glm::vec4& color);

// The camera's world-space basis, which billboards and ribbons face.
struct CameraBasis {
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
};

CameraBasis CameraBasisFromView(const glm::mat4& view);

void AppendSprite(std::vector<WorldVertex>& out, const SpriteDesc& sprite);
// A ribbon of constant width turned towards the camera along its length.
void AppendLine(std::vector<WorldVertex>& out, const LineDesc& line, const CameraBasis& camera);
// Alpha-blended particles are sorted far to near; additive ones need no order.
void AppendParticles(std::vector<WorldVertex>& out, const ParticleBatch& batch,
                     const CameraBasis& camera);

}  // namespace render
