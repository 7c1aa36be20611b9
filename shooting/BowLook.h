#pragma once
// On each bow look: what the look needs from the rig's one shared string.
#include "platform/core/Core.h"

class BowLook : public core::Component {
public:
    core::Color stringColor{1, 1, 1, 1};

    static void Reflect(core::ClassBuilder<BowLook>& c) {
        c.Field("stringColor", &BowLook::stringColor);
    }
};
