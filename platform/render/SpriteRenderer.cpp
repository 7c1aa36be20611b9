#include "platform/render/SpriteRenderer.h"

namespace render {
ARCHERY_CLASS(SpriteRenderer);

void SpriteRenderer::Reflect(core::ClassBuilder<SpriteRenderer>& c) {
    c.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot);
}

}  // namespace render
