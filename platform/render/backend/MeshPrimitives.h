#pragma once

// Primitive meshes, centred on the origin with y as the axis of round
// shapes. Default sizes follow the usual engine primitives (unit cube,
// sphere of diameter 1, capsule and cylinder 2 high, 10 x 10 plane).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/render/backend/MeshData.h"

namespace render {

// Flat: one normal per face, the faceted low-poly look. Smooth: normals
// follow the curved surface (caps and bases stay flat).
enum class Shading { Flat, Smooth };

MeshData BoxMesh(const glm::vec3& size = glm::vec3(1.0f));
MeshData SphereMesh(float radius = 0.5f, int segments = 16, int rings = 10,
                    Shading shading = Shading::Flat);
MeshData CapsuleMesh(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 4,
                     Shading shading = Shading::Smooth);
MeshData CylinderMesh(float radius = 0.5f, float height = 2.0f, int segments = 16,
                      Shading shading = Shading::Flat);
MeshData ConeMesh(float radius = 0.5f, float height = 1.0f, int segments = 16,
                  Shading shading = Shading::Flat);
// Lies in the x/z plane facing +y.
MeshData PlaneMesh(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);

// A primitive by its component name ("Box", "Sphere", "Capsule", "Cylinder",
// "Cone", "Plane"); false in `known` and a box for any other name.
MeshData PrimitiveMesh(std::string_view name, bool* known = nullptr);

// The same primitive with half its facets, for the shadow map: a texel there
// spans centimetres, so the shadow looks the same and costs a quarter of the
// triangles. Empty for shapes that are coarse already (box, plane, unknown).
MeshData ShadowPrimitiveMesh(std::string_view name);

// Splits shared vertices so every triangle gets its own face normal.
MeshData FlattenShading(const MeshData& mesh);

}  // namespace render
