#pragma once
// Keeps its object alive, and unique, across scene loads: the first copy
// stays with its state, a copy in a later scene removes itself.
#include "platform/core/Core.h"

class MultiScene : public core::Component {
public:
    static inline core::Ref<MultiScene> me;

    void Awake() override;
};
