/*
 * Lists the line's fields by name for reflection; the handling of its points is inline in the
 * class.
 */
#include "platform/render/LineRenderer.h"

namespace render {
ARCHERY_CLASS(LineRenderer);

void LineRenderer::Reflect(core::ClassBuilder<LineRenderer>& c) {
    c.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color);
}

}  // namespace render
