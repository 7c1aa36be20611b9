/*
 * Turns sprites, polylines and particles into world-space triangles appended to the caller's
 * vertex list. CameraBasisFromView supplies the axes that face lines and particles to the camera,
 * while sprites take their plane from their own model matrix. Each shape is cut into quads of four
 * corners, which AppendQuad writes out with one packed colour.
 */
#include "platform/render/backend/WorldQuadGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <numeric>

namespace render {

namespace {

void AppendQuad(std::vector<WorldVertex>& out, const glm::vec3 corners[4], const glm::vec2 uvs[4],
                uint32_t color) {
    // The two triangles share the diagonal from corner 0 to corner 2, so a quad adds six vertices
    // and its corners must follow the outline in order.
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({corners[k], uvs[k], color});
}

}  // namespace

uint32_t PackColor(const glm::vec4& color) {
    // Adding a half makes the truncating casts round to nearest: 0.5 becomes 128, and 1.0 becomes
    // 255.5, which still ends as 255. Clamping first keeps each channel inside its own byte.
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

CameraBasis CameraBasisFromView(const glm::mat4& view) {
    const glm::mat4 world = glm::inverse(view);
    return {glm::vec3(world[3]), glm::normalize(glm::vec3(world[0])),
            glm::normalize(glm::vec3(world[1])), glm::normalize(glm::vec3(world[2]))};
}

void AppendSprite(std::vector<WorldVertex>& out, const SpriteDesc& sprite) {
    // The pivot is a fraction of the size: pivot 0.5 with size 2 spans -1 to 1, pivot 0 spans 0 to
    // 2.
    const glm::vec2 min = -sprite.pivot * sprite.size;
    const glm::vec2 max = min + sprite.size;
    const glm::vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    glm::vec3 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = glm::vec3(sprite.model * glm::vec4(local[k], 0, 1));
    const glm::vec2 uvs[4] = {sprite.uvMin,
                              {sprite.uvMax.x, sprite.uvMin.y},
                              sprite.uvMax,
                              {sprite.uvMin.x, sprite.uvMax.y}};
    AppendQuad(out, corners, uvs, PackColor(sprite.color));
}

void AppendLine(std::vector<WorldVertex>& out, const LineDesc& line, const CameraBasis& camera) {
    const auto& p = line.points;
    if (p.size() < 2) return;
    const float half = line.width * 0.5f;
    // One pair of edge points per polyline point, offset across the ribbon.
    // Scratch kept from frame to frame (drawing happens on one thread).
    static std::vector<glm::vec3> left, right;
    left.resize(p.size());
    right.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, so both segments
        // meeting there share one pair of edge points and the ribbon has no gap. The end points
        // use their single segment.
        glm::vec3 along = p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1];
        if (glm::dot(along, along) < 1e-12f) along = camera.right;
        glm::vec3 side = glm::cross(along, p[i] - camera.position);
        // A line running straight at the camera has no sideways direction from the first cross
        // product, and normalizing a zero vector would give NaN corners.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(along, camera.forward);
        if (glm::dot(side, side) < 1e-12f) side = camera.up;
        side = glm::normalize(side) * half;
        left[i] = p[i] - side;
        right[i] = p[i] + side;
    }
    const uint32_t color = PackColor(line.color);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const float v0 = float(i) / float(p.size() - 1), v1 = float(i + 1) / float(p.size() - 1);
        const glm::vec3 corners[4] = {left[i], right[i], right[i + 1], left[i + 1]};
        const glm::vec2 uvs[4] = {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
        AppendQuad(out, corners, uvs, color);
    }
}

void AppendParticles(std::vector<WorldVertex>& out, const ParticleBatch& batch,
                     const CameraBasis& camera) {
    // Scratch kept from frame to frame (drawing happens on one thread).
    static std::vector<size_t> order;
    static std::vector<float> depth;
    order.resize(batch.particles.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Indices are sorted instead of particles because the batch is const; other blends keep the
    // batch's order.
    if (batch.blend == ParticleBlend::Alpha) {
        depth.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            depth[i] = glm::dot(batch.particles[i].position - camera.position, camera.forward);
        }
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return depth[a] > depth[b]; });
    }
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t index : order) {
        const Particle& particle = batch.particles[index];
        const float half = particle.size * 0.5f;
        const float angle = glm::radians(particle.rotationDegrees);
        // The half size is folded into the rotation, so right and up below are already half edges.
        // At 90 degrees right becomes camera.up * half and up becomes -camera.right * half.
        const float c = std::cos(angle) * half, s = std::sin(angle) * half;
        const glm::vec3 right = camera.right * c + camera.up * s;
        const glm::vec3 up = camera.up * c - camera.right * s;
        const glm::vec3& center = particle.position;
        const glm::vec3 corners[4] = {center - right - up, center + right - up, center + right + up,
                                      center - right + up};
        AppendQuad(out, corners, uvs, PackColor(particle.color));
    }
}

}  // namespace render
