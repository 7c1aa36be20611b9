/*
 * Hands out the volume enabled last, or null without one.
 */
#include "platform/render/PostProcessVolume.h"

namespace render {
ARCHERY_CLASS(PostProcessVolume);

PostProcessVolume* PostProcessVolume::Active() {
    return All().empty() ? nullptr : All().back();
}

}  // namespace render
