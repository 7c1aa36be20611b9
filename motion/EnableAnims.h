#pragma once
// A one-shot switch: in its first late frame it shows the stage's animated
// objects, hides the play screen and removes itself.
#include <vector>

#include "platform/core/Core.h"

class EnableAnims : public core::Component {
public:
    static void Reflect(core::ClassBuilder<EnableAnims>& c) {
        c.Field("allAnims", &EnableAnims::allAnims);
    }

    void LateUpdate() override;

private:
    std::vector<core::Ref<core::GameObject>> allAnims;
};
