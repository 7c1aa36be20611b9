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
    std::string mesh = "Box";
    core::Vector3 size{1, 1, 1};  // scales the primitive inside the object's own scale
    core::Vector3 center{0, 0, 0};
    SurfaceMaterial material;
    bool castShadows = true;

    static void Reflect(core::ClassBuilder<MeshRenderer>& c);
};

}  // namespace render
