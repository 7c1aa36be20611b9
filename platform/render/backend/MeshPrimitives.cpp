/*
 * Builds the triangle meshes of simple shapes centred on the origin, in normal and coarser shadow
 * forms. Round shapes are described as a profile of rings from top to bottom, which AddRings
 * sweeps around the y axis; boxes, planes and caps place their vertices directly. All of them go
 * through MeshBuilder, which settles the winding of each triangle from an outward direction, so
 * the shape code need not order corners by facing. Flat shading is a later step that splits shared
 * vertices and takes normals from that winding, so it must come after the triangles are wound.
 */
#include "platform/render/backend/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class MeshBuilder {
public:
    uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(normal);
        mesh_.uvs.push_back(uv);
        return uint32_t(mesh_.positions.size() - 1);
    }

    // Winds the triangle so its face normal points along outward; degenerate
    // triangles (at the poles of round shapes) are dropped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
        const auto& p = mesh_.positions;
        const glm::vec3 normal = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The squared length of the cross product is compared, so triangles with an area below
        // about 5e-7 go. A tolerance is needed rather than zero: the sine of a float pi is not
        // exactly 0, so a sphere's bottom ring keeps a tiny radius.
        if (glm::dot(normal, normal) < 1e-12f) return;
        // Only the sign matters, so outward may be rough and need not have unit length.
        if (glm::dot(normal, outward) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Corners must follow the perimeter, since the quad is split along a to c. If two neighbouring
    // corners coincide, as at a pole, one half is dropped and the other still closes the surface.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    const glm::vec3& Position(uint32_t index) const { return mesh_.positions[index]; }
    // Moves the mesh out, so it is the last call on a builder.
    MeshData Take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

MeshData Finish(MeshBuilder& builder, Shading shading) {
    MeshData mesh = builder.Take();
    return shading == Shading::Flat ? FlattenShading(mesh) : mesh;
}

glm::vec3 OnCircle(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A disc at height y facing up (+1) or down (-1), always flat.
void AddCap(MeshBuilder& builder, float radius, float y, int segments, float facing) {
    const glm::vec3 normal(0, facing, 0);
    const uint32_t center = builder.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    // The rim repeats its first point at the end, so the fan below can use i + 1 without wrapping
    // round.
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2 * kPi * float(i) / float(segments);
        rim.push_back(
            builder.Vertex(OnCircle(angle, radius, y), normal,
                           {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}));
    }
    for (int i = 0; i < segments; ++i) builder.Triangle(center, rim[i], rim[i + 1], normal);
}

// Rings of a round body, each given by its height and radius and the
// smooth normal's vertical part; consecutive rings are joined by quads.
struct Ring {
    float y;
    float radius;
    float normalY;
    // With normalY this forms the normal as it is stored, without normalising, so the squares of
    // the two must add up to 1.
    float normalRadial;
    float v;
};

void AddRings(MeshBuilder& builder, const std::vector<Ring>& rings, int segments) {
    std::vector<std::vector<uint32_t>> grid;
    for (const Ring& ring : rings) {
        auto& row = grid.emplace_back();
        // One vertex more than there are segments: the seam has two vertices at the same place,
        // with u = 0 and u = 1, so the texture does not run backwards across the last quad.
        for (int i = 0; i <= segments; ++i) {
            const float angle = 2 * kPi * float(i) / float(segments);
            const glm::vec3 normal(std::cos(angle) * ring.normalRadial, ring.normalY,
                                   std::sin(angle) * ring.normalRadial);
            row.push_back(builder.Vertex(OnCircle(angle, ring.radius, ring.y), normal,
                                         {float(i) / float(segments), ring.v}));
        }
    }
    for (size_t r = 0; r + 1 < grid.size(); ++r) {
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = grid[r][i], b = grid[r][i + 1];
            const uint32_t c = grid[r + 1][i + 1], d = grid[r + 1][i];
            // Outward: away from the axis, tilted by the rings' slope.
            const float angle = 2 * kPi * (float(i) + 0.5f) / float(segments);
            const float ny = 0.5f * (rings[r].normalY + rings[r + 1].normalY);
            const glm::vec3 outward(std::cos(angle), ny, std::sin(angle));
            builder.Quad(a, b, c, d, outward);
        }
    }
}

