#pragma once
// Switches on the selected bow among prepared bow objects, once, when the
// scene starts; the others are left as they are.
#include <vector>

#include "platform/core/Core.h"

class ShowBaw : public core::Component {
public:
    std::vector<core::Ref<core::GameObject>> allObjects;  // one per bow, in bow order, all hidden

    static void Reflect(core::ClassBuilder<ShowBaw>& c) {
        c.Field("allObjects", &ShowBaw::allObjects);
    }

    void Start() override;
};
