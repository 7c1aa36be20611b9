/*
 * Exposes the sprite component's four fields to reflection by name, and gives each a setter that
 * stores the value and then calls NoteLookChange, even when the new value equals the old one.
 */
#include "platform/render/SpriteRenderer.h"

namespace render {
ARCHERY_CLASS(SpriteRenderer);

void SpriteRenderer::Reflect(core::ClassBuilder<SpriteRenderer>& c) {
    c.Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("size", &SpriteRenderer::size_)
        .Field("pivot", &SpriteRenderer::pivot_);
}

void SpriteRenderer::SetSprite(std::string sprite) {
    sprite_ = std::move(sprite);
    NoteLookChange();
}

void SpriteRenderer::SetColor(const core::Color& color) {
    color_ = color;
    NoteLookChange();
}

void SpriteRenderer::SetSize(const core::Vector2& size) {
    size_ = size;
    NoteLookChange();
}

void SpriteRenderer::SetPivot(const core::Vector2& pivot) {
    pivot_ = pivot;
    NoteLookChange();
}

}  // namespace render