// Both halves run downwards, the top from pole to equator and the bottom from equator to pole, so
// the two lists can be joined end to end. A top half with radius 0.5, centre 0.5 and 2 rings gives
// heights 1, 0.854 and 0.5 with radii 0, 0.354 and 0.5. The v is left 0 for the caller to fill in.
std::vector<Ring> HemisphereRings(float radius, float centerY, int rings, bool top) {
    std::vector<Ring> out;
    for (int i = 0; i <= rings; ++i) {
        // theta from the pole (0) to the equator (pi / 2)
        const float t = float(top ? i : rings - i) / float(rings);
        const float theta = t * kPi / 2;
        const float sign = top ? 1.0f : -1.0f;
        out.push_back({centerY + sign * radius * std::cos(theta), radius * std::sin(theta),
                       sign * std::cos(theta), std::sin(theta), 0});
    }
    return out;
}

}  // namespace

// Gives each triangle three vertices of its own, so the result has as many vertices as indices
// used. The source normals are ignored; the new ones follow the winding. Missing uvs become zero,
// missing colours stay missing, and one or two leftover indices are skipped.
MeshData FlattenShading(const MeshData& mesh) {
    MeshData flat;
    const bool hasColors = !mesh.colors.empty();
    const bool hasUvs = !mesh.uvs.empty();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t* tri = &mesh.indices[t];
        const glm::vec3 normal =
            glm::normalize(glm::cross(mesh.positions[tri[1]] - mesh.positions[tri[0]],
                                      mesh.positions[tri[2]] - mesh.positions[tri[0]]));
        for (int k = 0; k < 3; ++k) {
            flat.indices.push_back(uint32_t(flat.positions.size()));
            flat.positions.push_back(mesh.positions[tri[k]]);
            flat.normals.push_back(normal);
            flat.uvs.push_back(hasUvs ? mesh.uvs[tri[k]] : glm::vec2(0));
            if (hasColors) flat.colors.push_back(mesh.colors[tri[k]]);
        }
    }
    return flat;
}

MeshData BoxMesh(const glm::vec3& size) {
    MeshBuilder builder;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 normal(0);
            normal[axis] = sign;
            // The two other axes, in cyclic order: for y (1) they are z (2) and x (0). The corner
            // order turns opposite ways on opposite faces, which Triangle evens out.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint32_t corners[4];
            const glm::vec2 offsets[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0);
                p[axis] = sign * h[axis];
                p[u] = offsets[k].x * h[u];
                p[v] = offsets[k].y * h[v];
                corners[k] = builder.Vertex(p, normal, offsets[k] * 0.5f + 0.5f);
            }
            builder.Quad(corners[0], corners[1], corners[2], corners[3], normal);
        }
    }
    return builder.Take();
}

MeshData SphereMesh(float radius, int segments, int rings, Shading shading) {
    segments = std::max(segments, 3);
    // With a single band both rings would be poles and every triangle would be dropped.
    rings = std::max(rings, 2);
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * float(i) / float(rings);
        profile.push_back({radius * std::cos(theta), radius * std::sin(theta), std::cos(theta),
                           std::sin(theta), 1.0f - float(i) / float(rings)});
    }
    MeshBuilder builder;
    AddRings(builder, profile, segments);
    return Finish(builder, shading);
}

MeshData CapsuleMesh(float radius, float height, int segments, int capRings, Shading shading) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Half the straight part between the caps; a height below the diameter gives 0, and so a
    // sphere.
    const float halfBody = std::max(0.0f, height * 0.5f - radius);
    std::vector<Ring> profile = HemisphereRings(radius, halfBody, capRings, true);
    const std::vector<Ring> bottom = HemisphereRings(radius, -halfBody, capRings, false);
    // The two equators become neighbouring rings, and the quads between them are the straight
    // body. When halfBody is 0 they coincide and those quads are dropped as degenerate.
    profile.insert(profile.end(), bottom.begin(), bottom.end());
    const float total = std::max(height, 2 * radius);
    // Runs v by height over the whole shape: with radius 0.5 and height 2, the upper equator at y
    // = 0.5 gets 0.75.
    for (Ring& ring : profile) ring.v = (ring.y + total * 0.5f) / total;
    MeshBuilder builder;
    AddRings(builder, profile, segments);
    return Finish(builder, shading);
}

