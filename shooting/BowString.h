#pragma once
// The bow string: a line through three anchors (tip, nocking point, tip),
// redrawn every late frame so it follows the animated bow.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/LineRenderer.h"

class BowString : public core::Component {
public:
    std::vector<core::Ref<core::Transform>> anchers;  // joined in this order

    static void Reflect(core::ClassBuilder<BowString>& c) {
        c.Field("anchers", &BowString::anchers);
    }

    void Start() override;
    void LateUpdate() override;

private:
    static constexpr int kPoints = 3;
    core::Ref<render::LineRenderer> lr;  // on the same object
};
