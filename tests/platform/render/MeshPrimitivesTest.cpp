/*
 * Checks the triangle meshes of the basic shapes through geometry alone, without drawing. A table
 * pairs closed shapes with their half sizes, and one loop tests buffer sizes, bounds, winding and
 * normals for each entry. Flat shading and the open plane get tests of their own, since a plane
 * has no inside to face away from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "platform/render/backend/MeshPrimitives.h"

namespace render {
namespace {

// Holds a function rather than a finished mesh, so the mesh is built inside the test and not
// during static initialisation.
struct Primitive {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 halfExtent;
};

// Half extents are in x, y, z. The capsule's height of 2 counts its round ends: with radius 0.5 it
// must still reach only y = 1, not 1.5.
const Primitive kPrimitives[] = {
    {"box",
     [] {
         return BoxMesh({1, 2, 3});
     },
     {0.5f, 1, 1.5f}},
    {"flat sphere", [] { return SphereMesh(0.5f, 12, 8, Shading::Flat); }, glm::vec3(0.5f)},
    {"smooth sphere", [] { return SphereMesh(0.5f, 12, 8, Shading::Smooth); }, glm::vec3(0.5f)},
    {"capsule", [] { return CapsuleMesh(0.5f, 2, 12, 4, Shading::Smooth); }, {0.5f, 1, 0.5f}},
    {"flat capsule", [] { return CapsuleMesh(0.5f, 2, 12, 4, Shading::Flat); }, {0.5f, 1, 0.5f}},
    {"cylinder", [] { return CylinderMesh(0.5f, 2, 12, Shading::Flat); }, {0.5f, 1, 0.5f}},
    {"smooth cylinder", [] { return CylinderMesh(0.5f, 2, 12, Shading::Smooth); }, {0.5f, 1, 0.5f}},
    {"cone", [] { return ConeMesh(0.5f, 1, 8, Shading::Flat); }, {0.5f, 0.5f, 0.5f}},
    {"smooth cone", [] { return ConeMesh(0.5f, 1, 8, Shading::Smooth); }, {0.5f, 0.5f, 0.5f}},
};

// Segment counts are multiples of four so the round shapes reach their full
// extent on x and z. Every primitive is convex and centred, so each front face (clockwise seen
// from outside) must face away from the centre, and so must its normals.
TEST(MeshPrimitivesTest, ClosedPrimitivesAreWellFormedAndFaceOutward) {
    for (const Primitive& p : kPrimitives) {
        const MeshData mesh = p.make();
        // These checks are ASSERTs because the loops below index the buffers in threes and read
        // normals by position index.
        ASSERT_FALSE(mesh.indices.empty()) << p.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << p.name;
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << p.name;
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size()) << p.name;
        glm::vec3 min(1e9f), max(-1e9f);
        for (const glm::vec3& v : mesh.positions) min = glm::min(min, v), max = glm::max(max, v);
        // The length of the difference bounds the error on x, y and z at once. Checking both
        // corners also proves the shape is centred.
        EXPECT_LT(glm::length(max - p.halfExtent), 1e-4f) << p.name;
        EXPECT_LT(glm::length(min + p.halfExtent), 1e-4f) << p.name;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            ASSERT_LT(std::max({a, b, c}), mesh.positions.size()) << p.name;
            const glm::vec3 centroid =
                (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
            // Axes are left-handed, so a clockwise triangle's cross product points at the viewer:
            // (0,0,0), (0,1,0), (1,0,0) gives (0,0,-1), towards an eye on -z.
            const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a],
                                              mesh.positions[c] - mesh.positions[a]);
            // Strictly greater, so a triangle collapsed to a line or point, whose cross product is
            // zero, fails too.
            ASSERT_GT(glm::dot(face, centroid), 0) << p.name << " triangle " << t / 3;
            for (uint32_t i : {a, b, c}) {
                ASSERT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << p.name;
                ASSERT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0) << p.name;
            }
        }
    }
}

TEST(MeshPrimitivesTest, FlatShadingGivesEachTriangleItsFaceNormal) {
    const MeshData smooth = SphereMesh(1, 8, 6, Shading::Smooth);
    const MeshData flat = FlattenShading(smooth);
    EXPECT_EQ(flat.TriangleCount(), smooth.TriangleCount());
    // One vertex per index means no corner is shared, which lets each triangle carry its own
    // normal.
    EXPECT_EQ(flat.positions.size(), flat.indices.size());
    for (size_t t = 0; t < flat.indices.size(); t += 3) {
        // Reads three positions in a row without the index buffer, so it relies on vertices being
        // stored in triangle order.
        const glm::vec3* p = &flat.positions[t];
        const glm::vec3 face = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::dot(flat.normals[t + k], face), 1.0f, 1e-5f);
    }
}

TEST(MeshPrimitivesTest, PlaneFacesUpWithOneQuadPerCell) {
    const MeshData plane = PlaneMesh({4, 2}, 3);
    // Three cells a side make 3 * 3 = 9 quads, and two triangles each make 18.
    EXPECT_EQ(plane.TriangleCount(), 18u);
    for (size_t t = 0; t < plane.indices.size(); t += 3) {
        const glm::vec3& a = plane.positions[plane.indices[t]];
        const glm::vec3 face = glm::cross(plane.positions[plane.indices[t + 1]] - a,
                                          plane.positions[plane.indices[t + 2]] - a);
        EXPECT_GT(face.y, 0);
    }
    for (const glm::vec3& n : plane.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace render
