#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace render {

// CPU-side triangle mesh. Triangles are clockwise seen from their front
// (the left-handed convention), so cross(b - a, c - a) points outward.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;  // optional: empty means white
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace render