MeshData CylinderMesh(float radius, float height, int segments, Shading shading) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshBuilder builder;
    AddRings(builder, {{h, radius, 0, 1, 1}, {-h, radius, 0, 1, 0}}, segments);
    // The sides are finished before the caps are added, as the caps are flat under either shading.
    // Rim vertices are not shared, which keeps the edge sharp.
    MeshData sides = Finish(builder, shading);
    MeshBuilder caps;
    AddCap(caps, radius, h, segments, 1);
    AddCap(caps, radius, -h, segments, -1);
    MeshData capMesh = caps.Take();
    // Cap indices count from 0 and must move past the side vertices: 8 smooth segments make 18 of
    // them, so cap index 0 becomes 18.
    const uint32_t base = uint32_t(sides.positions.size());
    sides.positions.insert(sides.positions.end(), capMesh.positions.begin(),
                           capMesh.positions.end());
    sides.normals.insert(sides.normals.end(), capMesh.normals.begin(), capMesh.normals.end());
    sides.uvs.insert(sides.uvs.end(), capMesh.uvs.begin(), capMesh.uvs.end());
    for (uint32_t index : capMesh.indices) sides.indices.push_back(base + index);
    return sides;
}

MeshData ConeMesh(float radius, float height, int segments, Shading shading) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    // The side's normal is its slope turned by a right angle: radius 0.5 and height 1 give about
    // 0.447 up and 0.894 outwards.
    const float normalY = radius / slant, normalRadial = height / slant;
    MeshBuilder builder;
    // The apex ring has zero radius so each side face keeps its own normal.
    AddRings(builder, {{h, 0, normalY, normalRadial, 1}, {-h, radius, normalY, normalRadial, 0}},
             segments);
    AddCap(builder, radius, -h, segments, -1);
    MeshData mesh = builder.Take();
    return shading == Shading::Flat ? FlattenShading(mesh) : mesh;
}

MeshData PlaneMesh(const glm::vec2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshBuilder builder;
    const glm::vec3 up(0, 1, 0);
    std::vector<uint32_t> grid;
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            const glm::vec2 t(float(x) / float(subdivisions), float(z) / float(subdivisions));
            grid.push_back(
                builder.Vertex({(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y}, up, t));
        }
    }
    // Vertices per row, one more than the cells, so vertex (x, z) is at z * row + x.
    const int row = subdivisions + 1;
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            builder.Quad(grid[z * row + x], grid[z * row + x + 1], grid[(z + 1) * row + x + 1],
                         grid[(z + 1) * row + x], up);
        }
    }
    return builder.Take();
}

MeshData PrimitiveMesh(std::string_view name, bool* known) {
    if (known) *known = true;
    if (name == "Sphere") return SphereMesh();
    if (name == "Capsule") return CapsuleMesh();
    if (name == "Cylinder") return CylinderMesh();
    if (name == "Cone") return ConeMesh();
    if (name == "Plane") return PlaneMesh();
    // Any other name still gets a box; known, if given, tells a real "Box" from this fallback.
    if (known) *known = name == "Box";
    return BoxMesh();
}

// Coarse forms for the round shapes only: the sphere here has 64 triangles. Any other name, "Box"
// and "Plane" included, returns an empty mesh, which callers must expect.
MeshData ShadowPrimitiveMesh(std::string_view name) {
    if (name == "Sphere") return SphereMesh(0.5f, 8, 5);
    if (name == "Capsule") return CapsuleMesh(0.5f, 2.0f, 8, 2);
    if (name == "Cylinder") return CylinderMesh(0.5f, 2.0f, 8);
    if (name == "Cone") return ConeMesh(0.5f, 1.0f, 8);
    return {};
}

}  // namespace render
