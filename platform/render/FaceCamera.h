#pragma once
// Keeps its object upright and turned to the main camera every late frame,
// so a sign on its front (+z) face reads from wherever the view is.
#include "platform/core/Core.h"

namespace render {

class FaceCamera : public core::Component {
public:
    static void Reflect(core::ClassBuilder<FaceCamera>&) {}

    void LateUpdate() override;
};

}  // namespace render
