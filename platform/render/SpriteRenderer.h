#pragma once
// A textured quad in the world (a picture in the scene), facing the object's -z.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

class SpriteRenderer : public Registered<SpriteRenderer> {
public:
    // Set through these, so the change is noted (the replay records only what changed).
    const std::string& sprite() const { return sprite_; }  // PNG asset path, "Balls/ball3"
    void SetSprite(std::string sprite);
    core::Color color() const { return color_; }
    void SetColor(const core::Color& color);
    core::Vector2 size() const { return size_; }
    void SetSize(const core::Vector2& size);
    core::Vector2 pivot() const { return pivot_; }
    void SetPivot(const core::Vector2& pivot);

    static void Reflect(core::ClassBuilder<SpriteRenderer>& c);

private:
    std::string sprite_;
    core::Color color_{1, 1, 1, 1};
    core::Vector2 size_{1, 1};
    core::Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace render
