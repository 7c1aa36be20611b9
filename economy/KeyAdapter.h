#pragma once
// A key carried by an enemy in a stage. Killing the enemy collects it once:
// it flies to the key display and the key count rises. A level at or below
// the one whose key was last collected shows no key again.
#include "platform/core/Core.h"

class KeyAdapter : public core::Component {
public:
    // Called by the enemy body, by name.
    void Collect();

    static void Reflect(core::ClassBuilder<KeyAdapter>& c) {
        c.Method("Collect", &KeyAdapter::Collect);
    }

    void Start() override;
};
