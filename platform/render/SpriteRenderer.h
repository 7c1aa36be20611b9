#pragma once
// A textured quad in the world (a picture in the scene), facing the object's -z.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

class SpriteRenderer : public Registered<SpriteRenderer> {
public:
    std::string sprite;  // PNG asset path, "Balls/ball3"
    core::Color color{1, 1, 1, 1};
    core::Vector2 size{1, 1};
    core::Vector2 pivot{0.5f, 0.5f};

    static void Reflect(core::ClassBuilder<SpriteRenderer>& c);
};

}  // namespace render
