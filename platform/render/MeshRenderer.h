#pragma once
// Draws a mesh with a material: a primitive ("Box", "Sphere", "Capsule",
// "Cylinder", "Cone", "Plane") or a mesh asset listed in a template.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

struct SurfaceMaterial {
    core::Color color{1, 1, 1, 1};
    std::string texture;  // PNG asset path, or empty
    bool unlit = false;
    bool transparent = false;
    bool operator==(const SurfaceMaterial&) const = default;

    static void Reflect(core::ClassBuilder<SurfaceMaterial>& c) {
        c.Field("color", &SurfaceMaterial::color)
            .Field("texture", &SurfaceMaterial::texture)
            .Field("unlit", &SurfaceMaterial::unlit)
            .Field("transparent", &SurfaceMaterial::transparent);
    }
};

class MeshRenderer : public Registered<MeshRenderer> {
public:
    // Set through these, so the change is noted (the replay records only what changed).
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh);
    core::Vector3 size() const { return size_; }  // scales the primitive inside the object's scale
    void SetSize(const core::Vector3& size);
    core::Vector3 center() const { return center_; }
    void SetCenter(const core::Vector3& center);
    const SurfaceMaterial& material() const { return material_; }
    void SetMaterial(SurfaceMaterial material);
    void SetColor(const core::Color& color);  // the material's
    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool cast);

    static void Reflect(core::ClassBuilder<MeshRenderer>& c);

private:
    std::string mesh_ = "Box";
    core::Vector3 size_{1, 1, 1};
    core::Vector3 center_{0, 0, 0};
    SurfaceMaterial material_;
    bool castShadows_ = true;
};

}  // namespace render
